#include "playtest/drive_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include <fmt/format.h>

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
/// A drifter meets a bend that is taken below this on grip (metres a second) at least at that (km/h).
constexpr float kBendGrip = 14, kDriftEntry = 64;
/// A tidy driver: the racing line at the speed it allows, a little more grip than the opponents trust.
constexpr RacingLine::Grip kGrip{.cornering = 8, .braking = 8, .top = 60};

/// Drives from the car itself, so that it goes on while the script reads on: along the racing line, at the speed
/// that it allows, off the throttle and against the slide when the tail steps out, and backing out of a wall.
class ScriptDriver final : public Component {
 public:
  Ref<AiWaypointsContainer> route;
  double until = 0;
  float pace = 1;
  bool drifting = false;  // flicks the handbrake into each bend and holds the slide round it
  bool onKeys = false;    // the driving keys rather than the on-screen stick
  bool sloppy = false;    // the road's middle, early lifts and a brush with the wall each lap

 private:
  void onFirstFrame() override { slowSince_ = progressSince_ = clocks().game; }

  void onCollisionEnter(const Collision& collision) override {
    if (!seekingWall_ || !collision.collider || collision.collider->object().inParents<CarController>()) return;
    touchedWall_ = true;
    logInfo("Brushed the wall on lap {}", lapNow() + 1);
  }

  void onFrame() override {
    timeLaps();
    const Ref<CarController> car = get<CarController>();
    if (!car || !route || route->waypoints.empty() || clocks().game > until) return finish();
    const RacingLine& line = route->line();
    onLine_ = line.nearest(object().position(), onLine_);
    const float slide = slideAngle(*car);
    if (drifting && drift(*car, line, slide)) return;
    const float steer = steering(*car, line, slide);
    if (backingOut(*car, steer)) return;
    float throttle = pedal(*car, line, slide);
    // Into a drift a bend is met at a drift's speed, not slowed to its grip.
    if (drifting && car->speed < kDriftEntry && std::abs(slide) < 12) throttle = 1;
    feed(steer, throttle);
  }

  /// Metres along the line from the car to point `to`, negative once past it.
  float metresTo(const RacingLine& line, int to) const {
    int steps = (to - onLine_) % line.size();
    if (steps > line.size() / 2) steps -= line.size();
    if (steps < -line.size() / 2) steps += line.size();
    return static_cast<float>(steps) * line.length() / static_cast<float>(line.size());
  }

  /// The tightest point of a bend within `metres` ahead, or -1 when the line runs on straight.
  int bendAhead(const RacingLine& line, float metres) const {
    const RacingLine::Grip grip{.cornering = 7, .braking = 1000, .top = 60};
    int best = -1;
    for (int step = 1; step <= line.ahead(0, metres); ++step) {
      const int at = line.ahead(onLine_, static_cast<float>(step) * line.length() / static_cast<float>(line.size()));
      if (line.speedAt(at, grip) < kBendGrip && (best < 0 || line.speedAt(at, grip) < line.speedAt(best, grip)))
        best = at;
    }
    return best;
  }

  /// A second before a bend's tightest point the handbrake goes on with the wheel turned into it, until the tail
  /// steps out; then full throttle, and the wheel holds the slide round the bend. True while it drives so.
  bool drift(const CarController& car, const RacingLine& line, float slide) {
    if (bend_ < 0 && !enterBend(car, line, slide)) return false;
    const float angle = -slide * way_;  // the tail out of the bend
    if (clocks().game < flickUntil_ && angle < 12) {
      feed(way_, 1);
      return true;
    }
    if (flickUntil_ > 0) {
      input().post(KeyEvent{Key::Space, false});
      flickUntil_ = 0;
    }
    holdSlide(car, line, angle);
    if (slideIsOver(car, line, angle)) endDrift(car, line);
    return true;
  }

  /// Takes the bend ahead and puts the handbrake on; false while the car is too slow, too fast or too far from one.
  bool enterBend(const CarController& car, const RacingLine& line, float slide) {
    const double now = clocks().game;
    if (now < nextDrift_ || car.speed < kDriftEntry - 6 || car.speed > 100) return false;
    const int bend = bendAhead(line, std::abs(car.speed) / 3.6f * 1.6f);
    if (bend < 0 || metresTo(line, bend) > std::abs(car.speed) / 3.6f) return false;
    bend_ = bend;
    const Vec3 along = normalized(horizontal(line.at(onLine_ + 2) - line.at(onLine_)));
    const Vec3 out = normalized(horizontal(line.at(bend + 6) - line.at(bend)));
    way_ = dot(out, cross(kUp, along)) > 0 ? 1.f : -1.f;
    flickedAt_ = now;
    flickUntil_ = now + 0.7;
    held_ = 0;
    lastAngle_ = -slide * way_;
    input().post(KeyEvent{Key::Space, true});
    return true;
  }

