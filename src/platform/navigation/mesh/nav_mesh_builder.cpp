/*
 * Builds a navigation mesh with Recast, one square tile at a time. `buildMesh` lays a grid over
 * the region, and worker threads take tile numbers from a shared counter, each tile getting its
 * own `TileBuilder`. The builder turns triangles into a height field, keeps the ground an agent
 * can stand on, outlines it as polygons and encodes those as Detour bytes. Each stage reads what
 * the one before left in the members, so their order is fixed. The threads share the geometry but
 * only read it.
 */
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>

#include "platform/navigation/mesh/nav_geometry.h"
#include "platform/physics/geometry/facet.h"

namespace kelvard {
namespace {

constexpr int kTileCells = 128;
constexpr float kCellHeight = 0.1f;      // metres
constexpr float kSmallestIsland = 2.5f;  // square metres
constexpr float kEdgeError = 1.2f;       // cells

// Recast and Detour objects must go back through their own free functions, so the deleter travels
// with the pointer.
template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

void require(bool succeeded) {
  if (!succeeded) throw std::runtime_error("the navigation mesh cannot be built: the geometry is too intricate");
}

/// Takes one tile through Recast's stages.
class TileBuilder {
 public:
  TileBuilder(const NavGeometry& geometry, int column, int row)
      : geometry_(geometry), rules_(geometry.rules), column_(column), row_(row) {}

  /// Empty if nothing on the tile can be walked on.
  std::string build() {
    if (!rasterize()) return {};
    findWalkableGround();
    outlinePolygons();
    // Triangles alone do not make ground: all may be too steep, too low or too narrow.
    return polygons_->npolys > 0 ? encode() : std::string();
  }

 private:
  // Rounded up, so that a part of a cell still counts as needed clearance. The 0.01 absorbs noise
  // in the division: 3.0000002 gives 3 cells, not 4.
  int radius() const { return ceilToInt(rules_.agentRadius / rules_.cellSize - 0.01f); }
  int headroom() const { return ceilToInt(rules_.agentHeight / kCellHeight - 0.01f); }
  // Rounded down, since a step higher than allowed must not pass; here 3.9999998 still counts as
  // 4.
  int climb() const { return floorToInt(rules_.stepHeight / kCellHeight + 0.01f); }
  // Erosion eats `radius` cells inward from the field's edge; this margin lets it eat there and
  // not into the tile.
  int border() const { return radius() + 3; }

  Bounds boundsWithBorder() const {
    const Vec3 cell(rules_.cellSize, 0, rules_.cellSize);
    // With cells of 0.25 and a border of 5, column 1 starts at (128 - 5) * 0.25 = 30.75 from the
    // region's edge. The zero y of `cell` keeps the floor where it is.
    const Vec3 corner =
        rules_.region.min + cell * (Vec3(column_, 0, row_) * float{kTileCells} - static_cast<float>(border()));
    return {corner, corner + cell * static_cast<float>(kTileCells + 2 * border()) + kUp * rules_.region.size().y};
  }

  bool rasterize() {
    const Bounds box = boundsWithBorder();
    const int cells = kTileCells + 2 * border();
    require(
        rcCreateHeightfield(&context_, *solid_, cells, cells, &box.min.x, &box.max.x, rules_.cellSize, kCellHeight));
    bool any = false;
    for (const auto& [a, b, c] : geometry_.triangles) {
      if (!boxesMeet(Facet{a, b, c}.bounds(), box)) continue;
      // A limit of 60 degrees needs a normal with y above 0.5; faces that look down fail as well.
      // Those that fail are still drawn, because they block the way and limit the headroom.
      const bool walkable = Facet::triangle(a, b, c).normal.y > std::cos(toRadians(rules_.maxSlope));
      require(rcRasterizeTriangle(&context_, &a.x, &b.x, &c.x, walkable ? RC_WALKABLE_AREA : RC_NULL_AREA, *solid_,
                                  climb()));
      any = true;
    }
    return any;
  }

  void findWalkableGround() {
    // This filter can make low steps walkable again, so it must run before the two that rule out
    // ledges and low ceilings, or it would undo their work.
    rcFilterLowHangingWalkableObstacles(&context_, climb(), *solid_);
    rcFilterLedgeSpans(&context_, headroom(), climb(), *solid_);
    rcFilterWalkableLowHeightSpans(&context_, headroom(), *solid_);
    require(rcBuildCompactHeightfield(&context_, headroom(), climb(), *solid_, *ground_));
    require(rcErodeWalkableArea(&context_, radius(), *ground_));
    for (const NavGeometry::Gate& gate : geometry_.gates) {
      // Marked after the erosion, which is why `gateOf` adds the radius itself. The ground stays
      // in the mesh, as polygons with an area of their own.
      rcMarkConvexPolyArea(&context_, &gate.outline.front().x, 4, gate.bottom, gate.top, kGateArea, *ground_);
    }
  }

