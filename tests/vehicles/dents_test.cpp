/*
 * Crashes a jeep into a wall, measures how far the vertices of its body moved, then has it
 * repaired and measures again. Both measurements compare the mesh in use with the one the body had
 * before the crash.
 */
#include "platform/render/mesh_renderer.h"
#include "vehicle_world.h"

namespace kelvard {
namespace {

/// The farthest that any vertex of the body has moved from where it was made.
float deepestDent(const MeshRenderer& body, const Mesh& made) {
  float deepest = 0;
  const Mesh& now = *body.mesh();
  // Vertices are matched by index, so the dented mesh must keep their order. The shorter of the
  // two lists sets the end.
  for (size_t i = 0; i < made.vertices.size() && i < now.vertices.size(); ++i) {
    deepest = std::max(deepest, length(now.vertices[i].position - made.vertices[i].position));
  }
  return deepest;
}

constexpr const char* kWallAhead =
    "Wall: {position: [0, 1, 30], tag: Concrete, components: {BoxCollider: {size: [20, 2, 1]}}}";

TEST(JeepDents, ACrashIntoAWallDentsTheBodyWithinItsLimitAndARepairSmoothsItOut) {
  VehicleWorld jeep("vehicles/Jeep", fmt::format("{}\n{}", VehicleWorld::kFlat, kWallAhead));
  const MeshRenderer& body = *jeep.car().find("**/Body")->get<MeshRenderer>();
  // Taken before the crash as the yardstick. The car must dent a mesh of its own: if it bent this
  // one, no difference would ever be found.
  const Asset<Mesh> made = body.mesh();
  const MeshRenderer& wheel = *jeep.controller().FrontLeftWheelTransform->inChildren<MeshRenderer>();
  const Asset<Mesh> wheelMade = wheel.mesh();
  jeep.getIn();
  jeep.hold(Key::W);
  jeep.world.runFor(5);
  jeep.letGo(Key::W);
  CarController& car = jeep.controller();
  const float deepest = deepestDent(body, *made);
  report("deepest dent from a crash into a wall", deepest * 100, "cm");
  EXPECT_GT(deepest, 0.02f) << "the crash left no dent";
  EXPECT_LE(deepest, car.damage.maximumDamage + 0.001f);
  EXPECT_FALSE(car.repaired);
  // Compares the meshes themselves: the wheel must still use the very one it started with.
  EXPECT_EQ(wheel.mesh(), wheelMade) << "a wheel dented";

  // The car clears this request itself once the repair is finished. It counts as finished when
  // each vertex is within the minimum distance, so a tiny remainder is allowed.
  car.repairNow = true;
  jeep.world.runFor(4);
  EXPECT_TRUE(car.repaired);
  EXPECT_FALSE(car.repairNow);
  EXPECT_LT(deepestDent(body, *made), car.damage.minimumVertDistanceForDamagedMesh) << "the repair left a dent";
}

}  // namespace
}  // namespace kelvard
