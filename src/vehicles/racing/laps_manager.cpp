/*
 * Runs a lap race from the first gate to the finish panel. On waking, the referee turns its
 * waypoints into numbered trigger boxes; a box touched by a car passes itself to that car's
 * `CarLaps`, which accepts gates in order and reports the finish through the static
 * `UnregisterCar`. Each frame the referee sorts the cars still racing by lap and gate and lists
 * them below those already finished. The player's finish ends that loop, opens the panel and pays
 * the prize. Cars register through `instance`, so it must be set before their first frame.
 */
#include "vehicles/racing/laps_manager.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"
#include "vehicles/racing/race_cars.h"
#include "vehicles/racing/racing_keys.h"
#include "vehicles/racing/track_selection.h"
#include "vehicles/racing/wallet.h"

namespace kelvard {
namespace {

constexpr Color kFinishedRow{0.4f, 0.4f, 0.4f, 1};
constexpr float kRowReveal = 0.6f;  // seconds between finish rows

// Keeps the first three characters, such as "1st", so that each rewrite replaces the old name
// instead of adding to it. A row's text must therefore start with its place.
std::string placeLabel(const Text& row) { return row.text().substr(0, 3); }

// Searches inactive objects too, since finish rows get their labels while still hidden.
void setLabel(SceneObject& object, const std::string& text) {
  if (Ref<Text> label = object.inChildren<Text>(Inactive::Include)) label->setPlainText(text);
}

}  // namespace

std::string serialNum(int n) {
  switch (n) {
    case 1: return "1st";
    case 2: return "2nd";
    case 3: return "3rd";
    default: return std::to_string(n) + "th";
  }
}

std::string raceTimeText(float seconds) {
  // 125.25 s gives 2 minutes and a rest of 5.25, then 5 whole seconds and 250 thousandths:
  // "02:05:250". Flooring each part keeps the milliseconds from rounding up to 1000.
  const int minutes = static_cast<int>(std::floor(seconds / 60));
  const float rest = seconds - 60.f * static_cast<float>(minutes);
  const int whole = static_cast<int>(std::floor(rest));
  const int millis = static_cast<int>(std::floor((rest - static_cast<float>(whole)) * 1000));
  // Milliseconds take three digits, so that 42.083 s does not read as 42.83.
  return fmt::format("{:02}:{:02}:{:03}", minutes, whole, millis);
}

void Waypoint::describe(Type<Waypoint>& type) { type.state("num", &Waypoint::num).state("isLast", &Waypoint::isLast); }

void Waypoint::onTriggerEnter(Collider& other) { tell(other); }

// In a tight bend the next gate reaches across the road before this one: a car already inside it when it passes
// this one is told again while it stays, or it would miss the gate and the lap.
void Waypoint::onTriggerStay(Collider& other) { tell(other); }

void Waypoint::tell(Collider& other) const {
  // The player's vehicle-entry probe is no car.
  if (other.object().tag() == "Detector" || other.object().name() == "Detector") return;
  // The collider may sit on a child of the car, so the search goes up the parents. Repeated calls
  // from a car that stays inside change nothing, because `OnWaypoint` ignores a gate already
  // taken.
  if (Ref<CarLaps> car = other.object().inParents<CarLaps>()) car->OnWaypoint(*this);
}

void LapsManager::describe(Type<LapsManager>& type) {
  type.field("waypoints", &LapsManager::waypoints)
      .state("cars", &LapsManager::cars)
      .field("leaderBoardPositions", &LapsManager::leaderBoardPositions)
      .field("lapsText", &LapsManager::lapsText)
      .field("positionText", &LapsManager::positionText)
      .field("finishMenu", &LapsManager::finishMenu)
      .field("toDisable", &LapsManager::toDisable)
      .field("holderLeaderboard", &LapsManager::holderLeaderboard)
      .field("leaderboardPositionPrefab", &LapsManager::leaderboardPositionPrefab)
      .field("playerPos1", &LapsManager::playerPos1)
      .field("playerPos2", &LapsManager::playerPos2)
      .field("totalTrackXP", &LapsManager::totalTrackXP)
      .field("totalDriftXP", &LapsManager::totalDriftXP)
      .field("mapName", &LapsManager::mapName)
      .field("bonusTxt", &LapsManager::bonusTxt)
      .field("trophyImage", &LapsManager::trophyImage)
      .field("trophyImgs", &LapsManager::trophyImgs)
      .state("startTime", &LapsManager::startTime)
      .state("finished", &LapsManager::finished)
      .method("FinishMenu", &LapsManager::FinishMenu)
      .method("Restart", &LapsManager::Restart)
      .method("Garage", &LapsManager::Garage);
}

void LapsManager::onWake() {
  if (waypoints.empty())
    if (Ref<AiWaypointsContainer> route = get<AiWaypointsContainer>()) waypoints = route->waypoints;
  buildGates();
}

void LapsManager::buildGates() {
  const int count = static_cast<int>(waypoints.size());
  for (int i = 0; i < count; ++i) {
    SceneObject& gate = *waypoints[i];
    // The box is thin in depth, so facing the next gate sets it across the road. The modulo closes
    // the loop: of 5 gates, gate 4 faces gate 0.
    gate.lookAt(waypoints[(i + 1) % count]->position());
    gate.add<BoxCollider>([&](BoxCollider& box) {
      box.setSize(colliderSize);
      box.setTrigger(true);
    });
    gate.add<Waypoint>([&](Waypoint& waypoint) {
      waypoint.num = i;
      waypoint.isLast = i == count - 1;
    });
  }
}

void LapsManager::onFirstFrame() {
  instance = this;
  startTime = gameTime();
  // Balances at the start, from which the finish panel works out what this race brought in.
  startXP = wallet::cash();
  startDrift = preferences().getInt(racing_keys::TotalScores);
  // A race started without the track menu runs the track's own number of laps.
  const bool chosen = preferences().hasKey(racing_keys::LapsCount);
  const bool known = LevelManager::level && *LevelManager::level;
  lapsCount = chosen ? preferences().getInt(racing_keys::LapsCount) : known ? (*LevelManager::level)->defLapsCount : 2;
}

void LapsManager::RegisterCar(CarLaps& car) {
  if (instance && *instance) (*instance)->cars.emplace_back(car);
}

void LapsManager::UnregisterCar(CarLaps& car) {
  if (!instance || !*instance) return logError("No Laps Manager instance!");
  (*instance)->recordFinish(car);
}

void LapsManager::recordFinish(CarLaps& car) {
  finishedCars.push_back({car.object().name(), car.carColor, gameTime() - startTime, car.isPlayer});
  // The car must leave `cars` before `FinishMenu` lists both groups, or it would get a second row
  // marked "DNF".
  std::erase_if(cars, [&](const Ref<CarLaps>& racing) { return !racing || &*racing == &car; });
  if (car.isPlayer) FinishMenu();
}

void LapsManager::writeRow(int row, const std::string& who, Color colour) {
  if (row >= static_cast<int>(leaderBoardPositions.size()) || !leaderBoardPositions[row]) return;
  Text& label = *leaderBoardPositions[row];
  label.setPlainText(placeLabel(label) + " " + who);
  label.setColor(colour);
}

void LapsManager::onFrame() {
  if (finished) return;
  std::erase_if(cars, [](const Ref<CarLaps>& car) { return !car; });
  const int done = finishedCount();
  // One pass from back to front: a car that passes the one ahead moves to slot idx - 1 and is
  // compared again there, so it can climb several places in one frame. Equal lap and gate keep the
  // present order.
  for (int idx = static_cast<int>(cars.size()) - 1; idx >= 0; --idx) {
    const CarLaps& car = *cars[idx];
    writeRow(idx + done, car.isPlayer ? "YOU" : car.object().name(), car.isPlayer ? car.carColor : kWhite);
    if (idx > 0) {
      const CarLaps& ahead = *cars[idx - 1];
      const bool passes = car.currentLap > ahead.currentLap ||
                          (car.currentLap == ahead.currentLap && car.currentWaypoint > ahead.currentWaypoint);
      if (passes) std::swap(cars[idx], cars[idx - 1]);
    }
    // Read again after the swap, since the slot may now hold the overtaken car. A player who moved
    // up is met on the next turn, so the readouts get the settled place.
    const CarLaps& now = *cars[idx];
    if (!now.isPlayer) continue;
    // `currentLap` counts completed laps, so 0 of 2 reads "LAP 1/2".
    if (lapsText) lapsText->setText(fmt::format("LAP {}/{}", std::min(now.currentLap + 1, *lapsCount), *lapsCount));
    if (positionText) positionText->setText(fmt::format("POS {}/{}", idx + done + 1, cars.size() + done));
  }
  for (int row = 0; row < done; ++row) writeRow(row, finishedCars[row].name, kFinishedRow);
}

void LapsManager::FinishMenu() {
  // Stops `onFrame`, which freezes the order of the cars still racing.
  finished = true;
  if (finishMenu) finishMenu->setActive(true);
  for (const Ref<SceneObject>& hidden : toDisable)
    if (hidden) hidden->setActive(false);
  if (mapName) mapName->setPlainText(preferences().getString(racing_keys::MapName));
  // Places run on across both lists: with 2 finished and 3 racing, rows 0 and 1 show times and
  // rows 2 to 4 show "DNF".
  int pos = 0;
  for (const CarInfo& info : finishedCars) NewFinishMenuPosition(info, pos++);
  for (const Ref<CarLaps>& car : cars)
    if (car) NewFinishMenuPosition(*car, pos++);
  start(revealRows());
}

Ref<SceneObject> LapsManager::newRow(int pos, const std::string& name, const std::string& time, bool isPlayer) {
  if (!leaderboardPositionPrefab) return {};
  Ref<SceneObject> row = instantiate(leaderboardPositionPrefab, {.parent = holderLeaderboard});
  // Hidden until `revealRows` reaches it. The template needs four children in this order: place,
  // name, time and the player's mark.
  row->setActive(false);
  setLabel(row->child(0), serialNum(pos + 1));
  setLabel(row->child(1), name);
  setLabel(row->child(2), time);
  row->child(3).setActive(isPlayer);
  positionsAnimators.push_back(row);
  // This also pays the prize, so the player must get just one row per race.
  if (isPlayer) UpdatePlayerStatsFinish(pos);
  return row;
}

void LapsManager::NewFinishMenuPosition(const CarInfo& carInfo, int pos) {
  newRow(pos, carInfo.isPlayer ? "You" : carInfo.name, raceTimeText(carInfo.time), carInfo.isPlayer);
}

void LapsManager::NewFinishMenuPosition(CarLaps& lapsCar, int pos) {
  newRow(pos, lapsCar.isPlayer ? "You" : lapsCar.object().name(), "DNF", lapsCar.isPlayer);
}

TimedSequence LapsManager::revealRows() {
  while (!positionsAnimators.empty()) {
    // The row leaves the queue before the wait, so no iterator into the vector is held while the
    // sequence is suspended. Six rows take 3 seconds from first to last.
    Ref<SceneObject> row = positionsAnimators.front();
    positionsAnimators.erase(positionsAnimators.begin());
    if (row) {
      row->setActive(true);
      if (Ref<Animator> animator = row->get<Animator>()) animator->setTrigger("show");
    }
    co_await seconds(kRowReveal);
  }
}

// `pos` counts from 0, the winner. Fourth place and below, or a race with no level, earn 0.
int LapsManager::prizeFor(int pos) const {
  if (!LevelManager::level || !*LevelManager::level) return 0;
  const LevelSO& level = **LevelManager::level;
  switch (pos) {
    case 0: return level.FirstXP_Prize;
    case 1: return level.SecondXP_Prize;
    case 2: return level.ThirdXP_Prize;
    default: return 0;
  }
}

void LapsManager::UpdatePlayerStatsFinish(int pos) {
  if (playerPos1) playerPos1->setText(fmt::format("{}.", pos + 1));
  if (playerPos2) playerPos2->setText(serialNum(pos + 1) + " Place");
  const int drift = preferences().getInt(racing_keys::TotalScores) - startDrift;
  // Read before the prize is added at the end, so "Earned" leaves it out and `bonusTxt` shows it
  // apart.
  if (totalTrackXP) totalTrackXP->setText(fmt::format("Earned: {} XP", wallet::cash() - startXP));
  if (totalDriftXP) totalDriftXP->setText(fmt::format("Drift: {} PTS", drift));
  if (positionText) positionText->setText(fmt::format("POS {}/{}", pos + 1, cars.size() + finishedCars.size()));
  if (trophyImage) {
    if (pos < 3 && pos < static_cast<int>(trophyImgs.size()))
      trophyImage->sprite = trophyImgs[pos];
    else
      trophyImage->color = kClear;
  }
  // The best drift is kept per map; an equal score neither replaces it nor plays the animation.
  const std::string bestKey = racing_keys::bestScore(preferences().getString(racing_keys::MapName));
  if (preferences().getInt(bestKey) < drift) {
    preferences().setInt(bestKey, drift);
    if (totalDriftXP)
      if (Ref<Animator> animator = totalDriftXP->get<Animator>()) animator->setTrigger("highscore");
  }
  const int prize = prizeFor(pos);
  if (bonusTxt) {
    bonusTxt->setText(fmt::format("+{} XP", prize));
    if (prize != 0)
      if (Ref<Animator> animator = bonusTxt->get<Animator>()) animator->setTrigger("animate");
  }
  wallet::add(prize);
}

void LapsManager::Restart() { scenes().load(scenes().current()); }

void LapsManager::Garage() { scenes().load("_Menu"); }

void CarLaps::describe(Type<CarLaps>& type) {
  type.state("currentLap", &CarLaps::currentLap)
      .state("currentWaypoint", &CarLaps::currentWaypoint)
      .state("isLastWaypoint", &CarLaps::isLastWaypoint)
      .state("carColor", &CarLaps::carColor)
      .state("isPlayer", &CarLaps::isPlayer)
      .state("finished", &CarLaps::finished);
}

void CarLaps::onFirstFrame() {
  LapsManager::RegisterCar(*this);
  Ref<CarRandomColor> colour = get<CarRandomColor>();
  if (!colour || !colour->isEnabled()) carColor = paintOf(object());
  isPlayer = !drivenByComputer(object());
}

// Takes gates strictly in order, so a skipped gate blocks progress until the car returns to it.
// With 5 gates a new car, starting at 1, needs 2, 3, 4 and then 0, which completes the lap and
// makes 1 the next.
void CarLaps::OnWaypoint(const Waypoint& waypoint) {
  if (isLastWaypoint) {
    if (waypoint.num != 0) return;
    currentLap += 1;
    currentWaypoint = 0;
    isLastWaypoint = false;
    // Equality makes this fire once: a car that drives another full lap reaches `lapsCount` + 1
    // and does not finish again.
    if (currentLap == *LapsManager::lapsCount) finish();
    return;
  }
  if (waypoint.num != currentWaypoint + 1) return;
  currentWaypoint = waypoint.num;
  isLastWaypoint = waypoint.isLast;
}

void CarLaps::finish() {
  LapsManager::UnregisterCar(*this);
  // A computer car is removed 5 seconds later, so its finish row relies on the name and time
  // copied by `recordFinish`.
  if (!isPlayer) return destroy(Ref<SceneObject>(object()), 5);
  finished = true;
  stopFinishedCar(object());
}

}  // namespace kelvard
