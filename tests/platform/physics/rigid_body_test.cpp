/*
 * Runs scenes with rigid bodies for a set time and checks where they end up and which touches they
 * reported. The scenes are YAML text, and forces or moves are applied between runs. Tests of the
 * Bodies fixture share its world and read touches from TouchLog components, while the ragdoll
 * tests make worlds of their own, so that two falls can be compared. Expected numbers come from
 * plain mechanics, with tolerances for the solver, except where a body must not move at all or
 * must repeat itself exactly.
 */
#include "platform/physics/joints.h"
#include "platform/physics/physics_scene.h"

namespace kelvard {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;
using testing::UnorderedElementsAreArray;

class Bodies : public testing::Test {
 protected:
  RigidBody& body(std::string_view path) { return world.get<RigidBody>(path); }
  // This is a reference to the live log, so lines added by later frames show up in it too.
  const std::vector<std::string>& log(std::string_view path) { return world.get<TouchLog>(path).lines; }

  TestWorld world{{registryOf<TouchLog>()}};
};

TEST_F(Bodies, ACrateFallsThroughATriggerLandsSleepsAndFallsOnWhenTheFloorGoes) {
  // The crate's only collider sits on its child Lid, so this also checks that touches of a child's
  // collider reach the log beside the body.
  world.build(kFloor + R"(
Zone: {position: [0, 3, 0], components: {BoxCollider: {isTrigger: true, size: [4, 1, 4]}, TouchLog: {}}}
Mist: {position: [0, 1, 0], components: {BoxCollider: {isTrigger: true, size: [4, 0.2, 4]}}}
Crate: {position: [0, 5.5, 0], components: {RigidBody: {}, TouchLog: {}}, children: {Lid: {components: {BoxCollider: {}}}}})");
  world.runFor(5);
  EXPECT_THAT(world.object("Crate").position(), IsNear(Vec3(0, 0.5f, 0), 0.06));
  EXPECT_TRUE(body("Crate").isSleeping());
  // The mist answers nothing, and the crate hears of it through its body all the same.
  EXPECT_THAT(log("Crate"), ElementsAre("enter Zone", "exit Zone", "enter Mist", "hit Floor"));
  // The zone names the object that holds the collider, Lid, and not the body above it.
  EXPECT_THAT(log("Zone"), ElementsAre("enter Lid", "exit Lid"));
  const Collision& landing = world.get<TouchLog>("Crate").lastImpact;
  // A fall of 5 m, from 5.5 to 0.5, ends at sqrt(2 * 9.81 * 5) = 9.9 m/s. The velocity points up
  // because it is the floor's as seen from the crate.
  EXPECT_THAT(landing.relativeVelocity, IsNear(kUp * 9.9f, 0.4));
  EXPECT_THAT(landing.contacts.at(0).normal, IsNear(kUp, 0.01));

  // The crate is asleep by now, so losing its support has to wake it. One second of free fall is
  // about 4.9 m, well past the limit of -3.
  destroy(world.object("Floor"));
  world.runFor(1);
  EXPECT_LT(world.object("Crate").position().y, -3);
}

TEST_F(Bodies, AMovingTriggerSetsOffWhatItSweepsThroughAndWhatStandsStillSetsOffNothing) {
  world.build(R"(
Post: {components: {BoxCollider: {}, TouchLog: {}}}
Zone: {components: {BoxCollider: {isTrigger: true, size: [2, 2, 2]}, TouchLog: {}}}
Cart: {position: [4, 0, 0], components: {BoxCollider: {}, RigidBody: {isKinematic: true}}}
Blade: {position: [-6, 0, 0], components: {BoxCollider: {isTrigger: true}, RigidBody: {isKinematic: true}, TouchLog: {}}}
Wand: {position: [6, 0, 0], components: {BoxCollider: {isTrigger: true}, RigidBody: {isKinematic: true}}})");
  // Blade goes from x = -6 to 6 in steps of 0.1 while Wand goes the opposite way, so they pass
  // through each other at the middle and both cross Zone and Post.
  for (int frame = 0; frame <= 120; ++frame) {
    const float x = -6 + 0.1f * static_cast<float>(frame);
    world.object("Blade").setPosition({x, 0, 0});
    world.object("Wand").setPosition({-x, 0, 0});
    world.runFrames(1);
  }
  const auto both = [](const char* name) {
    return std::vector{"enter " + std::string(name), "exit " + std::string(name)};
  };
  std::vector<std::string> sweptThrough;
  for (const char* name : {"Zone", "Post", "Wand", "Cart"})
    std::ranges::copy(both(name), std::back_inserter(sweptThrough));
  // The order is left open because Blade is inside several things at once around the middle.
  EXPECT_THAT(log("Blade"), UnorderedElementsAreArray(sweptThrough)) << "scenery, triggers and movers alike";
  EXPECT_THAT(log("Zone"), UnorderedElementsAre("enter Blade", "exit Blade", "enter Wand", "exit Wand"))
      << "the post in the zone stands still";
  EXPECT_THAT(log("Post"), UnorderedElementsAre("enter Blade", "exit Blade", "enter Wand", "exit Wand"));
}

/// A turned trigger's bounds reach far past its corners: only what is inside the box itself sets it off.
TEST_F(Bodies, ABodySetsOffATurnedTriggerOnlyWhileInsideItsBox) {
  world.build(R"(
Zone: {position: [1, 0, 2], rotation: [0, 45, 0], components: {
  BoxCollider: {isTrigger: true, size: [4, 4, 4], center: [1, 0, 0]}, TouchLog: {}}}
Cart: {components: {BoxCollider: {size: [0.2, 0.2, 0.2]}, RigidBody: {isKinematic: true}}})");
  const SceneObject& zone = world.object("Zone");
  // The collider's centre is one unit off the object's origin and turns with it, so the middle has
  // to go through the object's transform.
  const Vec3 middle = zone.pointToWorld({1, 0, 0});
  const auto depthInside = [&](Vec3 point) {
    const Vec3 local = glm::abs(zone.pointToLocal(point) - Vec3(1, 0, 0));
    // The box reaches 2 from its centre along each axis. The result is positive inside, zero on a
    // face and negative outside: a point 1.5 along x gives 0.5.
    return 2 - std::max({local.x, local.y, local.z});
  };
  // Through the middle, and past a corner of the box, where the bounds hold the cart but the box does not.
  for (const float across : {0.0f, 2.6f}) {
    // With across at 2.6 the cart only cuts a corner, which reaches 2 * sqrt(2) = 2.83 from the
    // middle. Its centre gets at most 2 - 2.6 / sqrt(2) = 0.16 deep, so those few frames are not
    // judged one by one, but the log at the end must still show the visit.
    for (int frame = 0; frame <= 240; ++frame) {
      const Vec3 place = middle + Vec3(-6 + 0.05f * static_cast<float>(frame), 0, across);
      world.object("Cart").setPosition(place);
      world.runFrames(1);
      const std::vector<std::string>& lines = log("Zone");
      const bool setOff = !lines.empty() && lines.back() == "enter Cart";
      // Frames close to a face are left out, since the cart has a size of its own: its half width
      // of 0.1 reaches 0.14 along the axes of a box turned by 45 degrees.
      if (std::abs(depthInside(place)) > 0.3f) {
        EXPECT_EQ(setOff, depthInside(place) > 0) << "with the cart at " << place.x << ", " << place.z;
      }
    }
  }
  EXPECT_THAT(log("Zone"), ElementsAre("enter Cart", "exit Cart", "enter Cart", "exit Cart"));
}

TEST_F(Bodies, AShellAt250MetresASecondHitsAThinWall) {
  Mesh wall;
  addTiles(wall, {-5, -5, 33}, kUp * 10.0f, kRight * 10.0f, 1);
  addMeshObject(wall);
  world.build("Shell: {components: {SphereCollider: {radius: 0.05}, RigidBody: {useGravity: false}, TouchLog: {}}}");
  // At this speed the shell covers 2.5 m in a hundredth of a second, and the wall is a single
  // sheet without thickness, so checking for overlap at the end of a step would miss it.
  body("Shell").addForce(kForward * 250.0f, ForceMode::VelocityChange);
  world.runFor(1);
  EXPECT_EQ(log("Shell").at(0), "hit Mesh");
  // The shell must rest against the wall, its centre one radius in front: 33 - 0.05 = 32.95.
  EXPECT_THAT(world.object("Shell").position(), IsNear(Vec3(0, 0, 32.95f), 0.1));
}

TEST_F(Bodies, TheLayerMatrixAndIgnoredPairsLetThingsThrough) {
  world.build(R"(
    Player: {layer: Player, components: {BoxCollider: {size: [20, 1, 20]}}}
    Solid: {position: [0, 2, 0], components: {BoxCollider: {}, RigidBody: {}}}
    Debris: {position: [3, 2, 0], layer: Debris, components: {BoxCollider: {}, RigidBody: {}}}
    Grenade: {position: [6, 2, 0], components: {BoxCollider: {}, RigidBody: {}}})");
  // Debris falls through because of its layer, Grenade because of this one pair of colliders. It
  // is set before the first frame, so that the two never touch.
  physics().ignoreCollision(world.get<BoxCollider>("Grenade"), world.get<BoxCollider>("Player"));
  world.runFor(2);
  // The slab's top is at 0.5 and the box is half a unit from centre to base, which makes 1.
  EXPECT_NEAR(world.object("Solid").position().y, 1, 0.05);
  EXPECT_LT(world.object("Debris").position().y, -5);
  EXPECT_LT(world.object("Grenade").position().y, -5);
}

TEST_F(Bodies, MoveEvenlyFromFrameToFrameAndCanBeTeleportedAndFrozen) {
  world.build("Ball: {components: {SphereCollider: {}, RigidBody: {mass: 2, useGravity: false}}}");
  SceneObject& ball = world.object("Ball");
  // An impulse of 12 on a mass of 2 gives 6 m/s, which is 0.1 m in a frame of a sixtieth of a
  // second. The loop below expects that same step in all twelve frames.
  body("Ball").addForce(kRight * 12.0f, ForceMode::Impulse);
  world.runFrames(3);
  for (int frame = 0; frame < 12; ++frame) {
    const float before = ball.position().x;
    world.runFrames(1);
    EXPECT_NEAR(ball.position().x - before, 0.1, 1e-3);
  }
  // Setting the position keeps the velocity, so a second later the ball is 6 m to the right of its
  // new place.
  ball.setPosition({0, 50, 0});
  world.runFor(1);
  EXPECT_THAT(ball.position(), IsNear(Vec3(6, 50, 0), 0.15));

  body("Ball").setFrozen(true);
  const Vec3 held = ball.position();
  // A velocity given while frozen moves nothing yet. It takes the place of the old one and shows
  // after the thaw, when the ball rises 1 m in a second.
  body("Ball").setVelocity(kUp);
  world.runFor(1);
  EXPECT_EQ(ball.position(), held);
  body("Ball").setFrozen(false);
  world.runFor(1);
  EXPECT_THAT(ball.position(), IsNear(held + kUp, 0.05));
}

TEST_F(Bodies, AnExplosionFadesWithDistanceAndLifts) {
  world.build(R"(
    Near: {position: [3, 0, 0], components: {BoxCollider: {}, RigidBody: {}}}
    Far: {position: [6, 0, 0], components: {BoxCollider: {}, RigidBody: {}}})");
  for (const char* name : {"Near", "Far"}) body(name).addExplosionForce(10, {}, 5, 4, ForceMode::Impulse);
  // The speed of 5 is half the impulse, which matches a linear fade over 5 m measured to the box's
  // near face at 2.5. The direction (0.6, 0.8) is that from a point 4 m below the centre.
  EXPECT_THAT(body("Near").velocity(), IsNear(Vec3(3, 4, 0), 1e-3));
  // The near face is at 5.5, outside the radius of 5, so the velocity must be exactly zero.
  EXPECT_EQ(body("Far").velocity(), Vec3());
}

TEST_F(Bodies, ATurretTurnsToItsLimitsOnAMovingOrFrozenHull) {
  world.build(kFloor + R"(
Tank:
  position: [0, 0.5, 0]
  components: {BoxCollider: {size: [3, 1, 5]}, RigidBody: {mass: 5000}}
  children:
    Turret:
      position: [0, 0.8, 0]
      components:
        BoxCollider: {}
        RigidBody: {mass: 300}
        HingeJoint: {connectedBody: .., axis: [0, 1, 0], useLimits: true, minAngle: -20, maxAngle: 70})");
  // Three seconds at 2 rad/s² would turn a free turret by 9 radians, so it is sure to press
  // against the limit. The second round starts from 70 degrees and goes all the way back to -20.
  for (const auto& [torque, limit] : {std::pair(2.0f, 70), {-2.0f, -20}}) {
    for (int frame = 0; frame < 180; ++frame) {
      body("Tank/Turret").addRelativeTorque(kUp * torque, ForceMode::Acceleration);
      world.runFrames(1);
    }
    // Taking the difference from zero folds an angle read as 340 into -20.
    EXPECT_NEAR(deltaAngle(0, world.object("Tank/Turret").localEulerAngles().y), limit, 2);
    EXPECT_THAT(world.object("Tank/Turret").localPosition(), IsNear(Vec3(0, 0.8f, 0), 0.02));
    // The first round ran on a free hull. From here on the hull is frozen and 20 m further on, and
    // the turret must have come along for the second round's checks to hold.
    body("Tank").setFrozen(true);
    world.object("Tank").translate(kForward * 20.0f);
  }
  // The hinge loses the body it is connected to while the turret lives on; the world has to get
  // through another second in that state.
  destroy(world.get<RigidBody>("Tank"));
  world.runFor(1);
}

std::string limb(char side, float x) {
  // The text carries on the list of the hips' children, so its indentation must match that of Head
  // in corpse(). Braces meant for YAML are doubled because the text goes through fmt::format. Arms
  // sit 2.4 times as far out as thighs: 0.24 for 0.1.
  return fmt::format(R"(
        Thigh{0}: {{position: [{1}, 0, 0], children: {{Shin{0}: {{position: [0, -0.45, 0]}}}}}}
        Arm{0}: {{position: [{2}, 0.5, 0], children: {{Forearm{0}: {{position: [0, -0.3, 0]}}}}}})",
                     side, x, x * 2.4f);
}

