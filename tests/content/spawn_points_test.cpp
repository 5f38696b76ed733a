#include <gtest/gtest.h>

#include "app/component_types.h"
#include "fixtures/test_world.h"
#include "platform/input/input.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/colliders.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/objects.h"
#include "platform/scene/scenes.h"
#include "player/control/ladders.h"
#include "vehicles/network/vehicle_spawn.h"

namespace kelvard {
namespace {

constexpr float kEyeHeight = 1.6f;    // metres above the feet
constexpr float kBodyRadius = 0.35f;  // a little thinner than a player, so that a spawn by a wall still counts

struct SpawnPoint {
  std::string name;  // as "Spawns/Team1/A"
  Vec3 position;
};

/// Each map is loaded as a player gets it, with its baked navigation mesh.
class MapSpawns : public testing::TestWithParam<const char*> {
 protected:
  MapSpawns() {
    scenes().load(GetParam());
    world.runFrames(1);
  }

  /// Whether the map has an object at that path from the top of the scene; each map has only the parts it needs.
  static bool has(std::string_view path) {
    const size_t slash = path.find('/');
    return std::ranges::any_of(rootObjects(), [&](const Ref<SceneObject>& root) {
      return root->name() == path.substr(0, slash) && (slash == path.npos || root->find(path.substr(slash + 1)));
    });
  }

  /// The children of that object.
  std::vector<SpawnPoint> pointsOf(const std::string& group) const {
    std::vector<SpawnPoint> points;
    for (const auto& child : world.object(group).children())
      points.push_back({group + "/" + child->name(), child->position()});
    return points;
  }

  /// Of every mode, the enemies' and the hidden objects', the campaign's start, and the zones' for players and for
  /// enemies.
  std::vector<SpawnPoint> allPoints() const {
    std::vector<SpawnPoint> points;
    for (const std::string& group : kGroups) std::ranges::copy(pointsOf(group), std::back_inserter(points));
    // A room map drops its enemies and objects to find; an offline one may name its own places for both.
    for (const char* group : {"Drops/Bots", "Drops/Objects", "EnemyPlaces", "Hidden"}) {
      if (has(group)) std::ranges::copy(pointsOf(group), std::back_inserter(points));
    }
    if (!has("Zones")) return points;
    for (const auto& zone : world.object("Zones").children()) {
      // The campaign's start is a point of its own.
      if (zone->name() == "Start") points.push_back({"Zones/Start", zone->position()});
      for (const char* inZone : {"Spawns", "Bots", "ShopPlaces"}) {
        if (zone->find(inZone))
          std::ranges::copy(pointsOf("Zones/" + zone->name() + "/" + inZone), std::back_inserter(points));
      }
    }
    return points;
  }

  static inline const std::string kGroups[] = {"Spawns/Team1", "Spawns/Team2", "Spawns/Free"};

  static bool sees(const SpawnPoint& from, const SpawnPoint& to) {
    const Vec3 up(0, kEyeHeight, 0);
    return !physics().linecast(from.position + up, to.position + up, {.triggers = false});
  }

