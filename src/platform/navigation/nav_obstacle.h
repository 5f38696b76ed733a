#pragma once

#include "platform/scene/component.h"

namespace kelvard {

/// A box that agents keep out of while it is running. Colliders on its object and below are left out of the mesh.
class NavObstacle final : public Component {
 public:
  static constexpr bool kWakesEarly = true;

  /// Both in the object's own space.
  Vec3 center;
  Vec3 size{1};
  /// A gate: it closes the ground under it, so that paths lead another way. It must stand in the scene's file, where
  /// the bake cuts the mesh along it. Any other obstacle may move, and agents merely steer round it.
  bool carve = false;

  static void describe(Type<NavObstacle>& type);

 private:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace kelvard
