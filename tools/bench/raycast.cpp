/*
 * Compares the cost of a ray through the engine's physics query with that of the same ray through
 * a bare Bullet world. One Range supplies the boxes and rays to both and times both in the same
 * way, so the two figures can be set side by side.
 */
#include <btBulletCollisionCommon.h>

#include "app/component_types.h"
#include "bench.h"
#include "platform/physics/colliders.h"
#include "platform/physics/geometry/bullet_math.h"
#include "platform/physics/physics.h"
#include "platform/scene/application.h"
#include "platform/scene/objects.h"

namespace kelvard {
namespace {

constexpr int kBoxes = 2000;
constexpr int kRays = 20000;
constexpr float kRayLength = 100;

/// The same boxes and rays for both measurements.
struct Range {
  Range() {
    Random random;
    // Boxes and rays share the height 1 and the rays run level, so a ray meets a box wherever
    // their paths cross on the ground plan.
    const auto spot = [&] { return Vec3(random.range(-100.0f, 100.0f), 1, random.range(-100.0f, 100.0f)); };
    while (boxes.size() < kBoxes) boxes.push_back(spot());
    while (rays.size() < kRays) rays.push_back({spot(), normalized(horizontal(random.direction()))});
  }

  template <class Cast>
  double microsecondsPerRay(Cast cast) const {
    // A pass casts all 20'000 rays, so 0.02 s is 1 microsecond a ray.
    return bestSeconds(7, [&] { std::for_each(rays.begin(), rays.end(), cast); }) * 1e6 / kRays;
  }

  std::vector<Vec3> boxes;
  std::vector<Ray> rays;
};

double throughOurQuery(const Range& range) {
  Application application(shippedContent(), {});
  const Application::Scope scope(application);
  for (const Vec3& position : range.boxes) {
    const Ref<SceneObject> box = createObject("Box");
    box->setPosition(position);
    box->add<BoxCollider>()->setSize(Vec3(2));
  }
  return range.microsecondsPerRay([](const Ray& ray) { physics().raycast(ray, kRayLength); });
}

double throughBareBullet(const Range& range) {
  // Bullet takes half extents, so this is the same box of side 2 as the collider above.
  btBoxShape shape({1, 1, 1});
  // The world keeps pointers to these objects, so the vector has its full size from the start. The
  // world is declared last because its destructor still uses the dispatcher and the broadphase.
  std::vector<btCollisionObject> boxes(kBoxes);
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btCollisionWorld world(&dispatcher, &broadphase, &configuration);
  for (int index = 0; index < kBoxes; ++index) {
    boxes[index].setCollisionShape(&shape);
    boxes[index].setWorldTransform(toBullet(RigidPose{range.boxes[index]}));
    world.addCollisionObject(&boxes[index]);
  }
  broadphase.optimize();
  return range.microsecondsPerRay([&](const Ray& ray) {
    btCollisionWorld::ClosestRayResultCallback hit(toBullet(ray.origin), toBullet(ray.at(kRayLength)));
    world.rayTest(hit.m_rayFromWorld, hit.m_rayToWorld, hit);
  });
}

const Benchmark kRaycast("scene", [] {
  const Range range;
  printFigure("raycast_us", throughOurQuery(range));
  printFigure("raycast_floor_us", throughBareBullet(range));
});

}  // namespace
}  // namespace kelvard
