/*
 * Keeps a working copy of each body mesh beside the positions its vertices were made at. A dent
 * moves vertices of the copy and a repair eases them back, and both hand the renderer a new mesh
 * built from it. The panels have to be gathered first; with none, a dent does nothing and a repair
 * reports whole at once.
 */
#include "vehicles/models/car_dents.h"

#include "platform/scene/type.h"

namespace kelvard {
namespace {

constexpr float kRepairRate = 2;  // of the way back to whole, a second

bool isUnder(const SceneObject& part, const std::vector<Ref<SceneObject>>& tops) {
  for (const Ref<SceneObject>& top : tops) {
    if (top && part.isInside(*top)) return true;
  }
  return false;
}

/// The same crumple for the same vertex on every client, so that dents agree without being sent.
Vec3 crumple(Vec3 vertex) {
  // A millimetre in y or z turns its sine by a whole radian, so close neighbours are thrown
  // different ways.
  const Vec3 wobble(std::sin(1000 * vertex.y), std::sin(1000 * vertex.z), std::sin(100 * vertex.x));
  return length(wobble) > 0 ? normalized(wobble) : Vec3();
}

void refresh(Mesh& shape, MeshRenderer& renderer) {
  shape.recalculateNormals();
  shape.recalculateBounds();
  renderer.setMesh(std::make_shared<Mesh>(shape));
}

}  // namespace

void CarDents::Settings::describe(Type<Settings>& type) {
  type.field("damageRadius", &Settings::damageRadius)
      .field("maximumDamage", &Settings::maximumDamage)
      .field("randomizeVertices", &Settings::randomizeVertices)
      .field("minimumVertDistanceForDamagedMesh", &Settings::minimumVertDistanceForDamagedMesh);
}

void CarDents::prepare(SceneObject& car, const std::vector<Ref<SceneObject>>& wheelModels) {
  // Call this while the car is whole: a later call takes the meshes then shown, dents included, as
  // the shape to repair to.
  panels_.clear();
  for (const Ref<MeshRenderer>& renderer : car.allInChildren<MeshRenderer>()) {
    if (!renderer->mesh() || isUnder(renderer->object(), wheelModels)) continue;
    Panel panel{renderer, {}, std::make_shared<Mesh>(*renderer->mesh())};
    for (const Vertex& vertex : panel.shape->vertices) panel.made.push_back(vertex.position);
    panels_.push_back(std::move(panel));
  }
}

void CarDents::dent(const SceneObject& car, const Collision& collision, Vec3 direction, float cosine,
                    const Settings& settings) {
  const Vec3 push = car.directionToWorld(direction);
  for (Panel& panel : panels_) {
    if (!panel.renderer) continue;
    const SceneObject& part = panel.renderer->object();
    const Vec3 inward = part.directionToLocal(push);
    bool changed = false;
    for (const ContactPoint& contact : collision.contacts) {
      const Vec3 at = part.pointToLocal(contact.point);
      for (size_t i = 0; i < panel.shape->vertices.size(); ++i) {
        Vec3& vertex = panel.shape->vertices[i].position;
        const float away = length(at - vertex);
        // This also keeps a radius of 0 from reaching the division below. With a radius of 0.5, a
        // vertex 0.1 away takes 0.8 of the push, times the cosine.
        if (away >= settings.damageRadius) continue;
        vertex += inward * ((settings.damageRadius - away) / settings.damageRadius * cosine) +
                  crumple(vertex) * (settings.randomizeVertices / 500);
        // Pushes from several contacts and crashes add up, so the limit is checked after each one:
        // a vertex 0.8 from its made place is drawn back to 0.5 along the same line.
        const Vec3 sunk = vertex - panel.made[i];
        if (settings.maximumDamage > 0 && length(sunk) > settings.maximumDamage) {
          vertex = panel.made[i] + normalized(sunk) * settings.maximumDamage;
        }
        changed = true;
      }
    }
    if (changed) refresh(*panel.shape, *panel.renderer);
  }
}

bool CarDents::repair(float frameTime, const Settings& settings) {
  bool whole = true;
  for (Panel& panel : panels_) {
    if (!panel.renderer) continue;
    bool changed = false;
    for (size_t i = 0; i < panel.shape->vertices.size(); ++i) {
      Vec3& vertex = panel.shape->vertices[i].position;
      if (vertex == panel.made[i]) continue;
      // A frame of 0.02 s covers 4% of the way left; the cap stops a frame over half a second from
      // overshooting.
      vertex += (panel.made[i] - vertex) * std::min(kRepairRate * frameTime, 1.0f);
      if (length(panel.made[i] - vertex) >= settings.minimumVertDistanceForDamagedMesh) {
        whole = false;
      } else {
        vertex = panel.made[i];
      }
      changed = true;
    }
    if (changed) refresh(*panel.shape, *panel.renderer);
  }
  return whole;
}

}  // namespace kelvard
