#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/math/vector.h"

namespace kelvard {

class NavWorld;

struct NavPath {
  /// From the start to the end, both on the mesh. Empty if the start is off it, or the goal far from it.
  std::vector<Vec3> corners;
  /// False if it only leads as near to the goal as can be walked.
  bool complete = false;
};

/// Questions to the navigation mesh of the current scene; see `NavSurface`. Without one, nothing is found.
class Navigation {
 public:
  Navigation();
  ~Navigation();

  bool hasMesh() const;
  std::optional<Vec3> nearestPoint(Vec3 position, float maxDistance) const;
  NavPath findPath(Vec3 from, Vec3 to) const;

  /// For the frame loop: moves the agents.
  void advance();

  NavWorld& world() const { return *world_; }

 private:
  std::unique_ptr<NavWorld> world_;
};

Navigation& navigation();

}  // namespace kelvard
