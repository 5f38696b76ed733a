/*
 * Plays an offline player's whole trip with the jeep: E seats them, the keys drive and slow it,
 * and E puts them out again. The detector's camera mode, the jeep's driven flag and the player's
 * character controller have to change together at both ends.
 */
#include "core/game_data/game_resources.h"
#include "player/control/fps_input.h"
#include "vehicle_world.h"
#include "vehicles/network/vehicle_detector.h"

namespace kelvard {
namespace {

/// The offline player on the floor, looking down at the jeep's driver side from a metre away.
constexpr const char* kPlayerBesideTheJeep = R"(
GameData: {components: {GameResources: {}}}
Player:
  use: player/Player
  position: [-2.2, 0.05, 0]
  rotation: [0, 90, 0]
  children:
    "**/MainCamera": {components: {VehicleDetector: {}}}
)";

TEST(OfflineSeat, EAtTheJeepSeatsThePlayerWhoDrivesItAndGetsOutBesideIt) {
  VehicleWorld jeep("vehicles/Jeep", fmt::format("{}{}", VehicleWorld::kFlat, kPlayerBesideTheJeep));
  GameResources::instance.get()->setCursorLocked(true);
  jeep.world.object("Player").find("**/Pitch")->get<FPSMouseLook>()->rotationY = -30;
  jeep.world.runFrames(2);
  // One frame held and one released, so that the next E counts as a new press.
  const auto press = [&](Key key) {
    jeep.hold(key);
    jeep.world.runFrames(1);
    jeep.letGo(key);
    jeep.world.runFrames(1);
  };
  press(Key::E);
  VehicleDetector& probe = *VehicleDetector::instance.get();
  ASSERT_EQ(probe.mode, CameraMode::VehicleChase) << "E at the jeep did not seat the player";
  EXPECT_TRUE(jeep.behaviour().IsBeingDriven);
  EXPECT_FALSE(jeep.world.get<CharacterController>("Player").isEnabled());

  jeep.world.runFor(1.5);  // the engine starts
  jeep.hold(Key::W);
  jeep.world.runFor(3);
  jeep.letGo(Key::W);
  report("offline jeep speed after 3 s", jeep.kmh(), "km/h");
  EXPECT_GT(jeep.kmh(), 30);
  // The detector sits on the main camera, so its object's position is the camera's own.
  const float camera = length(probe.object().position() - jeep.car().position());
  EXPECT_LT(camera, 12) << "the chase camera lags behind";

  jeep.hold(Key::S);
  jeep.world.runFor(4);
  jeep.letGo(Key::S);
  press(Key::E);
  EXPECT_EQ(probe.mode, CameraMode::FPS);
  EXPECT_FALSE(jeep.behaviour().IsBeingDriven);
  EXPECT_TRUE(jeep.world.get<CharacterController>("Player").isEnabled());
  // Height is left out, so only the gap over the ground counts; it has to lie between 4 and 6 m.
  const float apart = length(horizontal(jeep.world.object("Player").position() - jeep.car().position()));
  EXPECT_NEAR(apart, 5, 1) << "the player does not stand beside the jeep";
  // This E goes down only two frames after the one that let the player out, and it has to leave
  // them on foot.
  press(Key::E);
  EXPECT_EQ(probe.mode, CameraMode::FPS) << "E right after getting out seats the player again";
}

}  // namespace
}  // namespace kelvard
