#include <gtest/gtest.h>

#include <string>

#include "app/component_types.h"
#include "fixtures/test_world.h"

namespace kelvard {
namespace {

/// The death camera a moment after the fall: its place, and how many degrees its view is off the fallen hips.
struct DeathView {
  Vec3 at;
  float offTheBody = 0;
};

/// A fallen body on open ground, with whatever stands over it.
DeathView cameraAbove(const std::string& cover) {
  TestWorld world{{.registry = gameRegistry()}};
  world.build(R"(
Ground: {position: [0, -0.5, 0], components: {BoxCollider: {size: [40, 1, 40]}}}
Body: {use: Characters/Ragdolls/Soldier1}
)" + cover);
  world.runFrames(3);
  const SceneObject& cam = world.object("Body/Cam");
  const Vec3 hips = world.object("Body").find("**/Hips")->position();
  return {cam.position(), angleBetween(cam.forward(), normalize(hips - cam.position()))};
}

TEST(DeathCamera, ItKeepsItsPlaceInTheOpenComesInUnderWhatStandsBetweenAndWatchesTheBody) {
  const DeathView open = cameraAbove("");
  EXPECT_NEAR(open.at.y, 4, 0.01f);
  EXPECT_NEAR(open.at.z, -3, 0.01f);
  EXPECT_LT(open.offTheBody, 1) << "the body is in the middle of the view";

  struct Case {
    const char* what;
    std::string cover;
    float highest;   // metres: the camera stays below this
    float farthest;  // metres behind the body, along the camera's line
  };
  const Case cases[] = {
      {"a parasol over the body", "Parasol: {position: [0, 2.2, 0], components: {BoxCollider: {size: [3, 0.1, 3]}}}",
       2.1f, -1.3f},
      {"an awning between body and camera",
       "Awning: {position: [0, 3, -2], components: {BoxCollider: {size: [6, 0.2, 2]}}}", 2.9f, -2},
      {"a wall behind the body", "Wall: {position: [0, 3, -1.5], components: {BoxCollider: {size: [10, 6, 0.4]}}}", 4,
       -1.3f},
  };
  for (const Case& each : cases) {
    const DeathView view = cameraAbove(each.cover);
    const Vec3 at = view.at;
    EXPECT_LT(view.offTheBody, 1) << each.what << ": the body is in the middle of the view";
    EXPECT_LT(at.y, each.highest) << each.what;
    EXPECT_GT(at.y, 0.3f) << each.what;
    EXPECT_GT(at.z, each.farthest) << each.what << ": it stays on the body's side";
    EXPECT_LE(at.z, 0.01f) << each.what << ": on the line from the body";
  }
}

}  // namespace
}  // namespace kelvard
