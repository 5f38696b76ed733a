#pragma once

#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/layers.h"

namespace kelvard {

struct PhysicsSettings {
  /// Colliders on one set of layers neither block those on the other nor set them off.
  struct Exemption {
    LayerMask layers{0};
    LayerMask passThrough{0};

    static void describe(Type<Exemption>& type);
  };

  static constexpr std::string_view kSection = "physics";

  Vec3 gravity{0, -9.81f, 0};
  std::vector<Exemption> exemptions;

  static void describe(Type<PhysicsSettings>& type);

  /// One row of the layer matrix.
  LayerMask partnersOf(int layer) const;
};

}  // namespace kelvard
