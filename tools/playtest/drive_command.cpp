#include "playtest/drive_command.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/scene/objects.h"
#include "vehicles/models/car_controller.h"
#include "vehicles/models/car_wheel.h"
#include "vehicles/racing/laps_manager.h"
#include "vehicles/racing/race_cars.h"
#include "vehicles/racing/race_start.h"

namespace kelvard {
namespace {

constexpr double kStuckAfter = 1.5;  // seconds below walking pace before backing out
constexpr double kNoWayAfter = 4;    // seconds without getting on along the line
constexpr double kBackFor = 2.4;     // seconds
constexpr float kDegrees = 57.29578f;
constexpr float kWheelbase = 2.6f;  // metres
// A car closer ahead than this and nearer the line than that is passed by this far to one side (metres).
constexpr float kPassLook = 26, kPassWidth = 3.2f, kPassBy = 3.6f;
/// A tidy driver: the racing line at the speed it allows, a little more grip than the opponents trust.
constexpr RacingLine::Grip kGrip{.cornering = 8, .braking = 8, .top = 60};

/// Drives from the car itself, so that it goes on while the script reads on: along the racing line, at the speed
/// that it allows, off the throttle and against the slide when the tail steps out, and backing out of a wall.
class ScriptDriver final : public Component {
 public:
  Ref<AiWaypointsContainer> route;
  double until = 0;
  float pace = 1;

 private:
  void onFirstFrame() override { slowSince_ = progressSince_ = clocks().game; }

  void onFrame() override {
    const Ref<CarController> car = get<CarController>();
    if (!car || !route || route->waypoints.empty() || clocks().game > until) return finish();
    const RacingLine& line = route->line();
    onLine_ = line.nearest(object().position(), onLine_);
    const float slide = slideAngle(*car);
    const float steer = steering(*car, line, slide);
    if (backingOut(*car, steer)) return;
    input().setStick({steer, pedal(*car, line, slide)});
  }

  /// Degrees between where the car points and where it goes, positive when it goes to its right.
  float slideAngle(const CarController& car) const {
    const Vec3 velocity = car.rigid ? car.rigid->velocity() : Vec3(0);
    if (std::abs(car.speed) < 3 * 3.6f) return 0;
    return std::atan2(dot(velocity, object().right()), std::abs(dot(velocity, object().forward()))) * kDegrees;
  }

  /// Pure pursuit of a point ahead on the line: the wheel angle whose arc meets it, as a share of the lock the car
  /// has now, and the slide caught by steering into it.
  float steering(const CarController& car, const RacingLine& line, float slide) {
    const int aim = line.ahead(onLine_, std::clamp(std::abs(car.speed) / 3.6f * 0.6f, 6.f, 18.f));
    const Vec3 target = line.at(aim) + passingOffset(line, aim);
    const Vec3 toward = normalized(horizontal(target - object().position()));
    const float bearing = std::atan2(dot(toward, object().right()), dot(toward, object().forward()));
    // Facing well away from the line, after a spin, only full lock brings the nose round.
    if (std::abs(bearing) > 1.2f) return bearing > 0 ? 1.f : -1.f;
    const float reach = std::max(kelvard::distance(target, object().position()), 1.f);
    const float wheelAngle = std::atan(2 * kWheelbase * std::sin(bearing) / reach) * kDegrees;
    return std::clamp((wheelAngle + slide * 0.5f) / std::max(car.steerAngle, 1.f), -1.f, 1.f);
  }

