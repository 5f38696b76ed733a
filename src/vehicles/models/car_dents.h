#pragma once

#include <memory>
#include <vector>

#include "platform/content/model.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"

namespace kelvard {

/// The body panels of a car that crashes cave in round the points that struck, never deeper than a limit, and
/// ease back out on a repair. Every mesh under the car takes part but those of its wheels.
class CarDents {
 public:
  struct Settings {
    float damageRadius = 0.5f;    // metres round a contact point that give
    float maximumDamage = 0.5f;   // metres a vertex may sink from where it was made; 0 for no limit
    float randomizeVertices = 1;  // of the crumple added to each push
    float minimumVertDistanceForDamagedMesh = 0.002f;  // metres short of whole at which a repair is done

    static void describe(Type<Settings>& type);
  };

  /// Takes the meshes as they were made.
  void prepare(SceneObject& car, const std::vector<Ref<SceneObject>>& wheelModels);
  /// Pushes every mesh in by `direction` (in the car's own space, already scaled) round the collision's points.
  void dent(const SceneObject& car, const Collision& collision, Vec3 direction, float cosine, const Settings& settings);
  /// One frame of the repair; true once every mesh is whole again.
  bool repair(float frameTime, const Settings& settings);
  bool empty() const { return panels_.empty(); }

 private:
  struct Panel {
    Ref<MeshRenderer> renderer;
    std::vector<Vec3> made;  // the vertices as they were made
    std::shared_ptr<Mesh> shape;
  };
  std::vector<Panel> panels_;
};

}  // namespace kelvard
