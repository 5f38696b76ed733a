#pragma once

#include <memory>
#include <vector>

#include "platform/navigation/nav_obstacle.h"
#include "platform/navigation/world/walker.h"

namespace kelvard {

/// All that stands behind one application's navigation components.
class NavWorld {
 public:
  /// Null takes the mesh away.
  void setMesh(const NavMeshData* data);
  /// With its gates as they are now; null if there is none.
  NavMesh* mesh();

  Walker& addAgent(NavAgent& agent);
  void removeAgent(Walker& walker);
  void addObstacle(const NavObstacle& obstacle);
  void removeObstacle(const NavObstacle& obstacle);

  void advance();

 private:
  /// An obstacle that does not carve is a member of the crowd that never gives way.
  struct Post {
    const NavObstacle* obstacle;
    int crowdSlot = -1;
  };

  void pullUp(Post& post);
  void plant(Post& post);
  void serveSearches();

  std::unique_ptr<NavMesh> mesh_;
  std::vector<std::unique_ptr<Walker>> walkers_;
  std::vector<const NavObstacle*> gates_;
  std::vector<Post> posts_;
  bool gatesAreStale_ = false;
};

}  // namespace kelvard
