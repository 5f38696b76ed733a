/*
 * Runs the weapon code in small scenes stepped by simulated time. Clip arithmetic and blast
 * falloff are called as plain functions, shots replayed for other players run in a bare TestWorld,
 * and the player's own weapons are driven by key presses. For the last group the fixture builds a
 * player with a loadout and a target that sums the hits on its boxes; a test presses keys, lets
 * the world run and reads counters on the weapon, the target or the player. Knife and grenade fill
 * slots 0 and 1 of the loadout, so guns begin at slot 2, and the tests that index allWeapons rely
 * on that order.
 */
#include <gtest/gtest.h>

#include "ai/offline/ai.h"
#include "ai/offline/single_player_game_manager.h"

#include "match/connect/connect_menu.h"
#include "platform/storage/preference_store.h"
#include "player/control/fps_controller.h"
#include "player/control/fps_input.h"
#include "player/hits/bullet.h"
#include "player/hits/explosion.h"
#include "player/hud/ammo_display.h"
#include "player/hud/pickups.h"
#include "player/match_context.h"
#include "player/weapons/ammunition.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"
#include "player/weapons/weapon_sync.h"
#include "player_world.h"

namespace kelvard {
namespace {

TEST(Ammunition, AReloadFillsTheClipAsFarAsTheReserveGoes) {
  struct Case {
    int left, reserve, perClip, leftAfter, reserveAfter;
  };
  // A reload moves the smaller of the room in the clip and the reserve. With 20 of 30 left and 25
  // in reserve, 10 move and 15 stay; with 6 in reserve all 6 move and the clip ends at 26, not
  // full.
  for (const Case& c : {Case{20, 25, 30, 30, 15}, Case{20, 6, 30, 26, 0}, Case{0, 15, 40, 15, 0},
                        Case{0, 120, 30, 30, 90}, Case{5, 0, 30, 5, 0}}) {
    int left = c.left, reserve = c.reserve;
    reloadClip(left, reserve, c.perClip);
    EXPECT_EQ(left, c.leftAfter) << c.left << " in the clip, " << c.reserve << " in reserve";
    EXPECT_EQ(reserve, c.reserveAfter) << c.left << " in the clip, " << c.reserve << " in reserve";
  }
  EXPECT_FALSE(canReload(30, 90, 30)) << "a full clip";
  EXPECT_FALSE(canReload(3, 0, 30)) << "no reserve";
  // One round missing and one in reserve is the smallest case that still allows a reload.
  EXPECT_TRUE(canReload(29, 1, 30));
}

TEST(Replica, AShotgunReplayFiresHarmlessPelletsAlongItsOwnMuzzle) {
  TestWorld world{{.registry = playerTypes()}};
  world.build(R"(
Carried:
  components: {AudioSource: {}, WeaponSync: {firstPersonWeapon: weapons/Shotgun, firePoint: Muzzle}}
  children: {Muzzle: {position: [0, 1, 0]}}
)");
  world.runFrames(1);
  world.get<WeaponSync>("Carried").syncShotGun(5);
  const auto pellets = findAll<Bullet>();
  // Asserted before the loop, which would pass without checking anything if no pellet had been
  // made.
  ASSERT_EQ(pellets.size(), 5);
  for (const auto& pellet : pellets) {
    EXPECT_FALSE(pellet->doDamage) << "a replay never damages";
    // 3 * sqrt(3) is about 5.2 degrees, the length of an offset of 3 on three axes at once, so a
    // pellet may stray past 3 degrees and still pass. The 0.01 absorbs rounding.
    EXPECT_LE(angleBetween(pellet->object().forward(), kForward), 3 * std::sqrt(3.0f) + 0.01f) << "a 3 degree spread";
  }
}

TEST(Replica, ABodyCopysShotGoesWhereItsOwnerLookedNotWhereTheFiguresMuzzlePoints) {
  TestWorld world{{.registry = playerTypes()}};
  world.build(R"(
Wall: {position: [0, 1.6, 12], components: {BoxCollider: {size: [20, 4, 1]}}}
Body:
  components: {NetworkView: {}, PlayerNetworkController: {lookTarget: Eye/LookTarget}}
  children:
    Eye: {position: [0, 1.6, 0], children: {LookTarget: {position: [0, 0, 4]}}}
    Carried:
      position: [0.3, 1.3, 0.4]
      rotation: [0, 60, 0]
      components: {AudioSource: {}, WeaponSync: {firstPersonWeapon: weapons/Rifle, firePoint: Muzzle}}
      children: {Muzzle: {position: [0, 0, 0.5]}}
)");
  world.runFrames(1);
  world.get<WeaponSync>("Body/Carried").syncMachineGun(0);
  const auto bullets = findAll<Bullet>();
  ASSERT_EQ(bullets.size(), 1);
  const SceneObject& shot = bullets[0]->object();
  // The eye looks along z at a height of 1.6, and the wall's near face is at 12 - 0.5 = 11.5, so
  // that is the point the owner sees. The bullet starts beside the eye, so its direction is
  // compared with the line from its own position to that point, not with straight ahead.
  const Vec3 toAimPoint = normalize(Vec3(0, 1.6f, 11.5f) - shot.position());
  EXPECT_LT(angleBetween(shot.forward(), toAimPoint), 0.5f) << "the figure's muzzle points 60 degrees aside";
}

// Damage is scaled by 1 - distance / radius: 2.5 of 5 m leaves half of 100. At 9 m the formula
// alone would give -80, so the result has to stop at zero beyond the rim.
TEST(Explosion, DamageFallsOffLinearlyToTheRim) {
  EXPECT_FLOAT_EQ(ExplosionDamage::falloff(100, 0, 5), 100);
  EXPECT_FLOAT_EQ(ExplosionDamage::falloff(100, 2.5f, 5), 50);
  EXPECT_FLOAT_EQ(ExplosionDamage::falloff(100, 5, 5), 0);
  EXPECT_FLOAT_EQ(ExplosionDamage::falloff(100, 9, 5), 0);
}

/// The player holds a loadout of knife, grenade and the guns named, and faces two targets with hit boxes 10 m away.
class Weapons : public testing::Test {
 protected:
  explicit Weapons(std::vector<std::string> guns = {"Rifle"}) {
    // Captures guns, a constructor parameter, by reference, so it has to be called before the
    // constructor returns.
    const auto loadout = [&] {
      // Switched off, it keeps this loadout rather than build one from the game data.
      createObject("MatchSettings")->add<ConnectMenu>([&](ConnectMenu& settings) {
        settings.setEnabled(false);
        std::vector<std::string> names{"Knife", "Grenade"};
        names.insert(names.end(), guns.begin(), guns.end());
        for (const std::string& name : names) {
          settings.Loadout->push_back({.Name = name, .Template = Template::find("weapons/" + name)});
        }
      });
    };
    play.emplace(R"(
# A body whose hit boxes add up what reaches them.
Target:
  tag: Remote
  position: [0, 0, 10]
  components: {DamageSum: {}, PlayerNetworkController: {}, CharacterController: {radius: 0.9, height: 3.2, center: [0, 1.6, 0]}}
  children:
    # As along a figure's joints, the head's box lies below the chest's.
    Chest:
      position: [0, 1.65, 0]
      components: {BoxCollider: {size: [1.4, 1.4, 0.4]}, DamageTally: {bonus: 0}}
      children:
        Head: {position: [0, 0.95, 0], components: {BoxCollider: {size: [0.4, 0.4, 0.4]}, DamageTally: {bonus: 30}}}
)",
                 loadout);
    play->world.runFor(1);
  }

