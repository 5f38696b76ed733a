#pragma once

namespace kelvard {

/// What one picture cost.
struct DrawCounts {
  int drawCalls = 0;        // of every pass, the shadow map and the interface included
  int triangles = 0;        // of the cameras and the interface
  int shadowTriangles = 0;  // drawn into the shadow map
};

}  // namespace kelvard
