/*
 * Shows the speed, pauses the race and puts cars that leave the track back on it. Speedometer
 * reads the player's car from CarSceneRegistry, so without a kit car its label stays as it is
 * until a car is registered. RacePause works through the global time scale, which has to be back
 * at 1 before another scene runs.
 */
#include "vehicles/racing/race_hud.h"

#include <cmath>

#include "platform/input/touch_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/objects.h"
#include "platform/scene/scenes.h"
#include "vehicles/racing/laps_manager.h"
#include "vehicles/racing/race_cars.h"
#include "vehicles/racing/race_start.h"

namespace kelvard {

void Speedometer::describe(Type<Speedometer>& type) {
  type.field("label", &Speedometer::label).field("kitCar", &Speedometer::kitCar);
}

void Speedometer::onFrame() {
  // The kit car comes first when it is set, and its speed keeps its sign. The player's car below
  // shows the size only, so reversing at -12.4 reads 12.
  if (label && kitCar) return label->setText(std::to_string(static_cast<int>(std::round(kitCar->speed))));
  if (!label || !CarSceneRegistry::instance || !*CarSceneRegistry::instance) return;
  const Ref<CarController>& car = (*CarSceneRegistry::instance)->activePlayer;
  if (car) label->setText(std::to_string(static_cast<int>(std::round(std::abs(car->speed)))));
}

void RacePause::describe(Type<RacePause>& type) {
  type.field("panel", &RacePause::panel)
      .field("hiddenWhilePaused", &RacePause::hiddenWhilePaused)
      .method("Pause", &RacePause::Pause)
      .method("Resume", &RacePause::Resume)
      .method("Restart", &RacePause::Restart)
      .method("Leave", &RacePause::Leave);
}

void RacePause::Pause() {
  // Once the race is finished the pause panel no longer opens.
  if (LapsManager::instance && *LapsManager::instance && (*LapsManager::instance)->finished) return;
  showPanel(true);
  setTimeScale(0);
}

void RacePause::Resume() {
  showPanel(false);
  setTimeScale(1);
}

void RacePause::showPanel(bool shown) {
  if (panel) panel->setActive(shown);
  for (const Ref<SceneObject>& hidden : hiddenWhilePaused)
    if (hidden) hidden->setActive(!shown);
}

void RacePause::Restart() {
  // The time scale is global, so a scene loaded without this would start with its clock stopped.
  Resume();
  scenes().load(scenes().current());
}

void RacePause::Leave() {
  Resume();
  scenes().load("_Menu");
}

void RacePause::onFrame() {
  if (!TouchInput::wasPressed(Key::Tab)) return;
  // The panel's own active state is what tells paused from running; there is no separate flag.
  if (panel && panel->activeSelf()) return Resume();
  Pause();
}

void TrackPerimeter::onTriggerExit(Collider& other) {
  // The collider may sit on a child of the car, so the controller is looked for upwards. Opponents
  // are put back as well as the player.
  const Ref<CarController> car = other.object().inParents<CarController>();
  const Ref<AiWaypointsContainer> route = findFirst<AiWaypointsContainer>();
  if (!car || !route || route->waypoints.empty()) return;
  SceneObject& body = car->object();
  const auto& points = route->waypoints;
  size_t nearest = 0;
  for (size_t i = 1; i < points.size(); ++i)
    if (distance(points[i]->position(), body.position()) < distance(points[nearest]->position(), body.position()))
      nearest = i;
  const Vec3 place = points[nearest]->position();
  // The route is a loop: with 10 points, a car put back at point 9 faces point 0.
  const Vec3 ahead = points[(nearest + 1) % points.size()]->position();
  // Height is dropped from the direction so that the car stands level, and it is set 0.6 above the
  // point.
  body.setPose(place + kUp * 0.6f, lookRotation(normalized(horizontal(ahead - place))));
  if (car->rigid) {
    // Without this the car would carry its old speed and spin on from the new place.
    car->rigid->setVelocity({});
    car->rigid->setAngularVelocity({});
  }
}

// Covers a scene that goes away while paused without passing through Resume.
void RacePause::onDestroy() { setTimeScale(1); }

}  // namespace kelvard
