#pragma once

#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <optional>
#include <span>
#include <vector>

#include "platform/navigation/mesh/nav_mesh_data.h"

namespace kelvard {

class NavObstacle;

inline constexpr int kLongestCorridor = 1024;  // polygons

inline Vec3 fromDetour(const float* point) { return {point[0], point[1], point[2]}; }

/// A point on the mesh.
struct NavPlace {
  dtPolyRef polygon = 0;
  Vec3 point;
};

/// The polygons that lead from one place to another, or toward it.
struct NavRoute {
  std::vector<dtPolyRef> polygons;
  Vec3 end;
  bool complete = false;
};

/// One application's copy of a baked mesh, in which its gates open and close, and the crowd that walks on it.
class NavMesh {
 public:
  explicit NavMesh(const NavMeshData& data);

  std::optional<NavPlace> nearest(Vec3 position, Vec3 reach) const;
  /// Where someone at this position stands.
  std::optional<NavPlace> placeUnder(Vec3 position) const { return nearest(position, {1.5f, 2.5f, 1.5f}); }
  /// Where to go for something that may be on a wall or in the air.
  std::optional<NavPlace> placeFor(Vec3 goal) const;
  NavRoute findRoute(const NavPlace& from, const NavPlace& to) const;
  std::vector<Vec3> cornersOf(const NavRoute& route, Vec3 start) const;

  /// Closes these and opens all others.
  void closeGates(std::span<const NavObstacle* const> gates);

  dtNavMeshQuery* query() { return &query_; }
  const dtQueryFilter* filter() const { return crowd_.getFilter(0); }
  dtCrowd& crowd() { return crowd_; }

 private:
  void close(const NavObstacle& gate);
  Vec3 middleOf(dtPolyRef polygon) const;

  std::vector<std::string> tiles_;  // Detour links them in place
  dtNavMesh mesh_;
  dtNavMeshQuery query_;
  dtCrowd crowd_;
  std::vector<dtPolyRef> closed_;
};

}  // namespace kelvard
