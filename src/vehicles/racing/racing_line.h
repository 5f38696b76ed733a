#pragma once

#include <vector>

#include "platform/math/vector.h"

namespace kelvard {

/// The line a quick driver takes round a closed route: the route's points joined by a smooth curve, pulled tight
/// through the bends as far as the road allows, with the fastest speed at every point of it for a car that corners
/// and brakes as hard as it is told.
class RacingLine {
 public:
  struct Grip {
    float cornering = 7;  // metres a second squared of sideways pull a car holds in a bend
    float braking = 7;    // metres a second squared it sheds on the brake
    float top = 60;       // metres a second
  };

  RacingLine() = default;
  /// `roadHalfWidth` is how far, in metres, the line may leave the route's points on either side.
  RacingLine(const std::vector<Vec3>& route, float roadHalfWidth);

  bool empty() const { return points_.empty(); }
  int size() const { return static_cast<int>(points_.size()); }
  Vec3 at(int index) const { return points_[wrap(index)]; }
  /// The route's own middle beside point `index`, from which the line strays at most the road's half width.
  Vec3 middleAt(int index) const { return middle_[wrap(index)]; }
  float roadHalfWidth() const { return roadHalfWidth_; }
  /// The index of the point nearest to `place`, looked for around `hint` first (the last answer, for a car).
  int nearest(Vec3 place, int hint) const;
  /// The point `metres` further along the line from point `from`.
  int ahead(int from, float metres) const;
  /// Metres a second at which a car of that grip may pass the point.
  float speedAt(int index, const Grip& grip) const;
  float length() const { return length_; }

 private:
  int wrap(int index) const;

  std::vector<Vec3> points_;
  std::vector<Vec3> middle_;
  float roadHalfWidth_ = 0;
  std::vector<float> radius_;  // metres, of the bend at each point
  float spacing_ = 4;          // metres between points
  float length_ = 0;
};

}  // namespace kelvard