  WeaponManager& manager() { return *play->player().inChildren<WeaponManager>(); }
  // Looks the weapon up at each call. A reference kept from an earlier call goes on naming the
  // earlier weapon after a switch.
  WeaponScript& held() { return *manager().SelectedWeapon; }
  DamageSum& target() { return play->world.get<DamageSum>("Target"); }

  // Optional because the world can be built only once the loadout callback exists; the constructor
  // fills it, so the accessors may dereference it in every test.
  std::optional<PlayerWorld> play;
};

TEST_F(Weapons, TheFirstGunIsHeldAndTheOthersHidden) {
  ASSERT_EQ(manager().allWeapons.size(), 3);
  EXPECT_EQ(manager().index, 2);
  EXPECT_EQ(held().weaponName, "Rifle");
  EXPECT_TRUE(held().object().isActive());
  EXPECT_FALSE(manager().allWeapons[0]->object().isActive());
  EXPECT_FALSE(manager().allWeapons[1]->object().isActive());
}

TEST_F(Weapons, FiveRifleBodyHitsAddUp) {
  play->hold(Key::Mouse0);
  // Shots come 0.1 s apart, the first at once, so 0.45 s holds those at 0, 0.1, 0.2, 0.3 and 0.4
  // s: five, with 25 of 30 left.
  play->world.runFor(0.45);
  play->letGo(Key::Mouse0);
  // Gives the last bullet time to cross the 10 m before hits are counted.
  play->world.runFor(0.5);
  EXPECT_EQ(held().machineGun.bulletsLeft, 25);
  EXPECT_EQ(target().hits, 5) << "every bullet struck the chest";
  EXPECT_FLOAT_EQ(target().total, 5 * 22);
}

TEST_F(Weapons, AHeadHitCountsMoreAndOnce) {
  play->world.get<GameResources>("GameData").setCursorLocked(true);
  // Over 10 m, 5.4 degrees lifts the shot by about 0.95 m, which is how far the head's box lies
  // above the chest's centre.
  play->player().find("**/Pitch")->get<FPSMouseLook>()->rotationY = 5.4f;  // up to the head
  // The head's box is only 0.4 m wide, so an aiming error could carry the shot past it.
  held().machineGun.NoAimErrorAngle = 0;
  play->press(Key::Mouse0);
  play->world.runFor(0.5);
  EXPECT_EQ(target().hits, 1);
  // The bullet's 22 plus the head's bonus of 30. A single hit also shows that the chest, the
  // head's parent, does not count the same bullet again.
  EXPECT_FLOAT_EQ(target().total, 22 + 30);
}

TEST_F(Weapons, AnEmptyClipReloadsFromTheReserveAfterAPause) {
  play->hold(Key::Mouse0);
  // The thirtieth shot falls at about 2.9 s. Stopping at 3.05 s catches the clip empty and the one
  // second pause still running; the next second passes its end at about 3.9 s.
  play->world.runFor(3.05);
  EXPECT_EQ(held().machineGun.bulletsLeft, 0) << "thirty shots in three seconds";
  EXPECT_TRUE(held().noBullets);
  play->world.runFor(1);
  EXPECT_TRUE(held().isReload) << "the reload starts a second after the last shot";
  play->letGo(Key::Mouse0);
  play->world.runFor(2.1);
  EXPECT_FALSE(held().isReload);
  EXPECT_EQ(held().machineGun.bulletsLeft, 30);
  // Counts spare rounds, not magazines: 90 are left after 30 went into the clip.
  EXPECT_EQ(held().machineGun.clips, 90);
  play->press(Key::R);
  EXPECT_FALSE(held().isReload) << "R with a full clip does nothing";
}

TEST_F(Weapons, AimingTakesAboutASixthOfASecondAndCentresTheSights) {
  // Read before the key press, since aiming moves this same local position.
  const Vec3 hip = held().object().localPosition();
  play->press(Key::Mouse1);
  play->world.runFor(0.15);
  EXPECT_TRUE(held().aimed);
  const Vec3 sights = held().Aim.aimPosition;
  // The weapon must have covered at least 95 percent of the way from hip to sights. The extra 2 mm
  // keeps the bound above zero if the two places nearly coincide.
  EXPECT_LT(distance(held().object().localPosition(), sights), 0.05f * distance(hip, sights) + 0.002f);
}

TEST_F(Weapons, TheChosenSensitivityScalesTheLookAtTheHipAndDownTheSights) {
  play->world.runFrames(1);
  EXPECT_FLOAT_EQ(lookSensitivity(), 2) << "the default choice";
  preferences().setFloat("sensitivity", 5);
  play->world.runFrames(1);
  EXPECT_FLOAT_EQ(lookSensitivity(), 4) << "twice the default, from the hip";
  play->press(Key::Mouse1);
  play->world.runFrames(2);
  // Aiming halves the rate, from 4 at the hip to 2. That equals the first figure of this test, so
  // the check at the hip is needed to tell the two effects apart.
  EXPECT_FLOAT_EQ(lookSensitivity(), 2) << "twice the default, aimed";
}

TEST_F(Weapons, ShiftRunsFasterAndHoldsTheFire) {
  const SceneObject& body = play->player();
  play->hold(Key::W);
  play->hold(Key::LeftShift);
  // Keeps the start of the run out of the measure. The 4.5 m in the next half second mean 9 m/s,
  // and the whole run of about 7 m ends short of the target.
  play->world.runFor(0.3);
  const float before = body.position().z;
  play->world.runFor(0.5);
  EXPECT_TRUE(body.get<FPScontroller>()->Running);
  EXPECT_NEAR(body.position().z - before, 4.5f, 0.3f) << "half a second of running";
  EXPECT_FALSE(held().canFire);
  play->letGo(Key::LeftShift);
  play->world.runFor(0.1);
  EXPECT_FALSE(body.get<FPScontroller>()->Running);
  EXPECT_TRUE(held().canFire);
}

TEST_F(Weapons, AnExplosionHurtsLessFurtherOff) {
  // Distance counts to the nearest point of a box. Middle begins at x 23, 3 m from the blast, so
  // it takes 120 * (1 - 3 / 6) = 60; measured to its centre, 3.5 m off, it would take 50. Far
  // begins at x 27, a metre past the 6 m radius.
  play->world.build(R"(
Near: {position: [20, 1, 0], components: {DamageSum: {}, BoxCollider: {size: [1, 1, 1]}, DamageTally: {}}}
Middle: {position: [23.5, 1, 0], components: {DamageSum: {}, BoxCollider: {size: [1, 1, 1]}, DamageTally: {}}}
Far: {position: [27.5, 1, 0], components: {DamageSum: {}, BoxCollider: {size: [1, 1, 1]}, DamageTally: {}}}
)");
  instantiate(Template::find("effects/Explosion"), Vec3(20, 1, 0));
  play->world.runFrames(2);
  const auto taken = [&](const char* name) { return play->world.get<DamageSum>(name).total; };
  EXPECT_FLOAT_EQ(taken("Near"), 120) << "the centre lies inside it";
  EXPECT_FLOAT_EQ(taken("Middle"), 60) << "its near side is 3 m off, half the radius";
  EXPECT_FLOAT_EQ(taken("Far"), 0) << "beyond the radius";
}

TEST_F(Weapons, AnOfflineEnemyKilledByABlastPaysItsRewardAndABossPaysForEachBlast) {
  play->world.build(R"(
Driver: {components: {SinglePlayerGameManager: {}}}
Walker: {position: [20, 1, 0], components: {AI: {health: 60, KillReward: 100}, NavAgent: {}, BoxCollider: {size: [1, 2, 1]}}}
Boss: {position: [-20, 1, 0], components: {AI: {health: 500, isBoss: true}, NavAgent: {}, BoxCollider: {size: [1, 2, 1]}}}
)");
  auto& driver = play->world.get<SinglePlayerGameManager>("Driver");
  const int money = driver.upgradePoints();
  // The kill may destroy the walker within the two frames, so it is held by a Ref that can be
  // tested for null; a plain reference could dangle by then.
  const Ref<AI> walker = &play->world.get<AI>("Walker");
  instantiate(Template::find("effects/Explosion"), Vec3(20, 1, 0));
  play->world.runFrames(2);
  EXPECT_TRUE(!walker || walker->health <= 0) << "the walker survived the blast";
  EXPECT_EQ(driver.upgradePoints(), money + 100) << "the kill reward";
  // The boss stands 40 m from the first blast, so the 120 it loses comes from this one alone. It
  // survives, and the payment equals the damage taken, not a kill reward.
  instantiate(Template::find("effects/Explosion"), Vec3(-20, 1, 0));
  play->world.runFrames(2);
  EXPECT_EQ(play->world.get<AI>("Boss").health, 500 - 120) << "one blast, however many of its parts it reaches";
  EXPECT_EQ(driver.upgradePoints(), money + 100 + 120) << "a boss pays for each hit";
}

TEST_F(Weapons, WalkingIntoAnItemOfAHeldGunAddsAMagazineUpToTheLimit) {
  play->world.build(R"(
Rifle: {position: [0, 1, 3], components: {BoxCollider: {size: [1, 2, 1], isTrigger: true}, WeaponItem: {}}}
)");
  WeaponScript& rifle = held();
  // Starts low enough for a whole magazine of 30 to fit under the limit, which makes the expected
  // count 60.
  rifle.machineGun.clips = 30;
  play->hold(Key::W);
  play->world.runFor(0.8);
  play->letGo(Key::W);
  play->world.runFor(0.1);
  EXPECT_EQ(rifle.machineGun.clips, 60);
  EXPECT_FALSE(findObject("Rifle")) << "the item is taken";
  EXPECT_EQ(play->player().get<WeaponPickUp>()->actionsList.at(0), "Picked ammo for | Rifle");
}

TEST_F(Weapons, AGrenadeIsThrownWithGAndExplodes) {
  WeaponScript& grenade = *manager().allWeapons[1];
  const int before = grenade.grenadeLauncher.ammoCount;
  play->press(Key::G);
  play->world.runFor(0.5);
  EXPECT_EQ(grenade.grenadeLauncher.ammoCount, before - 1);
  // Leaves room for the flight, the blast and the change back to the rifle.
  play->world.runFor(3);
  EXPECT_GT(target().total, 0) << "the blast reached the target";
  EXPECT_EQ(held().weaponName, "Rifle") << "the rifle is back in hand";
  EXPECT_TRUE(held().object().isActive());
}

TEST_F(Weapons, KeyTwoSwitchesGunsAndTheKnifeStabsWithF) {
  play->press(Key::Digit2);
  play->world.runFor(0.6);
  EXPECT_EQ(manager().index, 2) << "one gun: key 2 wraps to it";
  // The target's controller has a radius of 0.9 about z 10, so the player now stands 0.5 m from
  // its near side and 1.2 m from the chest's box.
  play->player().setPosition({0, 0.05, 8.6});
  play->world.runFor(0.3);
  play->press(Key::F);
  play->world.runFor(0.6);
  EXPECT_FLOAT_EQ(target().total, 50) << "one knife blow";
  // The knife is in hand just for the stab: 1.2 s after F the rifle is held again without another
  // key.
  play->world.runFor(0.6);
  EXPECT_EQ(held().weaponName, "Rifle");
}

class EveryGun : public Weapons {
 protected:
  EveryGun() : Weapons({"Pistol", "Smg", "Shotgun", "Sniper", "Lmg", "Revolver", "Launcher"}) {}
};

TEST_F(EveryGun, EachFiresAShotThatSpendsItsAmmunition) {
  for (int slot = 2; slot < static_cast<int>(manager().allWeapons.size()); ++slot) {
    manager().TouchSwitchWeapon(slot);
    play->world.runFor(0.6);
    WeaponScript& gun = held();
    ASSERT_EQ(&gun, manager().allWeapons[slot].get());
    // Compared as display text because weapons keep their ammunition in different members, such as
    // machineGun and grenadeLauncher; one check then serves every gun.
    const std::string before = AmmoDisplay::ammoLine(gun);
    play->press(Key::Mouse0);
    play->world.runFor(0.1);
    EXPECT_NE(AmmoDisplay::ammoLine(gun), before) << gun.weaponName << " fired";
    play->world.runFor(1.5);
  }
  // At least seven hits for seven guns. This is a total over the loop, so it does not show which
  // gun gave which hit.
  EXPECT_GT(target().hits, 6) << "the shots struck the target";
}

}  // namespace
}  // namespace kelvard
