/*
 * Checks what the car lets you hear, and the sparks that go with a crash. The mix of engine loops
 * is tested first as plain arithmetic; the other tests drive a jeep through idling, full throttle,
 * braking, reversing and collisions, and compare the volume and playing state of its sound sources
 * with the controller's fields.
 */
#include "platform/scene/objects.h"
#include "vehicle_world.h"

namespace kelvard {
namespace {

TEST(CarSound, EngineLoopsCrossFadeByEngineSpeed) {
  struct Case {
    float rpm;
    EngineLayers expected;
  };
  // Of 7000 rpm: the low loop swells first, the medium one joins past a third of half revs, the high one past half.
  const Case cases[] = {{0, {0, 0, 0}},
                        {1000, {0.2857f, 0, 0}},
                        {1400, {0.4f, 0.1f, 0}},
                        {3500, {0.625f, 0.75f, 0}},
                        {5250, {0.4375f, 0.625f, 0.5f}},
                        {7000, {0.25f, 0.5f, 1}},
                        {7700, {0.25f, 0.5f, 1}}};
  for (const Case& c : cases) {
    // The last argument scales all three layers. At 5250 rpm, three quarters of 7000, the high
    // loop is halfway up: 0.5 times 0.8 gives 0.4. Beyond 7000 the mix no longer changes, so 7700
    // expects the same as 7000.
    const EngineLayers got = EngineLayers::at(c.rpm, 7000, 0.8f);
    EXPECT_NEAR(got.low, c.expected.low * 0.8f, 1e-3f) << c.rpm;
    EXPECT_NEAR(got.medium, c.expected.medium * 0.8f, 1e-3f) << c.rpm;
    EXPECT_NEAR(got.high, c.expected.high * 0.8f, 1e-3f) << c.rpm;
  }
}

TEST(CarSound, TheJeepsLoopsFollowThrottleRevsSpeedAndGear) {
  VehicleWorld jeep;
  CarController& car = jeep.controller();
  ASSERT_TRUE(car.engineSoundHigh && car.engineSoundHighOff && car.windSound && car.reversingSound);
  EXPECT_FALSE(car.engineSoundHigh->isPlaying()) << "a stopped engine sounds";
  jeep.getIn();
  jeep.world.runFrames(5);
  EXPECT_TRUE(car.engineSoundHighOff->isPlaying());
  // The loop has two sources, one for throttle on and one for throttle off, which share one
  // volume. With no throttle the off source has all of it.
  EXPECT_NEAR(car.engineSoundHighOff->volume, car.maxEngineSoundVolume, 1e-3f) << "idling is all the off loop";
  EXPECT_NEAR(car.engineSoundHigh->volume, 0, 1e-3f);
  // The idle loop is optional, so its volume is only read, and later compared, when there is one.
  const float idling = car.engineSoundIdle ? car.engineSoundIdle->volume : 0;

  jeep.hold(Key::W);
  bool shifted = false;
  float shiftVolume = 0;
  for (int frame = 0; frame < 6 * 60; ++frame) {
    jeep.world.runFrames(1);
    // Looks after every frame and takes the volume when the sound first appears, since a gear
    // change is heard only for a moment.
    if (car.gearShiftingSound && !shifted) {
      shifted = true;
      shiftVolume = car.gearShiftingSound->volume;
    }
  }
  EXPECT_TRUE(shifted) << "no gear change was heard";
  EXPECT_FLOAT_EQ(shiftVolume, car.settings.maxGearShiftingSoundVolume);
  EXPECT_NEAR(car.engineSoundHigh->volume + car.engineSoundHighOff->volume, car.maxEngineSoundVolume, 1e-3f)
      << "the throttle splits the loop between its two sources";
  EXPECT_GT(car.engineSoundHigh->volume, car.engineSoundHighOff->volume) << "on the throttle it sounds off it";
  EXPECT_GT(car.engineSoundHigh->pitch, car.minEngineSoundPitch);
  // Wind grows in step with speed up to 300 km/h: at 60 it has a fifth of its full volume. The
  // check after it makes sure that this is not just 0 matching 0.
  EXPECT_NEAR(car.windSound->volume, clamp01(car.speed / 300) * car.settings.maxWindSoundVolume, 1e-3f);
  EXPECT_GT(car.windSound->volume, 0);
  if (car.engineSoundIdle) {
    EXPECT_LT(car.engineSoundIdle->volume, idling) << "the idle loop does not fade as it revs";
  }
  EXPECT_GT(car.turboBoost, 20) << "the turbo does not spool on full throttle";
  EXPECT_TRUE(car.turboSound && car.turboSound->isPlaying());

  jeep.letGo(Key::W);
  jeep.hold(Key::S);
  // S brakes while the jeep rolls forward, so it must come almost to a stop before reverse can be
  // asked for.
  jeep.runUntil(12, [&] { return jeep.kmh() < 1; });
  jeep.letGo(Key::S);  // stopped, the brake is let go and pressed again to back up
  jeep.world.runFrames(2);
  jeep.hold(Key::S);
  jeep.runUntil(12, [&] { return car.direction == -1 && jeep.forwardKmh() < -3; });
  // runUntil may also have ended by its time limit, so the test stops here if the jeep never went
  // into reverse.
  ASSERT_EQ(car.direction, -1) << jeep.forwardKmh();
  EXPECT_TRUE(car.reversingSound->isPlaying()) << "it backs up in silence";
  jeep.letGo(Key::S);
  jeep.runUntil(3, [&] { return car.direction == 1; });
  jeep.world.runFrames(2);
  EXPECT_FALSE(car.reversingSound->isPlaying());

  car.KillEngine();
  jeep.world.runFrames(2);
  EXPECT_FALSE(car.engineSoundHigh->isPlaying() || car.engineSoundHighOff->isPlaying());
}

TEST(CarSound, ACrashSoundsAtItsVolumeAndThrowsSparksWhereItStruckButATouchDoesNot) {
  for (const float kmh : {50.0f, 8.0f}) {
    std::string ground = VehicleWorld::kFlat;
    ground += "\nWall: {position: [0, 1.5, 12], tag: Concrete, components: {BoxCollider: {size: [20, 3, 1]}}}";
    VehicleWorld jeep("vehicles/Jeep", ground);
    CarController& car = jeep.controller();
    // The sparks are made in advance, as many as the controller's maximum, and are there before
    // the first contact.
    ASSERT_EQ(car.contactSparkeList.size(), static_cast<size_t>(car.maximumContactSparkle));
    jeep.getIn();
    // Velocity is in metres per second: 50 km/h is about 13.9 and 8 km/h about 2.2.
    jeep.body().setVelocity(jeep.car().forward() * (kmh / 3.6f));
    // Ends as soon as a crash is heard, so the sparks are examined while they still fly. The slow
    // jeep is given the full 4 s.
    jeep.runUntil(4, [&] { return bool(car.crashSound); });
    // Only tells the two runs, 50 and 8, apart; it is not the speed at which a crash begins to
    // sound.
    if (kmh < 18) {
      EXPECT_FALSE(car.crashSound) << "a touch at walking pace sounds as a crash";
      for (const Ref<ParticleSystem>& spark : car.contactSparkeList) EXPECT_FALSE(spark->isPlaying());
      continue;
    }
    ASSERT_TRUE(car.crashSound) << "a crash at 50 km/h makes no sound";
    EXPECT_FLOAT_EQ(car.crashSound->volume, car.settings.maxCrashSoundVolume);
    const Ref<ParticleSystem>& spark = car.contactSparkeList.front();
    EXPECT_TRUE(spark->isPlaying());
    // The wall is 1 m thick around z = 12, so the side facing the jeep is at 11.5.
    EXPECT_NEAR(spark->object().position().z, 11.5f, 1) << "the sparks flew away from the wall";
  }
}

}  // namespace
}  // namespace kelvard
