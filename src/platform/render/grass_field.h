#pragma once

#include <map>
#include <optional>
#include <span>
#include <vector>

#include "platform/content/model.h"

namespace kelvard {

class MeshRenderer;
class Terrain;

/// Where a terrain's tufts of grass stand. Each square patch is sown when it is first asked for, always the same way.
class GrassField {
 public:
  static constexpr float kPatchSize = 8;  // metres

  struct Tuft {
    Vec3 position;
    float angle;   // radians
    float height;  // of the terrain's grass height
    float shade;   // of its colour
    /// 0..1, rising through a patch; the tufts above the wanted density are left out.
    float rank;
  };
  struct Patch {
    std::vector<Tuft> tufts;
    Bounds bounds;
  };

  explicit GrassField(const Terrain& terrain);

  /// The one that starts at (x, z) times `kPatchSize`.
  const Patch& patch(int x, int z);
  /// One tuft, a metre tall.
  const Asset<Mesh>& tuftMesh() const { return tuftMesh_; }

 private:
  using Square = std::pair<int, int>;

  /// A triangle that faces the sky.
  struct Floor {
    Vec3 a, b, c;
    float fertility;  // 0..1; 0 for all that is not ground

    std::optional<float> heightAt(Vec2 point) const;
  };

  void addFloors(const MeshRenderer& renderer, std::optional<float> bareFertility);
  void addFloor(const Floor& floor);
  static Patch sow(Square square, std::span<const Floor> floors);

  Bounds extent_;  // of the ground
  std::map<Square, std::vector<Floor>> floors_;
  std::map<Square, Patch> patches_;
  Asset<Mesh> tuftMesh_;
};

}  // namespace kelvard
