/*
 * Plays the loaded yard scene with key events and dashboard clicks, and reads the results from the
 * components of its tanks and its gun emplacement. The fixture loads the scene and lets it settle
 * for two seconds before each test; input is then posted and frames are run so that the components
 * can react. Shots depend on the time since the last one, so the waits between presses are part of
 * what is tested.
 */
#include "vehicles/models/tank_yard.h"
#include "platform/render/camera.h"
#include "platform/scene/scenes.h"
#include "player/hits/explosion.h"
#include "vehicle_world.h"
#include "vehicles/models/gun_turret.h"
#include "vehicles/models/tank_body_controller.h"
#include "vehicles/models/tank_camera.h"
#include "vehicles/models/tank_cannon.h"
#include "vehicles/models/tank_controller.h"

namespace kelvard {
namespace {

/// The tank yard, loaded as a player reaches it, with the keys and the dashboard to hand.
class TankYard : public testing::Test {
 protected:
  void SetUp() override {
    scenes().load("TankYard");
    world.runFor(2);
  }

  void hold(Key key) { input().post(KeyEvent{key, true}); }
  void letGo(Key key) { input().post(KeyEvent{key, false}); }
  // The key stays down for a full frame before it is released, and a further frame passes so that
  // a following press counts as a new one.
  void press(Key key) {
    hold(key);
    world.runFrames(1);
    letGo(key);
    world.runFrames(1);
  }
  // Calls the click handler directly, so no frame passes and callers can check the effect at once.
  void tap(std::string_view button) {
    world.get<TankDashboardButton>(fmt::format("Dashboard/Buttons/{}", button)).OnClicked();
  }
  size_t shellsInFlight() const { return findAll<Projectile>().size(); }

