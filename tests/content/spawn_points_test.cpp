#include <gtest/gtest.h>

#include "app/component_types.h"
#include "fixtures/test_world.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/scene/scenes.h"

namespace kelvard {
namespace {

constexpr float kEyeHeight = 1.6f;    // metres above the feet
constexpr float kBodyRadius = 0.35f;  // a little thinner than a player, so that a spawn by a wall still counts

struct SpawnPoint {
  std::string name;  // as "Team1/A"
  Vec3 position;
};

/// Each map is loaded as a player gets it, with its baked navigation mesh.
class MapSpawns : public testing::TestWithParam<const char*> {
 protected:
  MapSpawns() {
    scenes().load(GetParam());
    world.runFrames(1);
  }

  std::vector<SpawnPoint> pointsOf(const std::string& group) const {
    std::vector<SpawnPoint> points;
    for (const auto& child : world.object("Spawns/" + group).children()) {
      points.push_back({group + "/" + child->name(), child->position()});
    }
    return points;
  }

  std::vector<SpawnPoint> allPoints() const {
    std::vector<SpawnPoint> points;
    for (const char* group : {"Team1", "Team2", "Free"}) std::ranges::copy(pointsOf(group), std::back_inserter(points));
    return points;
  }

  static bool sees(const SpawnPoint& from, const SpawnPoint& to) {
    const Vec3 up(0, kEyeHeight, 0);
    return !physics().linecast(from.position + up, to.position + up, {.triggers = false});
  }

  TestWorld world{{.registry = gameRegistry()}};
};

TEST_P(MapSpawns, EveryModeHasSpawnPointsThatStandFreeOnTheNavigationMesh) {
  ASSERT_TRUE(navigation().hasMesh());
  for (const char* group : {"Team1", "Team2", "Free"}) EXPECT_GE(pointsOf(group).size(), 4u) << group;
  for (const SpawnPoint& point : allPoints()) {
    const auto ground = physics().raycast(point.position + Vec3(0, 1, 0), {0, -1, 0}, 3, {.triggers = false});
    ASSERT_TRUE(ground) << point.name << " stands over nothing";
    EXPECT_NEAR(ground->point.y, point.position.y, 0.15f) << point.name << " does not stand on the ground";

    const Vec3 feet = point.position + Vec3(0, kBodyRadius + 0.1f, 0),
               head = point.position + Vec3(0, 1.8f - kBodyRadius, 0);
    const auto inside = physics().overlapCapsule(feet, head, kBodyRadius, {.triggers = false});
    EXPECT_TRUE(inside.empty()) << point.name << " is inside " << inside.front()->object().name();

    const auto onMesh = navigation().nearestPoint(point.position, 1);
    ASSERT_TRUE(onMesh) << point.name << " is off the navigation mesh";
    EXPECT_LT(glm::distance(*onMesh, point.position), 0.5f)
        << point.name << " is " << glm::distance(*onMesh, point.position) << " m from the mesh";
  }
}

TEST_P(MapSpawns, FromEverySpawnPointEveryOtherCanBeWalkedTo) {
  const std::vector<SpawnPoint> points = allPoints();
  for (const SpawnPoint& to : points) {
    // Reaching is symmetric on a mesh without one-way drops, so paths from the first point to all others and back
    // from each to the first cover every pair.
    EXPECT_TRUE(navigation().findPath(points.front().position, to.position).complete)
        << points.front().name << " to " << to.name;
    EXPECT_TRUE(navigation().findPath(to.position, points.front().position).complete)
        << to.name << " to " << points.front().name;
  }
}

TEST_P(MapSpawns, NoSpawnPointSeesOneOfTheOtherSide) {
  for (const SpawnPoint& first : pointsOf("Team1")) {
    for (const SpawnPoint& second : pointsOf("Team2"))
      EXPECT_FALSE(sees(first, second)) << first.name << " sees " << second.name;
  }
  const std::vector<SpawnPoint> free = pointsOf("Free");
  for (size_t i = 0; i < free.size(); ++i) {
    for (size_t j = i + 1; j < free.size(); ++j)
      EXPECT_FALSE(sees(free[i], free[j])) << free[i].name << " sees " << free[j].name;
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, MapSpawns, testing::Values("Empire"));

}  // namespace
}  // namespace kelvard
