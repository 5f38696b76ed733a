/*
 * Times the frames of a computer-driven race without drawing. measureRace loads the track, hands
 * the player's car to the computer, lets the race run for a while untimed and then prints the
 * frame times with the number of cars found.
 */
#include "app/component_types.h"
#include "bench.h"
#include "platform/scene/application.h"
#include "platform/scene/objects.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"
#include "vehicles/racing/ai_driver.h"
#include "vehicles/racing/race_start.h"

namespace kelvard {
namespace {

constexpr double kFrame = 1.0 / 60;
// At 60 frames a second, 3 s of race pass untimed and the next 30 s are timed.
constexpr int kWarmUpFrames = 180, kTimedFrames = 1800;

/// A race of the first track with six cars, the player's driven by the computer too, and nothing drawn.
void measureRace() {
  Application application(shippedContent(), {});
  const Application::Scope scope(application);
  preferences().setInt("s_lapsCount", 3);
  preferences().setInt("currentLevel", 0);
  scenes().load("Drift_RaceTrack");
  for (int frame = 0; frame < 3; ++frame) application.runFrame(kFrame);
  if (CarSceneRegistry::instance && *CarSceneRegistry::instance && (*CarSceneRegistry::instance)->activePlayer) {
    SceneObject& player = (*CarSceneRegistry::instance)->activePlayer->object();
    // An activator already on the car is used again, so that it does not get a second one.
    Ref<m_CarActivator> activator = player.get<m_CarActivator>();
    if (!activator) activator = player.add<m_CarActivator>();
    activator->OnAI();
  }
  for (int frame = 0; frame < kWarmUpFrames; ++frame) application.runFrame(kFrame);
  FrameTimes frames(kTimedFrames);
  for (int frame = 0; frame < kTimedFrames; ++frame) frames.time([&] { application.runFrame(kFrame); });
  printFigure("cars", static_cast<double>(findAll<CarController>().size()));
  frames.print();
}

const Benchmark kRace("race", measureRace);

}  // namespace
}  // namespace kelvard
