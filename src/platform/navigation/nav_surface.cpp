/*
 * Registers and checks the bake's settings, and gives the world the current scene's baked mesh
 * while the surface is enabled.
 */
#include "platform/navigation/nav_surface.h"

#include <stdexcept>

#include "platform/navigation/navigation.h"
#include "platform/navigation/world/nav_world.h"
#include "platform/scene/scenes.h"
#include "platform/scene/type.h"

namespace kelvard {

void NavSurface::describe(Type<NavSurface>& type) {
  type.field("size", &NavSurface::size).field("layers", &NavSurface::layers).field("leaveOut", &NavSurface::leaveOut);
  type.field("cellSize", &NavSurface::cellSize).field("agentRadius", &NavSurface::agentRadius);
  type.field("agentHeight", &NavSurface::agentHeight).field("stepHeight", &NavSurface::stepHeight);
  type.field("maxSlope", &NavSurface::maxSlope);
}

void NavSurface::validate() const {
  constexpr float kMostCells = 5000;
  // The limit is on the ground plan and counts in cells: at 0.2 metres a cell, a side may be up to
  // 1000 metres long.
  if (std::min({size.x, size.y, size.z, cellSize}) <= 0 || std::max(size.x, size.z) > kMostCells * cellSize) {
    throw std::invalid_argument("a navigation surface must be between 1 and 5000 cells across");
  }
}

void NavSurface::onEnable() {
  const Asset<NavMeshData> mesh = findAsset<NavMeshData>(scenes().current());
  if (!mesh) logError("No navigation mesh has been baked for the scene '{}'", scenes().current());
  // Without a baked mesh this passes null and the scene runs on with none. The world copies the
  // tiles, so the asset need not be held after the call.
  navigation().world().setMesh(mesh.get());
}

void NavSurface::onDisable() { navigation().world().setMesh(nullptr); }

}  // namespace kelvard