  /// Stuck is standing still, or making no way along the line while shoving against a wall or another car; then it
  /// backs out a while, true meanwhile.
  bool backingOut(const CarController& car, float steer) {
    const double now = clocks().game;
    if (std::abs(car.speed) > 8) slowSince_ = now;
    if (std::abs(onLine_ - progressAt_) >= 2) {
      progressSince_ = now;
      progressAt_ = onLine_;
    }
    const bool stuck = now - slowSince_ > kStuckAfter || now - progressSince_ > kNoWayAfter;
    if (stuck && now > backUntil_) {
      backUntil_ = now + kBackFor;
      progressSince_ = backUntil_;
    }
    if (now >= backUntil_) return false;
    // Backing out turns the nose toward the route: steer the other way. The foot comes off first, so that the gear
    // box takes reverse.
    input().setStick({-steer, backUntil_ - now > kBackFor - 0.3 ? 0.f : -1.f});
    slowSince_ = now;
    return true;
  }

  /// Up to the speed the line allows ahead, less when timid; easing off while the tail is out.
  float pedal(const CarController& car, const RacingLine& line, float slide) const {
    const float ahead = std::abs(car.speed) / 3.6f * 0.3f;
    const float wanted = pace * line.speedAt(line.ahead(onLine_, ahead), gripHere(car)) * 3.6f;
    const float pedal = car.speed > wanted ? -clamp01((car.speed - wanted) / 15) : clamp01((wanted - car.speed) / 5);
    if (std::abs(slide) > 20) return std::min(pedal, 0.f);
    return std::abs(slide) > 12 ? std::min(pedal, 0.4f) : pedal;
  }

  /// A driver trusts loose ground less than asphalt.
  static RacingLine::Grip gripHere(const CarController& car) {
    RacingLine::Grip grip = kGrip;
    if (car.RearLeftWheelCollider) {
      const float hold = car.settings.grounds.at(car.RearLeftWheelCollider->groundIndex).sidewaysStiffness;
      grip.cornering *= hold * hold;
      grip.braking *= hold;
    }
    return grip;
  }

  /// Beside the line, to the side with room, while a car is close ahead on it.
  Vec3 passingOffset(const RacingLine& line, int aim) {
    const Vec3 along = normalized(horizontal(line.at(aim + 1) - line.at(aim - 1)));
    const Vec3 aside = cross(kUp, along);
    const Ref<LapsManager> referee = LapsManager::instance ? *LapsManager::instance : Ref<LapsManager>();
    bool blocked = false;
    float theirSide = 0;
    if (referee)
      for (const Ref<CarLaps>& other : referee->cars) {
        if (!other || &other->object() == &object()) continue;
        const Vec3 gap = other->object().position() - object().position();
        const float ahead = dot(gap, object().forward()), beside = dot(gap, object().right());
        if (ahead > 0 && ahead < kPassLook && std::abs(beside) < kPassWidth) {
          blocked = true;
          theirSide = dot(other->object().position() - line.at(aim), aside);
        }
      }
    if (!blocked) return Vec3(0);
    const auto fits = [&](float side) {
      return length(horizontal(line.at(aim) + aside * side - line.middleAt(aim))) <= line.roadHalfWidth() + 1;
    };
    const float preferred = theirSide > 0 ? -kPassBy : kPassBy;
    return aside * (fits(preferred) ? preferred : -preferred);
  }

  void finish() {
    input().setStick({});
    destroy(Ref<Component>(*this));
  }

  int onLine_ = 0;
  int progressAt_ = 0;  // the point of the line where the car last made way
  double slowSince_ = 0;
  double progressSince_ = 0;
  double backUntil_ = 0;
};

}  // namespace

void drive(Playthrough& play, double seconds, double pace) {
  play.inside([&] {
    const Ref<CarSceneRegistry> registry =
        CarSceneRegistry::instance ? *CarSceneRegistry::instance : Ref<CarSceneRegistry>();
    if (!registry || !registry->activePlayer) throw PlayFailure("there is no player car");
    SceneObject& car = registry->activePlayer->object();
    car.add<ScriptDriver>([&](ScriptDriver& driver) {
      driver.route = findFirst<AiWaypointsContainer>();
      driver.until = clocks().game + seconds;
      driver.pace = static_cast<float>(pace);
    });
  });
}

}  // namespace kelvard