  void outlinePolygons() {
    // From square metres to cells: with cells of 0.25, 2.5 / 0.0625 = 40. Smaller islands are
    // dropped, and regions below eight times that are merged into neighbours where possible.
    const int smallestIsland = toInt(kSmallestIsland / (rules_.cellSize * rules_.cellSize));
    require(rcBuildDistanceField(&context_, *ground_));
    require(rcBuildRegions(&context_, *ground_, border(), smallestIsland, smallestIsland * 8));
    require(rcBuildContours(&context_, *ground_, kEdgeError, kTileCells / 2, *contours_));
    require(rcBuildPolyMesh(&context_, *contours_, DT_VERTS_PER_POLYGON, *polygons_));
    require(rcBuildPolyMeshDetail(&context_, *polygons_, *ground_, rules_.cellSize * 6, kCellHeight * 1.5f, *heights_));
    // Recast leaves the flags at zero, and Detour's standard filter passes over polygons without a
    // flag.
    std::fill_n(polygons_->flags, polygons_->npolys, kOpenFlag);
  }

  std::string encode() const {
    dtNavMeshCreateParams tile{.verts = polygons_->verts,
                               .vertCount = polygons_->nverts,
                               .polys = polygons_->polys,
                               .polyFlags = polygons_->flags,
                               .polyAreas = polygons_->areas,
                               .polyCount = polygons_->npolys,
                               .nvp = polygons_->nvp,
                               .detailMeshes = heights_->meshes,
                               .detailVerts = heights_->verts,
                               .detailVertsCount = heights_->nverts,
                               .detailTris = heights_->tris,
                               .detailTriCount = heights_->ntris,
                               .tileX = column_,
                               .tileY = row_,
                               .walkableHeight = rules_.agentHeight,
                               .walkableRadius = rules_.agentRadius,
                               .walkableClimb = rules_.stepHeight,
                               .cs = rules_.cellSize,
                               .ch = kCellHeight,
                               .buildBvTree = true};
    // The polygon mesh's own bounds, from which its vertices are counted; `boundsWithBorder` would
    // still include the margin.
    rcVcopy(tile.bmin, polygons_->bmin);
    rcVcopy(tile.bmax, polygons_->bmax);
    unsigned char* data = nullptr;
    int size = 0;
    require(dtCreateNavMeshData(&tile, &data, &size));
    // Frees Detour's buffer once the string has copied it, even if the copy throws.
    const Owned<void> owner(data, dtFree);
    return {reinterpret_cast<const char*>(data), static_cast<size_t>(size)};
  }

  const NavGeometry& geometry_;
  // Points into the caller's geometry, which must outlive the builder.
  const NavGeometry::Rules& rules_;
  int column_, row_;
  rcContext context_{false};
  Owned<rcHeightfield> solid_{rcAllocHeightfield(), rcFreeHeightField};
  Owned<rcCompactHeightfield> ground_{rcAllocCompactHeightfield(), rcFreeCompactHeightfield};
  Owned<rcContourSet> contours_{rcAllocContourSet(), rcFreeContourSet};
  Owned<rcPolyMesh> polygons_{rcAllocPolyMesh(), rcFreePolyMesh};
  Owned<rcPolyMeshDetail> heights_{rcAllocPolyMeshDetail(), rcFreePolyMeshDetail};
};

}  // namespace

NavMeshData NavGeometry::buildMesh() const {
  NavMeshData mesh{{fingerprint(), rules.region.min, kTileCells * rules.cellSize}};
  // Rounded up, so that a partial tile at the far edge is built too: 100 metres in tiles of 32
  // take 4.
  const int columns = ceilToInt(rules.region.size().x / mesh.layout.tileSize);
  const int count = columns * ceilToInt(rules.region.size().z / mesh.layout.tileSize);
  mesh.tiles.resize(count);
  std::atomic<int> next = 0;
  const auto drain = [&] {
    // Each number is handed out once, so no two threads write the same slot and the list needs no
    // lock. With 4 columns, tile 9 is column 1, row 2.
    for (int tile = next++; tile < count; tile = next++) {
      mesh.tiles[tile] = TileBuilder(*this, tile % columns, tile / columns).build();
    }
  };
  // `hardware_concurrency` may give 0 when it cannot tell.
  std::vector<std::future<void>> workers(std::max(std::thread::hardware_concurrency(), 1u));
  for (auto& worker : workers) worker = std::async(std::launch::async, drain);
  // `get` rethrows what a worker threw. The remaining futures then wait for their threads as they
  // are destroyed, before the counter and the mesh go.
  for (auto& worker : workers) worker.get();
  // Only now, since until here a tile's index stood for its place; from now on just its own data
  // tells it.
  std::erase(mesh.tiles, std::string());
  return mesh;
}

}  // namespace kelvard
