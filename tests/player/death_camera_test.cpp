#include <gtest/gtest.h>

#include <string>

#include "app/component_types.h"
#include "fixtures/test_world.h"

namespace kelvard {
namespace {

/// A fallen body on open ground, with whatever stands over it; the death camera's place a moment after the fall.
Vec3 cameraAbove(const std::string& cover) {
  TestWorld world{{.registry = gameRegistry()}};
  world.build(R"(
Ground: {position: [0, -0.5, 0], components: {BoxCollider: {size: [40, 1, 40]}}}
Body: {use: Characters/Ragdolls/Soldier1}
)" + cover);
  world.runFrames(3);
  return world.object("Body/Cam").position();
}

TEST(DeathCamera, ItKeepsItsPlaceInTheOpenAndComesInUnderWhatStandsBetween) {
  const Vec3 open = cameraAbove("");
  EXPECT_NEAR(open.y, 4, 0.01f);
  EXPECT_NEAR(open.z, -3, 0.01f);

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
    const Vec3 at = cameraAbove(each.cover);
    EXPECT_LT(at.y, each.highest) << each.what;
    EXPECT_GT(at.y, 0.3f) << each.what;
    EXPECT_GT(at.z, each.farthest) << each.what << ": it stays on the body's side";
    EXPECT_LE(at.z, 0.01f) << each.what << ": on the line from the body";
  }
}

}  // namespace
}  // namespace kelvard
