/*
 * Scores drifts as a cycle driven by the isDrifting flag. While it is set, each frame may add
 * points and a timed sequence raises the multiplier; when it clears, the next frame banks the
 * result once and resets both. The flag outlasts the slide by a delay, and a new start within that
 * delay cancels the pending end, which joins short slides into one drift. The delay modes hold
 * back scoring until a gauge has drained, and the power modes move a second gauge alongside. The
 * lifetime total goes to the preferences at each banking and at regular intervals.
 */
#include "vehicles/racing/drift_manager.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/input/touch_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/storage/preference_store.h"
#include "vehicles/racing/race_cars.h"
#include "vehicles/racing/racing_keys.h"
#include "vehicles/racing/wallet.h"

namespace kelvard {
namespace {

constexpr Color kGaugeRed{1, 0, 0, 1};
constexpr Color kGaugeYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kGaugeGreen{0, 1, 0, 1};

void show(const Ref<SceneObject>& object, bool shown) {
  if (object) object->setActive(shown);
}

}  // namespace

std::string groupedPoints(long long points) {
  if (points == 0) return "";
  // The sign is kept apart so that it does not count as a digit in the grouping.
  const std::string digits = std::to_string(points < 0 ? -points : points);
  std::string grouped = points < 0 ? "-" : "";
  for (size_t at = 0; at < digits.size(); ++at) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6 left
    // and one with 3 left, while the test on the position keeps 123456 from starting with one.
    if (at > 0 && (digits.size() - at) % 3 == 0) grouped += ',';
    grouped += digits[at];
  }
  return grouped;
}

void DriftManager::describe(Type<DriftManager>& type) {
  type.field("driftMode", &DriftManager::driftMode)
      .field("maxDriftScore", &DriftManager::maxDriftScore)
      .state("totalDriftScore", &DriftManager::totalDriftScore)
      .field("driftScoreText", &DriftManager::driftScoreText)
      .field("totalCashText", &DriftManager::totalCashText)
      .field("totalDriftScoreText", &DriftManager::totalDriftScoreText)
      .field("xpRatio", &DriftManager::xpRatio)
      .field("driftScoreMenu", &DriftManager::driftScoreMenu)
      .state("isDrifting", &DriftManager::isDrifting)
      .state("saved", &DriftManager::saved)
      .state("speed", &DriftManager::speed)
      .field("healthSlider", &DriftManager::healthSlider)
      .field("healthSliderImage", &DriftManager::healthSliderImage)
      .field("maxHealth", &DriftManager::maxHealth)
      .field("damageIcon", &DriftManager::damageIcon)
      .field("delaySliderImage", &DriftManager::delaySliderImage)
      .state("canDrift", &DriftManager::canDrift)
      .field("driftDelaySpeed", &DriftManager::driftDelaySpeed)
      .state("isDriftingTemp", &DriftManager::isDriftingTemp)
      .field("driftTime", &DriftManager::driftTime)
      .field("driftFactorDelay", &DriftManager::driftFactorDelay)
      .field("driftFactorText", &DriftManager::driftFactorText)
      .state("driftFactor", &DriftManager::driftFactor)
      .field("roadDetection", &DriftManager::roadDetection)
      .field("anyRoad", &DriftManager::anyRoad)
      .field("roadTag", &DriftManager::roadTag)
      .state("isOnRoad", &DriftManager::isOnRoad)
      .state("raycastSpot", &DriftManager::raycastSpot)
      .field("maxDriftFactor", &DriftManager::maxDriftFactor)
      .state("totalCash", &DriftManager::totalCash)
      .state("driftScore", &DriftManager::driftScore_)
      .method("StartDrfit", &DriftManager::StartDrfit)
      .method("StopDrift", &DriftManager::StopDrift);
}

// With the default maximum a long drift stops gaining at 200 points, though its multiplier can
// still grow.
void DriftManager::setDriftScore(float score) { driftScore_ = std::clamp(score, 0.f, maxDriftScore); }

void DriftManager::StartDrfit() {
  // Drops every end still waiting, so one left from an earlier slide cannot cut off the present
  // one.
  for (RunningSequence& stop : pendingStops_) stop.stop();
  pendingStops_.clear();
  isDrifting = true;
}

