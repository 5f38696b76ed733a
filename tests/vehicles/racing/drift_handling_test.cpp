#include <cmath>

#include "../vehicle_world.h"

namespace kelvard {
namespace {

constexpr float kDegrees = 57.29578f;

/// A driver on the keys, as a player on the touch buttons: full throttle, and a tap of the other way whenever the
/// tail swings out further than it wants.
struct DriftRun {
  explicit DriftRun(const std::string& car) : world("racing/cars/" + car, kWideFloor) { world.getIn(); }

  static constexpr const char* kWideFloor =
      "Ground: {position: [0, -0.5, 0], tag: Concrete, components: {BoxCollider: {size: [1400, 1, 1400]}}}";

  /// Degrees between where the car points and where it goes; positive with the tail out to the left.
  float slideAngle() const {
    const Vec3 velocity = world.body().velocity();
    const float ahead = dot(velocity, world.car().forward());
    const float aside = dot(velocity, world.car().right());
    return std::abs(ahead) < 1 ? 0 : std::atan2(aside, std::abs(ahead)) * kDegrees;
  }
  void press(Key key, bool down) {
    if (down == held[static_cast<int>(key)]) return;
    held[static_cast<int>(key)] = down;
    down ? world.hold(key) : world.letGo(key);
  }
  void steer(int way) {
    press(Key::A, way < 0);
    press(Key::D, way > 0);
  }

  /// Up to `entry` km/h on the throttle, then a right-hand flick of the handbrake.
  void flick(float entry) {
    press(Key::W, true);
    world.runUntil(20, [&] { return world.kmh() >= entry; });
    entrySpeed = world.kmh();
    steer(1);
    press(Key::Space, true);
    world.runUntil(0.7f, [&] { return std::abs(slideAngle()) > 12; });
    press(Key::Space, false);
  }

  /// Holds the slide on throttle and counter-steer; the seconds that it lasted above `least` degrees.
  float hold(float seconds, float least = 12) {
    float lasted = 0, stretch = 0;
    const Vec3 startHeading = normalized(horizontal(world.body().velocity()));
    const Vec3 startPlace = world.car().position();
    float travelled = 0;
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      const float angle = -slideAngle();  // a right-hander throws the tail out to the left
      widest = std::max(widest, angle);
      // A player steers by where the tail is going, a quarter of a second ahead.
      const float ahead = angle + (angle - lastAngle) * 60 * 0.25f;
      lastAngle = angle;
      steer(ahead > 28 ? -1 : ahead < 16 ? 1 : 0);
      const Vec3 before = world.car().position();
      world.world.runFrames(1);
      if (stretch > 0 || frame == 0) travelled += distance(before, world.car().position());
      stretch = std::abs(angle) > least && world.kmh() > 25 ? stretch + 1.f / 60 : 0;
      lasted = std::max(lasted, stretch);
      if (std::abs(angle) > 100) spun = true;
    }
    exitSpeed = world.kmh();
    (void)startPlace;
    const Vec3 endHeading = normalized(horizontal(world.body().velocity()));
    const float turned = std::acos(std::clamp(dot(startHeading, endHeading), -1.f, 1.f));
    pathRadius = turned > 0.05f ? travelled / turned : 0;
    return lasted;
  }

  /// Everything let go; the seconds until the car runs straight again.
  float letGo() {
    for (Key key : {Key::W, Key::A, Key::D, Key::Space}) press(key, false);
    return world.runUntil(
        6, [&] { return std::abs(slideAngle()) < 4 && std::abs(world.body().angularVelocity().y) < 0.15f; });
  }

  VehicleWorld world;
  bool held[256] = {};
  float entrySpeed = 0, exitSpeed = 0, widest = 0, lastAngle = 0, pathRadius = 0;
  bool spun = false;
};

TEST(DriftHandling, AHandbrakeFlickStartsADriftThatThrottleAndSteeringHoldAndTheCarStraightensWhenLetGo) {
  for (const char* car : {"Hatchback", "Coupe", "Muscle", "Supercar"}) {
    for (float entry : {65.f, 90.f}) {
      DriftRun run(car);
      run.flick(entry);
      const float held = run.hold(4);
      const float straightened = run.letGo();
      std::printf(
          "[ figure   ] %s from %.0f km/h: held %.2f s, widest %.0f deg, out at %.0f km/h, path radius %.0f m, "
          "straight in %.2f s\n",
          car, run.entrySpeed, held, run.widest, run.exitSpeed, run.pathRadius, straightened);
      EXPECT_GE(held, 3) << car << " from " << entry << " km/h: the slide did not last";
      EXPECT_FALSE(run.spun) << car << " from " << entry << " km/h spun round";
      EXPECT_LT(straightened, 2.5f) << car << " from " << entry << " km/h did not straighten";
      EXPECT_GT(run.world.car().up().y, 0.95f) << car << " rolled";
    }
  }
}

TEST(DriftHandling, FullThrottleThroughABendGripsWithoutTheHandbrake) {
  for (const char* car : {"Hatchback", "Coupe", "Muscle", "Supercar"}) {
    for (float entry : {40.f, 80.f}) {
      DriftRun run(car);
      run.press(Key::W, true);
      run.world.runUntil(20, [&] { return run.world.kmh() >= entry; });
      run.steer(1);
      float widest = 0;
      for (int frame = 0; frame < 150; ++frame) {
        run.world.world.runFrames(1);
        widest = std::max(widest, std::abs(run.slideAngle()));
      }
      std::printf("[ figure   ] %s: widest slide on full throttle and lock from %.0f km/h: %.1f deg\n", car, entry,
                  widest);
      EXPECT_LT(widest, 20) << car << " slides on the throttle alone from " << entry << " km/h";
    }
  }
}

}  // namespace
}  // namespace kelvard
