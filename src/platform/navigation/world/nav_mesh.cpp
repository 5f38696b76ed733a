/*
 * Turns baked tiles into a live Detour mesh, with a query and a crowd on top, and answers where a
 * place is and how to walk between two. Gates work through polygon flags: searches and crowd
 * members share filter 0, which admits polygons with the open flag, so clearing it shuts a polygon
 * to them all. A route from `findRoute` is a strip of polygons, which `cornersOf` pulls into a
 * line of points.
 */
#include "platform/navigation/world/nav_mesh.h"

#include <bit>
#include <stdexcept>

#include "platform/navigation/nav_obstacle.h"

namespace kelvard {
namespace {

constexpr int kMaxCrowd = 128;
constexpr int kMaxSearchNodes = 8192;
/// Of a polygon's 32-bit number, tiles and polygons share this many bits.
constexpr int kAddressBits = 22;

}  // namespace

NavMesh::NavMesh(const NavMeshData& data) : tiles_(data.tiles) {
  const auto& [fingerprint, origin, tileSize] = data.layout;
  // A power of two, so that tiles and polygons split the 22 bits evenly: 100 tiles round up to
  // 128, which leaves 4194304 / 128 = 32768 polygons for each. The other 10 bits are the least
  // that Detour accepts for its salt.
  const int maxTiles = static_cast<int>(std::bit_ceil(std::max<size_t>(tiles_.size(), 64)));
  const dtNavMeshParams layout{
      {origin.x, origin.y, origin.z}, tileSize, tileSize, maxTiles, (1 << kAddressBits) / maxTiles};
  dtStatus status = mesh_.init(&layout);
  // Flag 0 leaves the memory with `tiles_`, which is declared before `mesh_` and therefore
  // outlives it.
  for (std::string& tile : tiles_) {
    status |=
        mesh_.addTile(reinterpret_cast<unsigned char*>(tile.data()), static_cast<int>(tile.size()), 0, 0, nullptr);
  }
  status |= query_.init(&mesh_, kMaxSearchNodes);
  if (dtStatusFailed(status) || !crowd_.init(kMaxCrowd, 1, &mesh_))
    throw std::runtime_error("unusable navigation mesh");
  crowd_.getEditableFilter(0)->setIncludeFlags(kOpenFlag);

  dtObstacleAvoidanceParams avoidance = *crowd_.getObstacleAvoidanceParams(0);
  avoidance.velBias = 0.5f;
  avoidance.horizTime = 1.2f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  crowd_.setObstacleAvoidanceParams(0, &avoidance);
}

std::optional<NavPlace> NavMesh::nearest(Vec3 position, Vec3 reach) const {
  NavPlace place;
  // A position that is not finite skips the search and leaves the polygon at 0, which means
  // nothing found.
  if (isFinite(position)) query_.findNearestPoly(&position.x, &reach.x, filter(), &place.polygon, &place.point.x);
  // Detour only promises that the polygon's box is within reach.
  const Vec3 apart = glm::abs(place.point - position);
  return place.polygon && glm::min(apart, reach) == apart ? std::optional(place) : std::nullopt;
}

std::optional<NavPlace> NavMesh::placeFor(Vec3 goal) const {
  // The small box spares the wide search where it finds something; the wide one spans 24 by 120 by
  // 24 metres.
  const std::optional<NavPlace> close = placeUnder(goal);
  return close ? close : nearest(goal, {12, 60, 12});
}

NavRoute NavMesh::findRoute(const NavPlace& from, const NavPlace& to) const {
  // One polygon fewer than a walker's corridor holds, because Detour's `setCorridor` wants less
  // than the full length.
  NavRoute route{std::vector<dtPolyRef>(kLongestCorridor - 1), to.point};
  int count = 0;
  query_.findPath(from.polygon, to.polygon, &from.point.x, &to.point.x, filter(), route.polygons.data(), &count,
                  kLongestCorridor - 1);
  route.polygons.resize(count);
  // A failed search still yields the start polygon, so a route is never empty and `back()` is
  // valid.
  if (count == 0) route.polygons = {from.polygon};
  route.complete = route.polygons.back() == to.polygon;
  // The goal lies outside the last polygon here, so the end moves to the nearest point on it.
  if (!route.complete) query_.closestPointOnPoly(route.polygons.back(), &to.point.x, &route.end.x, nullptr);
  return route;
}

std::vector<Vec3> NavMesh::cornersOf(const NavRoute& route, Vec3 start) const {
  const int polygons = static_cast<int>(route.polygons.size());
  std::vector<Vec3> corners(2 * polygons + 2);
  int count = 0;
  query_.findStraightPath(&start.x, &route.end.x, route.polygons.data(), polygons, &corners.front().x, nullptr, nullptr,
                          &count, static_cast<int>(corners.size()));
  corners.resize(count);
  return corners;
}

void NavMesh::closeGates(std::span<const NavObstacle* const> gates) {
  // Old gates open before the new ones are looked up: the lookup uses the filter, which would pass
  // over polygons that are still closed.
  for (const dtPolyRef polygon : std::exchange(closed_, {})) mesh_.setPolyFlags(polygon, kOpenFlag);
  for (const NavObstacle* gate : gates) close(*gate);
  for (const dtPolyRef polygon : closed_) mesh_.setPolyFlags(polygon, 0);
}

void NavMesh::close(const NavObstacle& gate) {
  constexpr float kMargin = 1;  // metres; more than the bake has widened it by
  const Vec3 middle = gate.object().pointToWorld(gate.center);
  const Vec3 half = glm::abs(gate.size * gate.object().scale()) / 2.0f + kMargin;
  // The query box does not turn with the gate, so it reaches half the diagonal each way. A gate of
  // 4 by 3 by 1 gives a half of (3, 2.5, 1.5) and a reach of 4.18.
  const Vec3 reach(length(half));
  std::vector<dtPolyRef> around(kLongestCorridor);
  int count = 0;
  query_.queryPolygons(&middle.x, &reach.x, filter(), around.data(), &count, kLongestCorridor);
  for (const dtPolyRef polygon : std::span(around).first(count)) {
    unsigned char area = 0;
    mesh_.getPolyArea(polygon, &area);
    const Vec3 offset = glm::abs(gate.object().directionToLocal(middleOf(polygon) - middle));
    // Measured along the gate's own axes. Ordinary ground within the margin stays open, since it
    // lacks the gate area.
    if (area == kGateArea && glm::min(offset, half) == offset) closed_.push_back(polygon);
  }
}

Vec3 NavMesh::middleOf(dtPolyRef polygon) const {
  const dtMeshTile* tile = nullptr;
  const dtPoly* outline = nullptr;
  // This lookup does not check the number, so it must come straight from a query on this mesh.
  mesh_.getTileAndPolyByRefUnsafe(polygon, &tile, &outline);
  Vec3 sum;
  for (const int corner : std::span(outline->verts, outline->vertCount)) sum += fromDetour(&tile->verts[corner * 3]);
  return sum / static_cast<float>(outline->vertCount);
}

}  // namespace kelvard