void DriftManager::StopDrift() {
  if (isRunningDrift || !object().isActive()) return;
  pendingStops_.push_back(start(stopDriftNow()));
}

TimedSequence DriftManager::stopDriftNow() {
  co_await seconds(driftTime);
  // Looks again after the wait: a car that is sliding at that moment keeps its drift.
  if (!isDriftingTemp) isDrifting = false;
  isRunningDrift = false;
}

void DriftManager::onFirstFrame() {
  if (roadDetection) start(RayscastUpdate());
  // Loaded before saveScore starts, so the periodic save writes back the stored total and not the
  // initial zero.
  totalDriftScore = static_cast<float>(preferences().getInt(racing_keys::TotalScores));
  totalCash = wallet::cash();
  if (healthSlider) healthSlider->maxValue = maxHealth;
  start(saveScore());
  const bool power = driftMode == DriftMode::Power || driftMode == DriftMode::DelayPower;
  const bool delay = driftMode == DriftMode::Delay || driftMode == DriftMode::DelayPower;
  if (healthSlider) {
    if (power) healthSlider->setValue(0);
    healthSlider->object().setActive(power);
  }
  show(damageIcon, false);
  if (delaySliderImage) delaySliderImage->object().setActive(delay);
}

TimedSequence DriftManager::saveScore() {
  for (;;) {
    co_await seconds(3);
    // Stores whole points; the fraction stays in memory and still counts towards later sums.
    preferences().setInt(racing_keys::TotalScores, static_cast<int>(std::floor(totalDriftScore)));
  }
}

TimedSequence DriftManager::RayscastUpdate() {
  for (;;) {
    co_await seconds(0.1);
    probeRoad();
  }
}

void DriftManager::probeRoad() {
  if (!raycastSpot) return;
  // Probes along the spot's own down direction, so the ray tilts with the car. A miss leaves
  // isOnRoad as it was.
  const auto hit = physics().raycast(raycastSpot->position(), -raycastSpot->up(), 100);
  if (hit) isOnRoad = hit->object().tag() == roadTag || anyRoad;
}

void DriftManager::onFrame() {
  switch (driftMode) {
    case DriftMode::Normal: normalStep(false); break;
    case DriftMode::Power:
      colourGauge();
      normalStep(true);
      break;
    case DriftMode::Delay: delayStep(false); break;
    case DriftMode::DelayPower:
      colourGauge();
      delayStep(true);
      break;
  }
  if (TouchInput::wasPressed(Key::J))
    logInfo("My score right now is {}", preferences().getInt(racing_keys::TotalScores));
}

void DriftManager::normalStep(bool power) {
  if (isDrifting) return driftingStep(power);
  bank(power);
}

void DriftManager::delayStep(bool power) {
  if (isDrifting) {
    if (delaySliderImage) delaySliderImage->object().setActive(true);
    if (canDrift) return driftingStep(power);
    if (!delaySliderImage) return;
    // At speed 100 and the default delay of 10 the fill falls by 2 a second, so a full gauge lasts
    // half a second; at 50 it lasts a whole one, and at rest it does not drain.
    const float drain = frameTime() * -0.1f * driftDelaySpeed * (speed / 100) * 2;
    delaySliderImage->setFillAmount(delaySliderImage->fillAmount() + drain);
    if (delaySliderImage->fillAmount() == 0) canDrift = true;
    return;
  }
  // Outside a drift the permission is withdrawn and the gauge refilled, so each drift has to wait
  // again.
  canDrift = false;
  if (delaySliderImage) {
    delaySliderImage->setFillAmount(1);
    delaySliderImage->object().setActive(false);
  }
  bank(power);
}

void DriftManager::driftingStep(bool power) {
  // A speed of 80 adds 0.8 points in a frame. In the grace time after the tyres grip again,
  // nothing is added but the drift goes on.
  if (eligible()) setDriftScore(driftScore_ + speed / 100);
  if (power) moveGauge(isDriftingTemp ? 1 : -1);
  // The menu's visibility doubles as the mark that the multiplier is running: it starts when the
  // menu opens, and bank stops it when the menu closes.
  if (driftScoreMenu && !driftScoreMenu->activeSelf()) {
    driftScoreMenu->setActive(true);
    factor_ = start(DriftFactor());
  }
  if (driftScoreText) driftScoreText->setText(std::to_string(static_cast<int>(std::floor(driftScore_))));
  saved = false;
}

