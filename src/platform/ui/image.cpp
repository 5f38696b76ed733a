/*
 * Draws a rounded rectangle, polygon, ring or pie with a colour, a gradient or a picture. `draw`
 * first settles the paint for the whole rectangle, then narrows the shape to the filled part, so a
 * partly filled picture is uncovered and not squeezed. Rings and pies leave early, before shadow
 * and border.
 */
#include "platform/ui/image.h"

#include <stdexcept>

#include "platform/scene/type.h"
#include "platform/ui/drawing/painter.h"

namespace kelvard {
namespace {

using enum Image::Direction;

// y counts downward here. `Clockwise` has no side of its own and gives the same vector as `Down`.
Vec2 vectorOf(Image::Direction direction) {
  if (direction == Right || direction == Left) return {direction == Right ? 1 : -1, 0};
  return {0, direction == Up ? -1 : 1};
}

/// Where the whole picture lies.
Rect pictureIn(Rect rect, const Texture& texture, Image::Fit fit) {
  if (fit == Image::Fit::Stretch) return rect;
  // A 200 x 100 texture in a 100 x 100 rectangle has scales 0.5 and 1: `Contain` makes it 100 x
  // 50, `Cover` 200 x 100.
  const Vec2 pixels(texture.width, texture.height), scales = rect.size() / pixels;
  const Vec2 size = pixels * (fit == Image::Fit::Cover ? std::max(scales.x, scales.y) : std::min(scales.x, scales.y));
  return {rect.center().x - size.x / 2, rect.center().y - size.y / 2, size.x, size.y};
}

Rect filledPart(Rect rect, Image::Direction toward, float amount) {
  // `empty` is what stays undrawn. At 200 wide and a quarter filled it is 150, and toward the left
  // the drawn part starts 150 further right.
  const Vec2 direction = vectorOf(toward), empty = glm::abs(direction) * rect.size() * (1 - amount);
  return {rect.x + (direction.x < 0 ? empty.x : 0), rect.y + (direction.y < 0 ? empty.y : 0), rect.width - empty.x,
          rect.height - empty.y};
}

Color lightened(Color color, float amount) {
  return lerp(color, kWhite, amount).withAlpha(lerp(color.a, 1, amount * (color.a > 0 ? 0.5f : 1)));
}

Paint paintOf(const Image& image, Rect rect, float highlight) {
  // A clear image has no colour to lighten, so the highlight appears as a white veil over it.
  const Color base = image.color.a > 0 ? lightened(image.color, highlight) : kWhite.withAlpha(highlight);
  const Color shaded = lerp(base, kBlack.withAlpha(base.a), image.shade);
  const Vec2 half = vectorOf(image.fadeToward) * rect.size() / 2.0f;
  // The gradient runs through the centre from edge to edge. `fadeTo` takes the place of `shade`
  // when both are set.
  Paint paint{base, image.fadeTo ? Color(*image.fadeTo) : shaded, rect.center() - half, rect.center() + half};
  if (image.sprite) {
    paint.texture = image.sprite;
    paint.picture = pictureIn(rect, *image.sprite, image.fit);
  }
  return paint;
}

Outline outlineOf(const Image& image, const Painter& painter, Rect rect) {
  if (image.polygon.empty()) return painter.roundedOutline(rect, image.radius);
  Outline outline;
  for (const Vec2& point : image.polygon) outline.push_back(Vec2(rect.x, rect.y) + point * rect.size());
  return outline;
}

}  // namespace

void Image::describe(Type<Image>& type) {
  type.field("color", &Image::color)
      .field("sprite", &Image::sprite)
      .field("fit", &Image::fit)
      .field("radius", &Image::radius)
      .field("polygon", &Image::polygon)
      .field("ring", &Image::ring)
      .field("shade", &Image::shade)
      .field("fadeTo", &Image::fadeTo)
      .field("fadeToward", &Image::fadeToward)
      .field("border", &Image::border)
      .field("borderColor", &Image::borderColor)
      .field("shadow", &Image::shadow)
      .field("shadowColor", &Image::shadowColor)
      .field("fillAmount", &Image::fillAmount_)
      .field("fillToward", &Image::fillToward)
      .field("spin", &Image::spin)
      .field("blocksPointer", &Image::blocksPointer);
}

void Image::validate() const {
  if (!polygon.empty() && polygon.size() < 3) throw std::invalid_argument("a polygon needs three points or more");
}

// Adds to `solid` and does not overwrite it, so a value that is already true stays.
void Image::prepare(Element& element) { element.solid |= blocksPointer && color.a > 0; }

void Image::draw(Painter& painter, Rect rect) {
  if (fillAmount_ <= 0 || rect.width <= 0 || rect.height <= 0) return;
  const Paint paint = paintOf(*this, rect, painter.highlight());
  // With `Contain` this trims the shape to the picture; with `Cover` it leaves the rectangle as it
  // is.
  if (sprite) rect = intersection(rect, paint.picture);
  if (ring > 0 || fillToward == Clockwise) {
    const float outer = std::min(rect.width, rect.height) / 2;
    // Wrapped to one turn before the cast to float: a spin of 90 after 5 seconds is 450, so 90
    // degrees.
    const auto start = static_cast<float>(std::fmod(realTime() * spin, 360.0));
    // A thickness equal to the radius leaves no hole, which makes a pie.
    return painter.arc(rect.center(), outer, ring > 0 ? ring : outer, start, 360 * fillAmount_, paint);
  }
  rect = filledPart(rect, fillToward, fillAmount_);
  if (shadow > 0) painter.shadow(rect, radius, shadow, shadowColor.withAlpha(shadowColor.a * color.a));
  const Outline outline = outlineOf(*this, painter, rect);
  painter.fill(outline, paint);
  if (border > 0) painter.border(outline, border, {borderColor});
}

}  // namespace kelvard
