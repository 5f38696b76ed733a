#pragma once

#include <optional>
#include <vector>

#include "platform/content/model.h"
#include "platform/ui/widget.h"

namespace kelvard {

/// A picture of the interface is a whole texture.
using Sprite = Asset<Texture>;

/// A rounded rectangle, ring or polygon in a colour, or with a picture on it. Lengths are canvas units.
class Image final : public Widget {
 public:
  enum class Fit { Contain, Cover, Stretch };
  enum class Direction { Right, Left, Up, Down, Clockwise };

  ThemeColor color;
  Sprite sprite;
  Fit fit = Fit::Contain;
  /// Half the shorter side, or more, makes a pill or a disc.
  float radius = 0;
  /// A convex outline in place of the rectangle: clockwise points, 0..1 from its top left.
  std::vector<Vec2> polygon;
  /// Above 0, it is a ring of this thickness.
  float ring = 0;

  /// Darkens it toward the bottom by this part.
  float shade = 0;
  /// The colour that it blends into, toward one side.
  std::optional<ThemeColor> fadeTo;
  Direction fadeToward = Direction::Down;
  float border = 0;
  ThemeColor borderColor;
  /// How far its soft shadow reaches.
  float shadow = 0;
  ThemeColor shadowColor = kBlack.withAlpha(0.45f);

  Direction fillToward = Direction::Right;
  float spin = 0;  // degrees a real second, clockwise
  /// Whether it hides what lies under it from fingers and clicks. A fully clear image never does.
  bool blocksPointer = true;

  /// The part of it that is drawn, 0..1.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

  static void describe(Type<Image>& type);
  void prepare(Element& element) override;
  void draw(Painter& painter, Rect rect) override;
  void validate() const override;

 private:
  float fillAmount_ = 1;
};

}  // namespace kelvard