  /// The wheel holds the tail's angle, a quarter of a second ahead, between 16 and 28 degrees, more while the car runs
  /// wide of the line; and the slide is timed.
  void holdSlide(const CarController& car, const RacingLine& line, float angle) {
    const float coming = angle + (angle - lastAngle_) * 60 * 0.25f;
    lastAngle_ = angle;
    const Vec3 along = normalized(horizontal(line.at(onLine_ + 1) - line.at(onLine_ - 1)));
    const float wide =
        std::clamp(dot(horizontal(object().position() - line.at(onLine_)), cross(kUp, along)) * -way_, -3.f, 3.f) * 3;
    const float wheel = coming > 28 + wide ? -1.f : coming < 16 + wide ? 1.f : 0.f;
    feed(way_ * wheel, 1);
    held_ = std::abs(angle) > 12 && car.speed > 25 ? held_ + frameTime() : 0;
    longest_ = std::max(longest_, held_);
  }

  /// Out of the bend and sliding toward the outer wall, the slide is let go; so too once it has died well past the
  /// bend, spun round, or gone on for eight seconds.
  bool slideIsOver(const CarController& car, const RacingLine& line, float angle) const {
    const Vec3 fromMiddle = horizontal(object().position() - line.middleAt(onLine_));
    const Vec3 going = horizontal(car.rigid ? car.rigid->velocity() : Vec3(0));
    const bool nearWall =
        metresTo(line, bend_) < 0 && length(fromMiddle) > line.roadHalfWidth() + 3 && dot(fromMiddle, going) > 0;
    return nearWall || (held_ == 0 && metresTo(line, bend_) < -20) || std::abs(angle) > 100 ||
           clocks().game - flickedAt_ > 8;
  }

  /// Printed as a figure, and logged for a script to look for.
  void endDrift(const CarController& car, const RacingLine& line) {
    const std::string told =
        fmt::format("Drifted {:.2f} s round the bend at {:.0f} m, out at {:.0f} km/h", longest_,
                    static_cast<float>(bend_) * line.length() / static_cast<float>(line.size()), car.speed);
    std::printf("%s\n", told.c_str());
    logInfo("{}", told);
    bend_ = -1;
    longest_ = 0;
    nextDrift_ = clocks().game + 2;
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
    const Vec3 target = (sloppy ? line.middleAt(aim) + towardWall(line, aim) : line.at(aim)) + passingOffset(line, aim);
    const Vec3 toward = normalized(horizontal(target - object().position()));
    const float bearing = std::atan2(dot(toward, object().right()), dot(toward, object().forward()));
    // Facing well away from the line, after a spin, only full lock brings the nose round.
    if (std::abs(bearing) > 1.2f) return bearing > 0 ? 1.f : -1.f;
    const float reach = std::max(kelvard::distance(target, object().position()), 1.f);
    const float wheelAngle = std::atan(2 * kWheelbase * std::sin(bearing) / reach) * kDegrees;
    return std::clamp((wheelAngle + slide * 0.5f) / std::max(car.steerAngle, 1.f), -1.f, 1.f);
  }

  /// Once a lap, from a third of the way round, the sloppy driver edges toward the side of the road until the car
  /// meets the wall.
  Vec3 towardWall(const RacingLine& line, int aim) {
    const int lap = lapNow();
    if (lap != wallLap_ && onLine_ > line.size() / 3 && onLine_ < line.size() / 2) {
      wallLap_ = lap;
      touchedWall_ = false;
      seekingWall_ = true;
      wallSince_ = clocks().game;
    }
    if (touchedWall_ || onLine_ >= line.size() / 2) seekingWall_ = false;
    if (!seekingWall_) return Vec3(0);
    // Edging outward a couple of metres a second, so that the car meets the wall at a shallow angle.
    const Vec3 along = normalized(horizontal(line.at(aim + 1) - line.at(aim - 1)));
    return cross(kUp, along) * (line.roadHalfWidth() + 2.5f * static_cast<float>(clocks().game - wallSince_));
  }

  int lapNow() const {
    const Ref<CarLaps> laps = get<CarLaps>();
    return laps ? laps->currentLap : 0;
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
    feed(-steer, backUntil_ - now > kBackFor - 0.3 ? 0.f : -1.f);
    slowSince_ = now;
    return true;
  }

