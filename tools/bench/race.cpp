#include <algorithm>
#include <chrono>
#include <vector>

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
    Ref<m_CarActivator> activator = player.get<m_CarActivator>();
    if (!activator) activator = player.add<m_CarActivator>();
    activator->OnAI();
  }
  for (int frame = 0; frame < kWarmUpFrames; ++frame) application.runFrame(kFrame);
  std::vector<double> milliseconds;
  milliseconds.reserve(kTimedFrames);
  for (int frame = 0; frame < kTimedFrames; ++frame) {
    const auto start = std::chrono::steady_clock::now();
    application.runFrame(kFrame);
    milliseconds.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  printFigure("cars", static_cast<double>(findAll<CarController>().size()));
  double total = 0;
  for (double ms : milliseconds) total += ms;
  std::sort(milliseconds.begin(), milliseconds.end());
  printFigure("frame_mean_ms", total / kTimedFrames);
  printFigure("frame_p99_ms", milliseconds[static_cast<size_t>(kTimedFrames * 0.99)]);
}

const Benchmark kRace("race", measureRace);

}  // namespace
}  // namespace kelvard
