#pragma once

#include <cstdint>
#include <string_view>

namespace kelvard {

/// Layers are numbered by their place in the list `layers` of the settings, which starts with these two.
inline constexpr int kDefaultLayer = 0;
inline constexpr int kIgnoreRaycastLayer = 1;
inline constexpr int kLayerCount = 32;

/// Throws for a name that the settings do not list.
int layerNamed(std::string_view name);

/// A set of layers. Content writes `all`, a list of names, or `{except: [names]}`.
struct LayerMask {
  uint32_t bits = ~0u;

  static constexpr LayerMask only(int layer) { return {1u << layer}; }
  constexpr LayerMask with(int layer) const { return {bits | 1u << layer}; }
  constexpr LayerMask without(int layer) const { return {bits & ~(1u << layer)}; }
  constexpr bool has(int layer) const { return bits >> layer & 1; }
  bool operator==(const LayerMask&) const = default;
};

inline constexpr LayerMask kAllLayers;
/// What a query sees unless told otherwise.
inline constexpr LayerMask kDefaultLayers = kAllLayers.without(kIgnoreRaycastLayer);

}  // namespace kelvard