void DriftManager::bank(bool power) {
  // Runs on idle frames, and the flag limits the banking to the first one after a drift. It starts
  // out false, so the first idle frame of a scene banks zero points and thereby fills the
  // readouts.
  if (!saved) {
    const float points = driftScore_ * driftFactor;
    // Must precede SaveDriftTotal, which writes this total to the preferences. A score of 150 at
    // multiplier 3 adds 450 here and, at the default ratio, 90 to the wallet.
    totalDriftScore += points;
    SaveDriftTotal(static_cast<int>(std::floor(points)));
    saved = true;
    setDriftScore(0);
    if (totalDriftScoreText) {
      // The pattern writes nothing for no points at all; a readout shows 0.
      const std::string points = groupedPoints(static_cast<long long>(std::floor(totalDriftScore)));
      totalDriftScoreText->setText((points.empty() ? "0" : points) + " PTS");
    }
    if (totalCashText) totalCashText->setText(fmt::format("{} XP", totalCash));
  }
  if (driftScoreMenu && driftScoreMenu->activeSelf()) {
    driftScoreMenu->setActive(false);
    factor_.stop();
    // Reset only after the points above have been multiplied, ready for the next drift.
    driftFactor = 1;
  }
  if (power && !isDriftingTemp) moveGauge(-1);
}

TimedSequence DriftManager::DriftFactor() {
  if (driftFactorText) driftFactorText->setText(fmt::format("{}x", driftFactor));
  for (;;) {
    co_await seconds(driftFactorDelay);
    // Starting from 1 with a step each second, the default limit of 20 is reached after 19
    // seconds.
    if (driftFactor < static_cast<float>(maxDriftFactor)) driftFactor += 1;
    if (driftFactorText) driftFactorText->setText(fmt::format("{}x", driftFactor));
  }
}

void DriftManager::SaveDriftTotal(int cash) {
  // Read afresh so that cash spent or earned elsewhere since the last banking is not overwritten.
  totalCash = wallet::cash();
  preferences().setInt(racing_keys::TotalScores, static_cast<int>(std::floor(totalDriftScore)));
  totalCash += static_cast<int>(std::floor(xpRatio * static_cast<float>(cash)));
  wallet::setCash(totalCash);
}

void DriftManager::colourGauge() {
  if (!healthSlider) return;
  const float level = healthSlider->value() * 100 / maxHealth;
  const Color colour = level > 90 ? kGaugeRed : level > 70 ? kGaugeYellow : kGaugeGreen;
  if (healthSliderImage) healthSliderImage->color = colour;
  // Between 70 and 90 percent the icon keeps its state, so it does not flicker when the level
  // hovers around one limit. With a maximum of 300 it appears above 270 and goes at 210.
  if (level > 90)
    show(damageIcon, true);
  else if (level <= 70)
    show(damageIcon, false);
}

void DriftManager::moveGauge(float by) {
  if (healthSlider) healthSlider->setValue(std::clamp(healthSlider->value() + by, 0.f, maxHealth));
}

void DriftCollision::describe(Type<DriftCollision>& type) {
  type.field("manager", &DriftCollision::manager).field("cornerTag", &DriftCollision::cornerTag);
}

void DriftCollision::onWake() {
  if (!manager) manager = findFirst<DriftManager>();
}

void DriftCollision::onCollisionEnter(const Collision& collision) {
  // Opponents carry the same template: only the player's own wall contacts count.
  if (!manager || collision.object().tag() != cornerTag || drivenByComputer(object())) return;
  // Road and barrier may share a surface: only a side-on contact is a wall.
  const bool sideOn = std::any_of(collision.contacts.begin(), collision.contacts.end(),
                                  [](const ContactPoint& contact) { return std::abs(contact.normal.y) < 0.5f; });
  // A normal whose vertical part is under 0.5 leans more than 60 degrees from upright. A collision
  // that lists no contacts at all counts as a wall too.
  if (sideOn || collision.contacts.empty()) manager->setDriftScore(0);
}

}  // namespace kelvard
