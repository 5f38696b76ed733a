#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/navigation/mesh/nav_mesh_data.h"
#include "platform/navigation/nav_surface.h"

namespace kelvard {

/// All that a navigation mesh is built from, as plain values.
struct NavGeometry {
  struct Rules {
    Bounds region;
    float cellSize, agentRadius, agentHeight, stepHeight, maxSlope;
  };

  /// The ground that a carving obstacle closes.
  struct Gate {
    std::array<Vec3, 4> outline;
    float bottom, top;
  };

  Rules rules;
  std::vector<std::array<Vec3, 3>> triangles;
  std::vector<Gate> gates;

  /// From the whole tree that holds the surface, which need not be awake.
  static NavGeometry around(const NavSurface& surface);

  uint64_t fingerprint() const;
  /// On all cores.
  NavMeshData buildMesh() const;
};

}  // namespace kelvard