  /// Up to the speed the line allows ahead, less when timid; easing off while the tail is out.
  float pedal(const CarController& car, const RacingLine& line, float slide) const {
    // A sloppy driver looks further ahead for the bend and lifts for it sooner, and takes it slower.
    const float ahead = std::abs(car.speed) / 3.6f * (sloppy ? 1.2f : 0.3f);
    float wanted = pace * line.speedAt(line.ahead(onLine_, ahead), gripHere(car)) * 3.6f;
    if (sloppy) wanted = std::min(wanted, 0.9f * line.speedAt(onLine_, gripHere(car)) * 3.6f);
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

  /// Prints each car's lap times as a figure while it drives, the player's and the field's.
  void timeLaps() {
    for (const Ref<CarLaps>& racer : findAll<CarLaps>()) {
      auto known = std::find_if(laps_.begin(), laps_.end(), [&](const LapClock& clock) { return clock.car == racer; });
      if (known == laps_.end()) {
        laps_.push_back({racer, racer->currentLap, clocks().game});
        continue;
      }
      if (racer->currentLap == known->lap) continue;
      std::printf("%s: lap %d in %.1f s\n", racer->isPlayer ? "You" : racer->object().name().c_str(), racer->currentLap,
                  clocks().game - known->since);
      known->lap = racer->currentLap;
      known->since = clocks().game;
    }
  }

  /// The wheel and the pedals, each from -1 to 1: on the stick as they are, or on the keys as taps so spaced that
  /// they come to the same on the average.
  void feed(float steer, float pedal) {
    if (!onKeys) return input().setStick({steer, pedal});
    const auto tap = [](float wanted, float& owed, Key less, Key more, Key& held) {
      owed += std::clamp(wanted, -1.f, 1.f);
      const Key now = owed > 0.5f ? more : owed < -0.5f ? less : Key::None;
      owed -= now == more ? 1.f : now == less ? -1.f : 0.f;
      if (now == held) return;
      if (held != Key::None) input().post(KeyEvent{held, false});
      if (now != Key::None) input().post(KeyEvent{now, true});
      held = now;
    };
    tap(steer, steerOwed_, Key::A, Key::D, steerKey_);
    tap(pedal, pedalOwed_, Key::S, Key::W, pedalKey_);
  }

  void finish() {
    for (Key* held : {&steerKey_, &pedalKey_})
      if (*held != Key::None) input().post(KeyEvent{std::exchange(*held, Key::None), false});
    input().setStick({});
    if (bend_ >= 0) input().post(KeyEvent{Key::Space, false});
    destroy(Ref<Component>(*this));
  }

  struct LapClock {
    Ref<CarLaps> car;
    int lap = 0;
    double since = 0;  // when it began the lap
  };
  std::vector<LapClock> laps_;
  float steerOwed_ = 0, pedalOwed_ = 0;
  Key steerKey_ = Key::None, pedalKey_ = Key::None;
  int onLine_ = 0;
  int bend_ = -1;  // the tightest point of the bend being drifted
  float way_ = 1;  // 1 for a right-hander
  float held_ = 0, longest_ = 0, lastAngle_ = 0;
  double flickedAt_ = 0, flickUntil_ = 0, nextDrift_ = 0;
  int progressAt_ = 0;  // the point of the line where the car last made way
  double slowSince_ = 0;
  double progressSince_ = 0;
  double backUntil_ = 0;
  int wallLap_ = -1;  // the lap of the last brush with the wall
  bool seekingWall_ = false, touchedWall_ = false;
  double wallSince_ = 0;
};

}  // namespace

void drive(Playthrough& play, double seconds, const DriveStyle& style) {
  play.inside([&] {
    const Ref<CarSceneRegistry> registry =
        CarSceneRegistry::instance ? *CarSceneRegistry::instance : Ref<CarSceneRegistry>();
    if (!registry || !registry->activePlayer) throw PlayFailure("there is no player car");
    SceneObject& car = registry->activePlayer->object();
    car.add<ScriptDriver>([&](ScriptDriver& driver) {
      driver.route = findFirst<AiWaypointsContainer>();
      driver.until = clocks().game + seconds;
      driver.pace = static_cast<float>(style.pace);
      driver.drifting = style.drifting;
      driver.onKeys = style.onKeys;
      driver.sloppy = style.sloppy;
    });
  });
}

}  // namespace kelvard