  TestWorld world{{.registry = gameRegistry()}};
};

TEST_P(MapSpawns, EveryModeHasSpawnPointsThatStandFreeOnTheNavigationMesh) {
  ASSERT_TRUE(navigation().hasMesh());
  for (const std::string& group : kGroups) EXPECT_GE(pointsOf(group).size(), 4u) << group;
  for (const SpawnPoint& point : allPoints()) {
    const auto ground = physics().raycast(point.position + Vec3(0, 1, 0), {0, -1, 0}, 3, {.triggers = false});
    ASSERT_TRUE(ground) << point.name << " stands over nothing";
    EXPECT_NEAR(ground->point.y, point.position.y, 0.15f) << point.name << " does not stand on the ground";

    const Vec3 feet = point.position + Vec3(0, kBodyRadius + 0.1f, 0),
               head = point.position + Vec3(0, 1.8f - kBodyRadius, 0);
    const auto inside = physics().overlapCapsule(feet, head, kBodyRadius, {.triggers = false});
    EXPECT_TRUE(inside.empty()) << point.name << " is inside " << inside.front()->object().name();

    EXPECT_TRUE(world.get<BoxCollider>("Perimeter/PERIMETER").bounds().contains(point.position + Vec3(0, 1, 0)))
        << point.name << " is outside the battle's bounds";

    const auto onMesh = navigation().nearestPoint(point.position, 1);
    ASSERT_TRUE(onMesh) << point.name << " is off the navigation mesh";
    EXPECT_LT(glm::distance(*onMesh, point.position), 0.5f)
        << point.name << " is " << glm::distance(*onMesh, point.position) << " m from the mesh";
  }
}

TEST_P(MapSpawns, FromEverySpawnPointEveryOtherCanBeWalkedTo) {
  std::vector<SpawnPoint> points = allPoints();
  // A buy station is a crate that the mesh goes round: its nearest point on the mesh stands in for it.
  if (has("Shops")) {
    for (const SpawnPoint& shop : pointsOf("Shops")) {
      const auto nearby = navigation().nearestPoint(shop.position, 2);
      ASSERT_TRUE(nearby) << shop.name << " is off the navigation mesh";
      EXPECT_LT(glm::distance(*nearby, shop.position), 1.6f) << shop.name << " cannot be walked up to";
      points.push_back({shop.name, *nearby});
    }
  }
  for (const SpawnPoint& to : points) {
    // Reaching is symmetric on a mesh without one-way drops, so paths from the first point to all others and back
    // from each to the first cover every pair.
    EXPECT_TRUE(navigation().findPath(points.front().position, to.position).complete)
        << points.front().name << " to " << to.name;
    EXPECT_TRUE(navigation().findPath(to.position, points.front().position).complete)
        << to.name << " to " << points.front().name;
  }
}

TEST_P(MapSpawns, EveryVehicleSpotHasRoomForAJeepOnTheGround) {
  for (const Ref<VehicleSpawn>& spot : findAll<VehicleSpawn>()) {
    const SceneObject& place = spot->object();
    const auto ground = physics().raycast(place.position() + Vec3(0, 1, 0), {0, -1, 0}, 3, {.triggers = false});
    ASSERT_TRUE(ground) << place.name() << " stands over nothing";
    // A jeep's body, 2 m wide and 4 long, lifted off its wheels; a vehicle that stands there already moves aside.
    const Vec3 middle = ground->point + Vec3(0, 1.1f, 0), along = place.forward() * 1.2f;
    for (const Ref<Collider>& inside :
         physics().overlapCapsule(middle - along, middle + along, 0.85f, {.triggers = false})) {
      EXPECT_TRUE(inside->object().inParents<RigidBody>())
          << place.name() << " has " << inside->object().name() << " in the way";
    }
  }
}

TEST_P(MapSpawns, NoSpawnPointSeesOneOfTheOtherSide) {
  for (const SpawnPoint& first : pointsOf("Spawns/Team1")) {
    for (const SpawnPoint& second : pointsOf("Spawns/Team2"))
      EXPECT_FALSE(sees(first, second)) << first.name << " sees " << second.name;
  }
  const std::vector<SpawnPoint> free = pointsOf("Spawns/Free");
  for (size_t i = 0; i < free.size(); ++i) {
    for (size_t j = i + 1; j < free.size(); ++j)
      EXPECT_FALSE(sees(free[i], free[j])) << free[i].name << " sees " << free[j].name;
  }
}

TEST_P(MapSpawns, EveryLadderStandsOnTheGroundAgainstAWallAndLeadsOntoAFloor) {
  if (!has("Ladders")) GTEST_SKIP() << "the map has no ladders";
  const auto ladders = world.object("Ladders").children();
  EXPECT_FALSE(ladders.empty());
  const QueryFilter solids{.triggers = false};
  for (const auto& ladder : ladders) {
    const Vec3 foot = ladder->find("Bottom")->position(), top = ladder->find("Top")->position();
    const auto ground = physics().raycast(foot + Vec3(0, 0.5f, 0), {0, -1, 0}, 1, solids);
    EXPECT_TRUE(ground && ground->distance > 0.3f) << ladder->name() << " has no ground at its foot";
    const auto wall = physics().raycast(foot + Vec3(0, 1.5f, 0), ladder->forward(), 1, solids);
    EXPECT_TRUE(wall) << ladder->name() << " has nothing to climb in front of it";
    const auto floor = physics().raycast(top + Vec3(0, 0.5f, 0), {0, -1, 0}, 1, solids);
    EXPECT_TRUE(floor && floor->distance < 0.8f) << ladder->name() << " leads onto nothing";
  }
}

TEST_P(MapSpawns, APlayerWalkingIntoEachLadderClimbsOntoTheRoof) {
  if (!has("Ladders")) GTEST_SKIP() << "the map has no ladders";
  world.build("GameData: {components: {GameResources: {}}}");
  for (const auto& ladder : world.object("Ladders").children()) {
    const Vec3 foot = ladder->find("Bottom")->position();
    const Ref<SceneObject> player =
        instantiate(Template::find("player/Player"), foot + Vec3(0, 0.05f, 0), ladder->rotation());
    world.runFor(0.3);
    input().post(KeyEvent{Key::W, true});
    world.runFor(0.5);
    EXPECT_TRUE(player->get<LadderPlayer>()->latchedToLadder) << ladder->name() << " does not take hold";
    const auto& climber = *player->get<LadderPlayer>();
    for (int frame = 0; frame < 240 && (climber.latchedToLadder || player->position().y < 4); ++frame)
      world.runFrames(1);
    world.runFor(0.3);
    input().post(KeyEvent{Key::W, false});
    world.runFor(0.5);
    const float roof = ladder->find("Top")->position().y - 0.2f;
    EXPECT_NEAR(player->position().y, roof, 0.3f) << "from " << ladder->name();
    EXPECT_FALSE(player->get<LadderPlayer>()->latchedToLadder) << ladder->name() << " does not let go";
    destroyNow(player);
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, MapSpawns,
                         testing::Values("Empire", "Harbor", "Outpost", "SpEmpire", "SpHarbor", "SpOutpost"));

}  // namespace
}  // namespace kelvard