std::string limbBones(char side) {
  return fmt::format(R"(
        - {{node: "**/Thigh{0}", radius: 0.1, share: 2, swing: 50}}
        - {{node: "**/Shin{0}", tip: [0, -0.5, 0], bend: [0, 130]}}
        - {{node: "**/Arm{0}", radius: 0.06, swing: 80}}
        - {{node: "**/Forearm{0}", radius: 0.05, tip: [0, -0.35, 0], bend: [-130, 0]}})",
                     side);
}

/// A figure of hips, head and limbs, standing on the floor until it wakes limp.
std::string corpse(float freezeAfter = 0) {
  // The pieces only make sense in this order: limbs complete the children of Hips, and limb bones
  // complete the list that the ragdoll opens. This first piece skips fmt::format and so writes its
  // braces single.
  return kFloor + R"(
Corpse:
  layer: Ragdoll
  children:
    Hips:
      position: [0, 0.97, 0]
      children:
        Head: {position: [0, 0.6, 0]})" +
         limb('L', -0.1f) + limb('R', 0.1f) +
         fmt::format(R"(
  components:
    Ragdoll:
      freezeAfter: {}
      bones:
        - {{node: Hips, radius: 0.17, share: 6}}
        - {{node: "**/Head", radius: 0.12, tip: [0, 0.26, 0]}})",
                     freezeAfter) +
         limbBones('L') + limbBones('R');
}

