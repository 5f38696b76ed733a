#pragma once

#include <memory>

#include "platform/math/color.h"
#include "platform/render/listed.h"

namespace kelvard {

class GrassField;

/// Grows grass on a map's ground, and holds the detail settings of both. The ground and the trees are ordinary models
/// with colliders, so bullets, wheels and the navigation mesh agree with the picture.
class Terrain final : public Listed<Terrain> {
 public:
  /// Grass grows on the meshes at and below this object, wherever no other mesh under the same root lies over them.
  Ref<SceneObject> ground;
  /// The meshes below this object end at the tree distance.
  Ref<SceneObject> trees;
  Color grassColor{0.47f, 0.58f, 0.25f};
  float grassHeight = 0.45f;  // metres
  /// How thickly it grows where the ground's own colour is not green, 0..1.
  float grassOnBareGround = 0;

  float grassDensity = 0.35f;  // 0..1
  float grassDistance = 60;    // metres
  /// Metres beyond which textures lose detail.
  float textureDistance = 50;

  static void describe(Type<Terrain>& type);
  /// Empty in a scene without one.
  static Ref<Terrain> active();

  float treeDistance() const { return treeDistance_; }
  void setTreeDistance(float metres);

  /// Sown on first use, so a game that draws nothing never pays for it.
  GrassField& grass();

 private:
  void onWake() override { setTreeDistance(treeDistance_); }
  void validate() const override;

  float treeDistance_ = 150;
  std::shared_ptr<GrassField> grass_;
};

}  // namespace kelvard
