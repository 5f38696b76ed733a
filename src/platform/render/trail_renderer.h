#pragma once

#include <vector>

#include "platform/render/listed.h"
#include "platform/render/sprite.h"

namespace kelvard {

/// A ribbon along the way that its object has lately come.
class TrailRenderer final : public Listed<TrailRenderer> {
 public:
  float time = 1;                                          // seconds that a point lasts
  Vec2 width{0.1f};                                        // metres, at the head and at the tail
  std::vector<Color> colors{kWhite, kWhite.withAlpha(0)};  // from the head
  /// Across the ribbon, its middle row; without one, a soft dot.
  Asset<Texture> texture;
  float glow = 0;
  bool lit = false;
  bool emitting = true;

  static void describe(Type<TrailRenderer>& type);

  void clear() { points_.clear(); }
  void addSprites(const Eye& eye, std::vector<SpriteQuad>& sprites) const;

 private:
  struct Point {
    Vec3 position;
    double time;
  };
  struct Edge {
    Vec3 left, right;
    Color color;
  };

  void onEnable() override;
  void onFirstFrame() override;
  void afterFrame() override;
  void validate() const override;

  void notePosition();
  Edge edgeAt(size_t index, const Eye& eye) const;

  std::vector<Point> points_;  // the oldest first
};

}  // namespace kelvard