/// Where the head lies in the end.
Vec3 dropRagdoll() {
  // A fresh world for each fall keeps anything from being carried over from one to the next.
  TestWorld world;
  world.build(corpse());
  world.runFor(7);
  for (const auto& bone : world.object("Corpse").allInChildren<RigidBody>()) {
    EXPECT_TRUE(bone->isSleeping()) << bone->object().name();
    EXPECT_NEAR(bone->object().position().y, 0.25, 0.25) << bone->object().name();
  }
  const SceneObject& shin = world.object("Corpse/**/ShinL");
  // The shin still hangs 0.45 below the thigh's origin, so the joint has not been pulled apart.
  EXPECT_THAT(shin.localPosition(), IsNear(Vec3(0, -0.45f, 0), 0.02));
  EXPECT_GT(signedAngle(kUp, shin.localRotation() * kUp, kRight), -3) << "the knee bends the wrong way";
  return world.object("Corpse/**/Head").position();
}

// The positions are compared exactly, without a tolerance, so any difference in the order or the
// size of the steps between two runs fails the test.
TEST(Ragdoll, ComesToRestInOnePieceAndTheSameWayEveryTime) { EXPECT_EQ(dropRagdoll(), dropRagdoll()); }

/// Once it has fallen, or once its time is up if that comes first, it lies where it is, whatever strikes it.
TEST(Ragdoll, FreezesOnceItLiesStillOrItsTimeIsUp) {
  struct Case {
    float freezeAfter;
    double frozenBy;  // seconds
    bool fallen;
  };
  // In the first case the time of 0.3 s runs out while the head, which starts at 0.97 + 0.6 =
  // 1.57, is still above 1.2. In the second the limit of 20 s is far off, so only lying still can
  // freeze the figure within 3 s.
  for (const auto& [freezeAfter, frozenBy, fallen] : {Case{0.3f, 0.35, false}, Case{20, 3, true}}) {
    SCOPED_TRACE(freezeAfter);
    TestWorld world;
    world.build(corpse(freezeAfter));
    // This stops short of the smaller limit of 0.3 s, so in both cases the bones must still be
    // moving freely.
    world.runFor(0.25);
    const auto bones = world.object("Corpse").allInChildren<RigidBody>();
    EXPECT_TRUE(std::ranges::none_of(bones, &RigidBody::isKinematic)) << "it falls freely at first";
    world.runFor(frozenBy - 0.25);
    EXPECT_EQ(world.object("Corpse/**/Head").position().y < 1.2f, fallen);
    const Vec3 head = world.object("Corpse/**/Head").position();
    for (const auto& bone : bones) {
      EXPECT_TRUE(bone->isKinematic()) << bone->object().name();
      // A push of 100 m/s would throw a free bone far away; after it the head may not have moved
      // at all.
      bone->addForce(kUp * 100.0f, ForceMode::VelocityChange);
    }
    world.runFor(1);
    EXPECT_EQ(world.object("Corpse/**/Head").position(), head);
  }
}

}  // namespace
}  // namespace kelvard
