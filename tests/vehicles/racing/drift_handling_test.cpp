#include <algorithm>
#include <array>
#include <cmath>

#include "../vehicle_world.h"
#include "platform/scene/objects.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"
#include "vehicles/racing/race_cars.h"
#include "vehicles/racing/race_start.h"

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
    for (float entry : {62.f, 75.f, 88.f}) {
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

/// A race scene with the field sent home: the player's car alone on the track, driven on the keys round one bend of
/// the racing line at a time.
struct BendRun {
  BendRun(const std::string& scene, const std::string& car) {
    preferences().setString("r_Chatacter_Selected", car);
    scenes().load(scene);
    world.runFor(0.5);
    for (const Ref<SceneObject>& opponent : findAllWithTag(kOpponentTag)) destroy(opponent);
    registry = *CarSceneRegistry::instance;
    world.runFor(0.2);
    line = &findFirst<AiWaypointsContainer>()->line();
  }
  CarController& car() const { return *registry->activePlayer; }
  SceneObject& body() const { return car().object(); }
  RigidBody& rigid() const { return *car().rigid; }
  float kmh() const { return length(rigid().velocity()) * 3.6f; }

  /// The line's tightest points, one for each bend, the tightest first.
  std::vector<int> bends(int count) const {
    const RacingLine::Grip grip{.cornering = 7, .braking = 1000, .top = 60};
    std::vector<int> found;
    for (int i = 0; i < line->size(); ++i) {
      const float here = line->speedAt(i, grip);
      bool lowest = here < 25;
      for (int k = -12; k <= 12 && lowest; ++k) lowest = k == 0 || line->speedAt(i + k, grip) > here;
      if (lowest) found.push_back(i);
    }
    std::sort(found.begin(), found.end(),
              [&](int a, int b) { return line->speedAt(a, grip) < line->speedAt(b, grip); });
    if (static_cast<int>(found.size()) > count) found.resize(static_cast<size_t>(count));
    return found;
  }

  void press(Key key, bool down) {
    if (down == held[static_cast<int>(key)]) return;
    held[static_cast<int>(key)] = down;
    input().post(KeyEvent{key, down});
  }
  void steer(float share) {
    press(Key::A, share < -0.2f);
    press(Key::D, share > 0.2f);
  }
  void letGoAll() {
    for (Key key : {Key::W, Key::S, Key::A, Key::D, Key::Space}) press(key, false);
  }

  /// Degrees between where the car points and where it goes; positive when it goes to its right.
  float slideAngle() const {
    const Vec3 velocity = rigid().velocity();
    const float ahead = dot(velocity, body().forward());
    return std::abs(ahead) < 1 ? 0 : std::atan2(dot(velocity, body().right()), std::abs(ahead)) * kDegrees;
  }

  /// Pure pursuit of the line a little ahead, the wheels caught against the slide, as a share of the lock.
  float pursuit() {
    onLine = line->nearest(body().position(), onLine);
    const int aim = line->ahead(onLine, std::clamp(kmh() / 3.6f * 0.6f, 6.f, 18.f));
    const Vec3 toward = normalized(horizontal(line->at(aim) - body().position()));
    const float bearing = std::atan2(dot(toward, body().right()), dot(toward, body().forward()));
    const float reach = std::max(distance(line->at(aim), body().position()), 1.f);
    const float wheel = std::atan(2 * 2.6f * std::sin(bearing) / reach) * kDegrees;
    return (wheel + slideAngle() * 0.5f) / std::max(car().steerAngle, 1.f);
  }

  /// Metres that the car is outside the line, toward the outer wall of a bend that turns `way`.
  float outward(float way) const {
    const Vec3 along = normalized(horizontal(line->at(onLine + 1) - line->at(onLine - 1)));
    return dot(horizontal(body().position() - line->at(onLine)), cross(kUp, along)) * -way;
  }

  /// Metres from the road's middle beside the car.
  float offMiddle() const { return length(horizontal(body().position() - line->middleAt(onLine))); }

  /// Metres along the line from the car to point `to`, negative once past it.
  float metresTo(int to) const {
    int steps = (to - onLine) % line->size();
    if (steps > line->size() / 2) steps -= line->size();
    if (steps < -line->size() / 2) steps += line->size();
    return static_cast<float>(steps) * line->length() / static_cast<float>(line->size());
  }

  /// Onto the line 60 metres before the bend, up to `entry` km/h, a flick of the handbrake toward the bend a second
  /// before its tightest point, and the slide held round it on throttle and steering.
  void drift(int bend, float entry) {
    letGoAll();
    const int from = line->ahead(bend, line->length() - 60);
    const Vec3 along = normalized(horizontal(line->at(from + 2) - line->at(from)));
    body().setPosition(line->at(from) + kUp * 0.6f);
    body().setRotation(lookRotation(along));
    rigid().setVelocity(along * entry / 3.6f);
    onLine = from;
    const Vec3 out = normalized(horizontal(line->at(bend + 6) - line->at(bend)));
    const float way = dot(out, cross(kUp, along)) > 0 ? 1.f : -1.f;  // 1 for a right-hander
    closest = 1e9f;
    spun = false;
    held = {};
    for (int frame = 0; frame < 60 * 10 && metresTo(bend) > kmh() / 3.6f; ++frame) {
      steer(pursuit());
      press(Key::W, kmh() < entry);
      press(Key::S, kmh() > entry + 8);
      step();
    }
    entrySpeed = kmh();
    press(Key::S, false);
    press(Key::W, true);
    press(Key::Space, true);
    steer(way);
    for (int frame = 0; frame < 42 && std::abs(slideAngle()) < 12; ++frame) step();
    press(Key::Space, false);
    float stretch = 0;
    lasted = 0;
    float lastAngle = slideAngle() * -way;
    for (int frame = 0; frame < 60 * 6; ++frame) {
      const float angle = slideAngle() * -way;  // the tail out of the bend
      // As on the test pad, the tail's angle read a quarter of a second ahead; more of it while the car runs wide of
      // the line, less while it cuts inside.
      const float coming = angle + (angle - lastAngle) * 60 * 0.25f;
      lastAngle = angle;
      const float wide = std::clamp(outward(way), -3.f, 3.f) * 3;
      steer(way * (coming > 28 + wide ? -1.f : coming < 16 + wide ? 1.f : 0.f));
      press(Key::W, true);
      step();
      stretch = std::abs(angle) > 12 && kmh() > 25 ? stretch + 1.f / 60 : 0;
      lasted = std::max(lasted, stretch);
      if (std::abs(angle) > 100) spun = true;
      onLine = line->nearest(body().position(), onLine);
      if (stretch == 0 && metresTo(bend) < -20) break;
    }
    letGoAll();
    world.runFor(1);
  }

  void step() {
    world.runFrames(1);
    closest = std::min(closest, offMiddle());
    widestOff = std::max(widestOff, offMiddle());
  }

  TestWorld world{{.registry = gameRegistry()}};
  Ref<CarSceneRegistry> registry;
  const RacingLine* line = nullptr;
  int onLine = 0;
  std::array<bool, 256> held{};
  float closest = 0, widestOff = 0, entrySpeed = 0, lasted = 0;
  bool spun = false;
};

/// The bends of the tracks are tight, taken at 40 to 50 km/h on grip: a slide flicked at the low end of a drift's
/// speeds lasts round them in every car, and one flicked at 80 or more sheds enough speed in the slide to last round
/// some of them too, where on the tyres alone it ran wide or straightened early in every one.
TEST(DriftHandling, AFlickIntoARealBendHoldsTheSlideRoundItInsideTheWalls) {
  struct Track {
    const char* scene;
    float wall;  // metres from the road's middle to the barrier's face
  };
  for (const char* car : {"Hatchback", "Coupe", "Muscle", "Supercar"}) {
    int heldFast = 0;
    for (const Track& track :
         {Track{"Drift_RaceTrack", 13.6f}, Track{"Drift_Valley", 9.6f}, Track{"Drift_City", 9.6f}}) {
      BendRun run(track.scene, car);
      int heldRound = 0;
      for (const int bend : run.bends(6)) {
        for (float entry : {62.f, 75.f, 88.f}) {
          run.widestOff = 0;
          run.drift(bend, entry);
          const bool inside = run.widestOff < track.wall - 0.9f;  // half the car's width
          std::printf(
              "[ figure   ] %s on %s, bend at %.0f m, from %.0f km/h: held %.2f s, widest %.1f m off the middle, "
              "wall at %.1f\n",
              car, track.scene, static_cast<float>(bend) * run.line->length() / static_cast<float>(run.line->size()),
              run.entrySpeed, run.lasted, run.widestOff, track.wall);
          if (inside && run.lasted >= 3) {
            if (entry < 70) ++heldRound;
            if (run.entrySpeed >= 80) ++heldFast;
          }
          EXPECT_FALSE(run.spun) << car << " on " << track.scene << ": spun round";
          EXPECT_GT(run.body().up().y, 0.9f) << car << " on " << track.scene << ": rolled";
        }
      }
      EXPECT_GE(heldRound, 1) << car << " on " << track.scene << ": no bend holds a slide of three seconds";
    }
    std::printf("[ figure   ] %s: %d bends held three seconds from 80 km/h or more\n", car, heldFast);
    EXPECT_GE(heldFast, 1) << car << ": no flick from 80 km/h or more holds round a bend";
  }
}

}  // namespace
}  // namespace kelvard