  TestWorld world{{.registry = gameRegistry()}};
  SceneObject& gunner() const { return world.object("Gunner"); }
  TankCannon& cannon() const { return *gunner().get<TankCannon>(); }
};

TEST_F(TankYard, TheGunnersTankTurnsItsGunToTheViewFiresWithRecoilAndWaitsOutItsReload) {
  // Only the orbiting view is turned; the gun has to follow it by itself during the next three
  // seconds.
  world.get<TankCamera>("Gunner/OrbitCamera").yaw = 60;
  world.runFor(3);
  report("gun turned toward a view 60 degrees right in 3 s", cannon().rotationOfTheGun, "degrees");
  EXPECT_NEAR(cannon().rotationOfTheGun, 60, 8) << "the gun does not follow the orbiting view";

  const int shells = cannon().currentAmmo;
  tap("Fire");
  EXPECT_EQ(cannon().currentAmmo, shells - 1) << "the dashboard's fire button does not fire";
  ASSERT_EQ(shellsInFlight(), 1u);
  // This reference is used only until the next frames run, as the shell may be gone after them.
  const Projectile& shell = *findAll<Projectile>().front();
  const TankAmmunition& loaded = *cannon().ammunition();
  EXPECT_EQ(shell.explosionForce, loaded.explosionForce) << "the shell bursts with its own push, not the shell's";
  EXPECT_EQ(shell.explosionRadius, loaded.explosionRadius);
  EXPECT_EQ(shell.timeOut, static_cast<float>(loaded.lifeTimeOfTheProjectile));
  world.runFrames(2);
  const Vec3 kick = gunner().get<RigidBody>()->velocity();
  // A negative dot product with the gun's direction means that the hull moves backwards, against
  // the shot.
  EXPECT_LT(dot(kick, cannon().mainGun->forward()), -0.05f) << "the hull takes no recoil";
  tap("Fire");
  EXPECT_EQ(cannon().currentAmmo, shells - 1) << "a shell fired while the gun reloads";

  // Counted from the first shot, since the refused tap in between spent no shell.
  world.runFor(2.6);
  press(Key::Mouse0);
  EXPECT_EQ(cannon().currentAmmo, shells - 2) << "the fire key does not fire once the reload is over";
}

TEST_F(TankYard, TheDashboardCyclesShellsAndTheSightAndSwitchesLightsAndEngine) {
  ASSERT_EQ(cannon().ammunations.size(), 2u);
  tap("Shell");
  EXPECT_EQ(cannon().selectedAmmunation, 1);
  tap("Shell");
  EXPECT_EQ(cannon().selectedAmmunation, 0) << "the last shell does not lead back to the first";

  tap("Sight");
  EXPECT_EQ(Camera::main()->object().name(), "Sight") << "the sight's camera does not take over";
  tap("Sight");
  EXPECT_EQ(Camera::main()->object().name(), "OrbitCamera");

  TankController& tank = *gunner().get<TankController>();
  tap("Lights");
  world.runFrames(1);
  EXPECT_TRUE(world.object("Gunner/Headlights").isActive());
  // From here the tank counts as driven by code, so the fire button must leave its ammunition
  // alone.
  tank.externalController = true;
  const int shells = cannon().currentAmmo;
  world.runFor(3);
  tap("Fire");
  EXPECT_EQ(cannon().currentAmmo, shells) << "the dashboard fires a tank that code drives";
}

TEST_F(TankYard, TheEmplacementTracksItsTargetAndFiresAtMostOnceEachReload) {
  TankGunController& turret = world.get<TankGunController>("Emplacement/**/Turret");
  world.runFor(4);
  EXPECT_LT(std::abs(turret.inputSteer), 0.1f) << "the turret has not swung onto its target";
  const int ammo = turret.ammo;
  press(Key::Mouse0);
  // This press comes two frames after the first, well inside the reload, so the pair costs one
  // round.
  press(Key::Mouse0);
  EXPECT_EQ(turret.ammo, ammo - 1);
  world.runFor(3.1);
  press(Key::Mouse0);
  EXPECT_EQ(turret.ammo, ammo - 2);
  turret.ammo = 0;
  // The reload is waited out first, so that only the lack of ammunition is left to stop the shot.
  world.runFor(3.1);
  press(Key::Mouse0);
  EXPECT_EQ(turret.ammo, 0);
}

TEST_F(TankYard, TheYardsPostsHandTheKeysToOneTankAndHoldTheOtherStill) {
  TankYardPosts& posts = world.get<TankYardPosts>("Posts");
  SceneObject& older = world.object("OldTank");
  posts.TakeOlderTank();
  // Both places are taken after the switch and before the key goes down, so the distances below
  // come from the drive alone.
  const Vec3 gunnerParked = gunner().position();
  const Vec3 olderParked = older.position();
  hold(Key::W);
  world.runFor(3);
  letGo(Key::W);
  EXPECT_LT(length(gunner().position() - gunnerParked), 0.05f) << "the gunner's tank drives off from its post";
  EXPECT_GT(length(older.position() - olderParked), 3) << "the older tank does not take the keys";
  // The camera sits under the gunner's tank in the scene, yet its target must now be the older
  // one.
  EXPECT_EQ(world.get<TankCamera>("Gunner/OrbitCamera").target.get(), &older) << "the camera stays on the other tank";

  posts.TakeGunnersTank();
  world.runFor(3);  // the older tank brakes to a halt without its driver
  const Vec3 olderStopped = older.position();
  hold(Key::W);
  world.runFor(3);
  letGo(Key::W);
  EXPECT_GT(length(gunner().position() - gunnerParked), 3) << "the gunner's tank does not take the keys back";
  EXPECT_LT(length(older.position() - olderStopped), 0.05f) << "the older tank still takes the keys";
}

TEST_F(TankYard, TheOlderTankDrivesOnlyWithADriverAndTurnsWhereItStands) {
  SceneObject& tank = world.object("OldTank");
  TankBodyController& drive = *tank.get<TankBodyController>();
  const Vec3 parked = tank.position();
  hold(Key::W);
  world.runFor(2);
  EXPECT_FALSE(drive.canControl);
  EXPECT_LT(length(tank.position() - parked), 0.05f) << "the older tank drives off with nobody in it";

  // W has been held since before the driver was seated, so the flag alone must set the tank
  // moving.
  tank.get<VehicleBehaviour>()->IsBeingDriven = true;
  world.runFor(4);
  letGo(Key::W);
  report("older tank after 4 s", length(tank.position() - parked), "m");
  EXPECT_GT(length(tank.position() - parked), 6);

  // The tank first rolls to a stop, so that the distance measured below belongs to the turn.
  world.runFor(3);
  const float heading = tank.eulerAngles().y;
  const Vec3 before = tank.position();
  hold(Key::D);
  world.runFor(3);
  letGo(Key::D);
  // Wrapping keeps the turn right across the seam: from 350 to 40 degrees gives 50, not 310.
  // Either direction counts.
  const float turned = std::abs(std::remainder(tank.eulerAngles().y - heading, 360.0f));
  report("older tank turned on the spot in 3 s", turned, "degrees");
  EXPECT_GT(turned, 30);
  EXPECT_LT(length(tank.position() - before), 3) << "turning where it stands carries it off";
}

}  // namespace
}  // namespace kelvard
