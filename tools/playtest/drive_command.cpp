#include "playtest/drive_command.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/scene/objects.h"
#include "vehicles/models/car_controller.h"
#include "vehicles/racing/race_cars.h"
#include "vehicles/racing/race_start.h"

namespace kelvard {
namespace {

constexpr float kPointReached = 30;  // metres from a route point at which the next is aimed at
constexpr float kSteerGain = 1.8f;
constexpr float kBendSpeed = 50;  // km/h through a right angle
constexpr float kStraightSpeed = 125;
constexpr double kStuckAfter = 1.5;  // seconds below walking pace before backing out
constexpr double kBackFor = 1.6;     // seconds

/// Drives from the car itself, so that it goes on while the script reads on.
class ScriptDriver final : public Component {
 public:
  Ref<AiWaypointsContainer> route;
  double until = 0;
  int next = 1;

 private:
  void onFirstFrame() override { slowSince_ = clocks().game; }

  void onFrame() override {
    const Ref<CarController> car = get<CarController>();
    if (!car || !route || route->waypoints.empty() || clocks().game > until) return finish();
    const auto& points = route->waypoints;
    const auto count = static_cast<int>(points.size());
    const auto at = [&](int ahead) { return points[static_cast<size_t>((next + ahead) % count)]->position(); };
    while (distance(horizontal(at(0)), horizontal(object().position())) < kPointReached) next = (next + 1) % count;
    const Vec3 toward = normalized(horizontal(at(0) - object().position()));
    const float steer = std::clamp(kSteerGain * dot(toward, object().right()), -1.f, 1.f);
    const double now = clocks().game;
    if (std::abs(car->speed) > 8) slowSince_ = now;
    if (now - slowSince_ > kStuckAfter && now > backUntil_) backUntil_ = now + kBackFor;
    if (now < backUntil_) {
      // Backing out turns the nose toward the route: steer the other way. The foot comes off first, so that the
      // gear box takes reverse.
      input().setStick({-steer, backUntil_ - now > kBackFor - 0.3 ? 0.f : -1.f});
      slowSince_ = now;
      return;
    }
    const Vec3 leg = normalized(horizontal(at(2) - at(0)));
    const float bend = std::acos(std::clamp(dot(toward, leg), -1.f, 1.f)) * 57.29578f;
    const float limit = std::max(kBendSpeed, kStraightSpeed - (kStraightSpeed - kBendSpeed) * bend / 60);
    const float pedal = car->speed > limit + 10 ? -1.f : car->speed < limit ? 1.f : 0.f;
    input().setStick({steer, pedal});
  }

  void finish() {
    input().setStick({});
    destroy(Ref<Component>(*this));
  }

  double slowSince_ = 0;
  double backUntil_ = 0;
};

}  // namespace

void drive(Playthrough& play, double seconds) {
  play.inside([&] {
    const Ref<CarSceneRegistry> registry =
        CarSceneRegistry::instance ? *CarSceneRegistry::instance : Ref<CarSceneRegistry>();
    if (!registry || !registry->activePlayer) throw PlayFailure("there is no player car");
    SceneObject& car = registry->activePlayer->object();
    car.add<ScriptDriver>([&](ScriptDriver& driver) {
      driver.route = findFirst<AiWaypointsContainer>();
      driver.until = clocks().game + seconds;
    });
  });
}

}  // namespace kelvard
