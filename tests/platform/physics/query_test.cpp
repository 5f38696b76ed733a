/*
 * Builds small scenes and asks the physics scene what rays, lines, swept spheres, swept capsules
 * and overlap spheres meet in them. Expected distances follow from the sizes and places written in
 * the scene, and hits are mostly compared by the name of the object they belong to. No frame is
 * run anywhere here, so the queries have to see objects as soon as they are built, moved or
 * changed. The filter test sets its objects in a row along the z axis, so the name returned tells
 * which ones were passed over.
 */
#include "platform/physics/physics_scene.h"

namespace kelvard {
namespace {

using testing::ElementsAre;

// A miss becomes a name as well, so a hit and a miss can be checked by the same comparison,
// without first testing the optional.
std::string nameOf(const std::optional<Hit>& hit) { return hit ? hit->object().name() : "nothing"; }

TEST(Queries, EveryFormIsMetAtItsSurfaceAndSkippedFromInside) {
  Mesh cube;
  // Only the faces at z = -0.5 and z = 0.5 are tiled. The first edge changes sign with the side,
  // so the two squares wind opposite ways.
  for (const float side : {-1.0f, 1.0f}) addTiles(cube, Vec3(-side, -1, side) * 0.5f, kRight * side, kUp, 2);
  for (const std::string form : {"BoxCollider", "SphereCollider", "CapsuleCollider", "mesh", "hull"}) {
    SCOPED_TRACE(form);
    TestWorld world;
    const bool isMesh = form == "mesh" || form == "hull";
    if (!isMesh) world.build("Mesh: {components: {" + form + ": {}}}");
    SceneObject& target = isMesh ? addMeshObject(cube) : world.object("Mesh");
    if (form == "hull") target.get<MeshCollider>()->setConvex(true);
    target.setLocalScale(Vec3(2));
    // The scale of 2 puts the near surface at 10 - 0.5 * 2 = 9, and the half turn brings the
    // form's other end to face the ray.
    target.setPose({0, 0, 10}, fromEuler(0, 180, 0));

    // The direction is three units long, yet the expected distance is 9 and not 3: distances are
    // in world units, not in multiples of the direction.
    const auto ray = physics().raycast({}, kForward * 3.0f);
    ASSERT_TRUE(ray);
    EXPECT_NEAR(ray->distance, 9, 1e-3);
    EXPECT_THAT(ray->normal, IsNear(-kForward, 1e-3));
    EXPECT_FALSE(physics().raycast({}, kForward, 8.9f));
    EXPECT_FALSE(physics().raycast({0, 0, 10}, kForward));
    // A swept form stops when its surface touches, so its radius comes off the ray's distance: 9 -
    // 0.5 = 8.5 here and 9 - 0.25 = 8.75 for the upright capsule.
    EXPECT_NEAR(physics().sphereCast({}, 0.5f, kForward, 20).value().distance, 8.5, 1e-3);
    EXPECT_NEAR(physics().capsuleCast(-kUp, kUp, 0.25f, kForward, 20).value().distance, 8.75, 1e-3);
    EXPECT_EQ(physics().overlapSphere({0, 0, 8}, 1.01f).size(), 1u);
    EXPECT_EQ(physics().overlapSphere({0, 0, 8}, 0.99f).size(), 0u);
  }
}

TEST(Queries, FiltersChooseLayersTriggersAndObjects) {
  TestWorld world;
  world.build(R"(
    Perimeter: {position: [0, 0, 2], layer: IgnoreRaycast, components: {BoxCollider: {isTrigger: true}}}
    Ladder: {position: [0, 0, 4], components: {BoxCollider: {isTrigger: true}}}
    Car: {children: {Door: {position: [0, 0, 6], components: {BoxCollider: {}}}}}
    Wall: {position: [0, 0, 8], components: {BoxCollider: {}}})");
  EXPECT_EQ(nameOf(physics().raycast({}, kForward, 20, {kAllLayers})), "Perimeter");
  EXPECT_EQ(nameOf(physics().raycast({}, kForward)), "Ladder");
  EXPECT_EQ(nameOf(physics().linecast({}, {0, 0, 9}, {.triggers = false})), "Door");
  // Ignoring Car also passes over its child Door, so the next solid thing is Wall.
  EXPECT_EQ(nameOf(physics().raycast({}, kForward, 20, {.triggers = false, .ignore = &world.object("Car")})), "Wall");
  // Seen from z = 9 the wall is nearer, but the search is kept to what lies within Car.
  EXPECT_EQ(nameOf(physics().raycast({0, 0, 9}, -kForward, 20, {.within = &world.object("Car")})), "Door");
  EXPECT_EQ(nameOf(physics().raycast({}, {})), "nothing");

  std::vector<std::string> names;
  // The sweep starts inside Ladder, which spans z = 3.5 to 4.5, and still lists it first; the
  // others follow from near to far.
  for (const Hit& hit : physics().sphereCastAll({0, 0, 4}, 0.2f, kForward, 10)) names.push_back(nameOf(hit));
  EXPECT_THAT(names, ElementsAre("Ladder", "Door", "Wall"));

  // The first that a test takes is the first of all hits that it takes, the nearer ones it refuses passed over.
  const auto solid = [](const Hit& hit) { return !hit.collider->isTrigger(); };
  const auto outside = [&](const Hit& hit) { return !hit.object().isInside(world.object("Car")) && solid(hit); };
  const auto any = [](const Hit&) { return true; };
  const auto none = [](const Hit&) { return false; };
  for (const auto& [accepts, first] : {std::pair<std::function<bool(const Hit&)>, std::string>{solid, "Door"},
                                       {outside, "Wall"},
                                       {any, "Ladder"},
                                       {none, "nothing"}}) {
    EXPECT_EQ(nameOf(physics().raycastFirst({}, kForward, 20, accepts)), first);
    const std::vector<Hit> all = physics().raycastAll({}, kForward, 20);
    const auto taken = std::ranges::find_if(all, accepts);
    EXPECT_EQ(taken == all.end() ? "nothing" : nameOf(*taken), first);
  }
  // Door's near face is at 5.5, just out of reach, and the one hit within 5.4 is a trigger that
  // the test refuses.
  EXPECT_EQ(nameOf(physics().raycastFirst({}, kForward, 5.4f, solid)), "nothing");
}

TEST(Queries, SeeEveryChangeAtOnce) {
  TestWorld world;
  world.build("Figure: {children: {Head: {position: [0, 0, 5], components: {SphereCollider: {}}}}}");
  SphereCollider& head = world.get<SphereCollider>("Figure/Head");
  // Moving the parent must carry the child's collider along, for short steps and long ones. The
  // last step leaves the figure at x = -40, where the checks below look for it.
  for (const float x : {0.0f, 3.0f, 3.1f, -40.0f}) {
    world.object("Figure").setPosition({x, 0, 0});
    EXPECT_EQ(nameOf(physics().raycast({x, 0, 0}, kForward)), "Head") << x;
  }
  head.setRadius(2);
  EXPECT_NEAR(physics().raycast({-40, 0, 0}, kForward).value().distance, 3, 1e-3);
  head.setEnabled(false);
  EXPECT_FALSE(physics().raycast({-40, 0, 0}, kForward));
}

TEST(Queries, ASphereThatStartsInTheFloorStillFindsTheCeilingOfTheSameMesh) {
  TestWorld world;
  Mesh room;
  addTiles(room, {-5, 0, -5}, kForward * 10.0f, kRight * 10.0f, 5);
  addTiles(room, {-5, 1.6f, -5}, kRight * 10.0f, kForward * 10.0f, 5);
  addMeshObject(room);
  // The sphere overlaps the floor at the start, and that touch must not hide the ceiling: 1.6 -
  // 0.4 = 1.2.
  EXPECT_NEAR(physics().sphereCast({}, 0.4f, kUp, 2).value().distance, 1.2, 1e-3);
}

}  // namespace
}  // namespace kelvard
