#include "vehicles/racing/racing_line.h"

#include <algorithm>
#include <cmath>

namespace kelvard {
namespace {

constexpr float kSpacing = 4;       // metres between the line's points
constexpr int kTightening = 300;    // rounds of pulling the line tight
constexpr int kBendReach = 3;       // points either side that a bend's radius is measured over
constexpr float kStraight = 10000;  // metres: the radius of a line with no bend
constexpr int kSearch = 12;         // points either side of the hint that `nearest` looks at first

Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.f * p1) + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                 (3.f * p1 - p0 - 3.f * p2 + p3) * t3);
}

/// The radius of the circle through three points on the ground.
float radiusThrough(Vec3 a, Vec3 b, Vec3 c) {
  const Vec3 ab = horizontal(b - a), bc = horizontal(c - b), ca = horizontal(a - c);
  const float twiceArea = std::abs(cross(ab, -ca).y);
  if (twiceArea < 1e-4f) return kStraight;
  return std::min(kStraight, length(ab) * length(bc) * length(ca) / (2 * twiceArea));
}

}  // namespace

RacingLine::RacingLine(const std::vector<Vec3>& route, float roadHalfWidth)
    : roadHalfWidth_(roadHalfWidth), spacing_(kSpacing) {
  const int count = static_cast<int>(route.size());
  if (count < 3) {
    points_ = middle_ = route;
    radius_.assign(route.size(), kStraight);
    return;
  }
  std::vector<Vec3> centre;
  for (int i = 0; i < count; ++i) {
    const auto point = [&](int k) { return route[static_cast<size_t>((k + count) % count)]; };
    const int pieces = std::max(1, static_cast<int>(std::round(distance(point(i), point(i + 1)) / kSpacing)));
    for (int piece = 0; piece < pieces; ++piece)
      centre.push_back(catmullRom(point(i - 1), point(i), point(i + 1), point(i + 2),
                                  static_cast<float>(piece) / static_cast<float>(pieces)));
  }
  points_ = centre;
  middle_ = centre;
  const size_t n = points_.size();
  for (int round = 0; round < kTightening; ++round) {
    for (size_t i = 0; i < n; ++i) {
      const Vec3 middle = (points_[(i + n - 1) % n] + points_[(i + 1) % n]) * 0.5f;
      Vec3 moved = points_[i] + (middle - points_[i]) * 0.5f;
      const Vec3 away = horizontal(moved - centre[i]);
      if (kelvard::length(away) > roadHalfWidth)
        moved = centre[i] + normalized(away) * roadHalfWidth + kUp * (moved.y - centre[i].y);
      points_[i] = moved;
    }
  }
  radius_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const int k = static_cast<int>(i);
    radius_[i] = radiusThrough(at(k - kBendReach), at(k), at(k + kBendReach));
  }
  for (size_t i = 0; i < n; ++i) length_ += kelvard::distance(points_[i], points_[(i + 1) % n]);
  spacing_ = length_ / static_cast<float>(n);
}

int RacingLine::wrap(int index) const {
  const int n = size();
  return ((index % n) + n) % n;
}

int RacingLine::nearest(Vec3 place, int hint) const {
  if (empty()) return 0;
  const auto distanceTo = [&](int index) { return lengthSquared(horizontal(at(index) - place)); };
  int best = wrap(hint);
  for (int offset = -kSearch; offset <= kSearch; ++offset)
    if (distanceTo(hint + offset) < distanceTo(best)) best = wrap(hint + offset);
  // A car put back on the track, or one that has lost the line, is found again anywhere on it.
  if (distanceTo(best) > 30 * 30)
    for (int index = 0; index < size(); ++index)
      if (distanceTo(index) < distanceTo(best)) best = index;
  return best;
}

int RacingLine::ahead(int from, float metres) const {
  return wrap(from + static_cast<int>(std::ceil(std::max(metres, 0.f) / spacing_)));
}

float RacingLine::speedAt(int index, const Grip& grip) const {
  if (empty()) return grip.top;
  // The slowest that any bend ahead allows, less what braking from here can shed on the way to it.
  const int reach = std::min(size(), static_cast<int>(grip.top * grip.top / (2 * grip.braking) / spacing_) + 1);
  float fastest = grip.top;
  for (int step = 0; step < reach; ++step) {
    const float bend = std::sqrt(grip.cornering * radius_[static_cast<size_t>(wrap(index + step))]);
    const float metres = static_cast<float>(step) * spacing_;
    fastest = std::min(fastest, std::sqrt(bend * bend + 2 * grip.braking * metres));
  }
  return fastest;
}

}  // namespace kelvard
