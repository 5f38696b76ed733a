#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/content/asset.h"
#include "platform/math/vector.h"

namespace kelvard {

/// The area of the polygons under a gate, and the flag of every polygon that can be walked on now.
inline constexpr unsigned char kGateArea = 1;
inline constexpr unsigned short kOpenFlag = 1;

/// A baked navigation mesh, named after its scene.
struct NavMeshData {
  static constexpr std::string_view kFolder = "navigation", kExtension = ".nav";
  static Asset<NavMeshData> load(const AssetSource& source);

  struct Layout {
    uint64_t fingerprint = 0;  // of all that it was built from
    Vec3 origin;
    float tileSize = 0;
  };

  Layout layout;
  std::vector<std::string> tiles;  // as Detour reads them

  std::string encode() const;
  /// Nothing for a damaged or foreign file.
  static std::optional<NavMeshData> decode(std::string_view bytes);
};

}  // namespace kelvard
