/*
 * Buffers the timed places of a remote body and replays them a little late, so that the pose shown
 * usually lies between two known places. Arrivals update the estimates of lateness and spacing;
 * each frame turns these into a lag and picks the pose for that moment.
 */
#include "player/control/remote_motion.h"

#include <algorithm>

namespace kelvard {
namespace {

constexpr double kKept = 1;         // seconds of places and arrivals kept
constexpr double kGapFollow = 0.1;  // of the difference, each update

}  // namespace

void RemoteMotion::note(double sentAt, double now, Pose pose) {
  // Equal times are dropped too, so stored times strictly increase and the divisions by time
  // differences below never meet zero.
  if (!places_.empty() && sentAt <= places_.back().time) return;
  if (!places_.empty()) {
    // The gap moves a tenth of the way to each new spacing: from 0.05 s, a spacing of 0.15 s gives
    // 0.06. The cap keeps a long silence from inflating it.
    gap_ += (std::min(sentAt - places_.back().time, static_cast<double>(longestGuess)) - gap_) * kGapFollow;
  }
  arrivals_.push_back({now, now - sentAt});
  while (arrivals_.front().time < now - kKept) arrivals_.pop_front();
  // A respawn or a seat is shown at once, not walked to.
  if (!places_.empty() && length(pose.position - places_.back().pose.position) > jump) places_.clear();
  places_.push_back({sentAt, pose});
  while (places_.size() > 2 && places_.front().time < sentAt - kKept) places_.pop_front();
}

double RemoteMotion::wantedLag() const {
  double latest = 0;
  for (const Arrival& arrival : arrivals_) latest = std::max(latest, arrival.lateness);
  // A worst lateness of 0.08 s, a gap of 0.05 and a margin of 0.02 give a lag of 0.15 s.
  return latest + gap_ + margin;
}

std::optional<RemoteMotion::Pose> RemoteMotion::at(double now) {
  if (places_.empty()) return std::nullopt;
  const double wanted = wantedLag();
  const double step = lagChange * std::max(0.0, now - lastFrame_);
  lag_ = lag_ ? std::clamp(wanted, *lag_ - step, *lag_ + step) : wanted;
  lastFrame_ = now;
  const double shown = now - *lag_;
  // After a teleport only the new place is left, so it is shown even before its time is due.
  if (shown <= places_.front().time) return places_.front().pose;
  const auto later = std::find_if(places_.begin(), places_.end(), [&](const Stamped& one) { return one.time > shown; });
  if (later == places_.end()) return guessPast(places_.back(), shown);
  const Stamped& before = *std::prev(later);
  const auto t = static_cast<float>((shown - before.time) / (later->time - before.time));
  return Pose{lerp(before.pose.position, later->pose.position, t),
              slerp(before.pose.rotation, later->pose.rotation, t)};
}

RemoteMotion::Pose RemoteMotion::guessPast(const Stamped& last, double shown) const {
  // One place alone gives no speed, so the body stands still there.
  if (places_.size() < 2) return last.pose;
  const Stamped& previous = places_[places_.size() - 2];
  const Vec3 velocity = (last.pose.position - previous.pose.position) / static_cast<float>(last.time - previous.time);
  const auto ahead = static_cast<float>(std::min(shown - last.time, static_cast<double>(longestGuess)));
  return {last.pose.position + velocity * ahead, last.pose.rotation};
}

}  // namespace kelvard
