#pragma once

#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/layers.h"

namespace kelvard {

/// Gives its scene a navigation mesh. The build bakes it from the solid colliders that are active in the scene's file
/// and belong to no body, character, agent or obstacle.
class NavSurface final : public Component {
 public:
  static constexpr bool kWakesEarly = true;

  /// The box around the object that is covered. Leave the skyline out: the bake takes time by area.
  Vec3 size{200, 60, 200};
  LayerMask layers = kDefaultLayers;
  /// Colliders on these objects and below do not count.
  std::vector<Ref<SceneObject>> leaveOut;
  float cellSize = 0.2f;  // metres; a door must be two cells wider than an agent
  float agentRadius = 0.4f;
  float agentHeight = 1.8f;
  float stepHeight = 0.4f;
  float maxSlope = 46;  // degrees

  static void describe(Type<NavSurface>& type);

 private:
  void onEnable() override;
  void onDisable() override;
  void validate() const override;
};

}  // namespace kelvard
