/*
 * Builds masks, functions that tell how much of a point a layer covers. `maskKindOf` picks the
 * kind by the layer's key, and its maker reads the settings once and captures them by value, so
 * the mask itself only computes. Points are measured from the middle of the canvas. Most figures
 * reduce to a signed distance, negative inside, which `figure` turns into coverage.
 */
#include "bake/texture/masks.h"

#include <algorithm>

#include "bake/recipe/noise.h"

namespace kelvard::baking {
namespace {

using Polygon = std::vector<glm::vec2>;

glm::vec2 toUnit(glm::vec2 point, glm::vec2 canvas) { return point / canvas + 0.5f; }

// Whole counts of at least 1 keep bricks and cells unbroken where the canvas repeats, and keep the
// divisions by them valid.
glm::ivec2 countsOf(const Value& value) { return glm::max(glm::round(value.vec2()), 1.0f); }

Mask noise(const Value& layer, glm::vec2 canvas, float) {
  const glm::ivec2 bumps = countsOf(layer["noise"]);
  return [=, octaves = layer["octaves"].count(1, 8, 3), seed = layer.seed()](glm::vec2 point) {
    return Coverage{layeredNoise(toUnit(point, canvas) * glm::vec2(bumps), bumps, octaves, seed)};
  };
}

Mask cells(const Value& layer, glm::vec2 canvas, float pixel) {
  const glm::ivec2 count = countsOf(layer["cells"]);
  const float gap = layer["gap"].number(2), soft = layer["soft"].positive(pixel);
  return [=, seed = layer.seed()](glm::vec2 point) {
    const CellSample sample = cellNoise(toUnit(point, canvas) * glm::vec2(count), count, seed);
    // Scales the distance from cells to pixels, then takes off half the gap, as the cell next door
    // gives up the other half. With a gap of 2 and a softness of 1, coverage is 0.5 at 1 pixel
    // from the border and full at 1.5.
    return Coverage{glm::clamp((sample.toBorder * canvas.x / count.x - gap / 2) / soft + 0.5f, 0.0f, 1.0f),
                    sample.cell};
  };
}

// For a half size of (10, 5) without rounding, the point (13, 9) is 3 and 4 beyond, so 5 away; the
// centre gives -5. Rounding shrinks the box first and then moves its edge back out by as much.
float distanceToBox(glm::vec2 point, glm::vec2 half, float rounding) {
  const glm::vec2 beyond = glm::abs(point) - half + rounding;
  return glm::length(glm::max(beyond, 0.0f)) + std::min(std::max(beyond.x, beyond.y), 0.0f) - rounding;
}

Mask bricks(const Value& layer, glm::vec2 canvas, float pixel) {
  const glm::vec2 count = countsOf(layer["bricks"]), gap = layer["gap"].vec2(glm::vec2(2));
  const float shift = layer["shift"].number(0.5f), soft = layer["soft"].positive(pixel),
              rounding = layer["round"].number(0);
  return [=, seed = layer.seed()](glm::vec2 point) {
    glm::vec2 grid = glm::fract(toUnit(point, canvas)) * count;
    // The shift grows with each row: at 0.5, row 1 moves by half a brick and row 2 by a whole one.
    // The remainder brings a brick pushed off one side back in at the other, with the same number
    // and so the same hash.
    grid.x = glm::mod(grid.x + shift * std::floor(grid.y), count.x);
    const glm::vec2 brick = canvas / count;
    const float distance = distanceToBox((glm::fract(grid) - 0.5f) * brick, (brick - gap) / 2.0f, rounding);
    return Coverage{glm::clamp(0.5f - distance / soft, 0.0f, 1.0f), mixHash(seed, hashPoint({glm::floor(grid), 0}))};
  };
}

Mask stripes(const Value& layer, glm::vec2 canvas, float) {
  return [=, waves = layer["stripes"].vec2()](glm::vec2 point) {
    // `waves` counts the waves across the canvas in x and y: (4, 0) gives four upright stripes.
    // Fractions would not meet at the edges.
    return Coverage{0.5f + 0.5f * std::cos(glm::radians(360 * glm::dot(toUnit(point, canvas), waves)))};
  };
}

/// A figure, given by the signed distance to its edge, with the layer's `grow`, `stroke` and `soft`.
Mask figure(const Value& layer, float pixel, std::function<float(glm::vec2)> distanceTo) {
  const float grow = layer["grow"].number(0), stroke = layer["stroke"].number(0), soft = layer["soft"].positive(pixel);
  return [=](glm::vec2 point) {
    float distance = distanceTo(point) - grow;
    // The stroke lies half on each side of the edge, after `grow` has moved it. With a stroke of 4
    // and a softness of 1, coverage is full up to 1.5 pixels from the edge and gone at 2.5.
    if (stroke > 0) distance = std::abs(distance) - stroke / 2;
    return Coverage{glm::clamp(0.5f - distance / soft, 0.0f, 1.0f)};
  };
}

Mask circle(const Value& layer, glm::vec2, float pixel) {
  return figure(layer, pixel, [radius = layer["circle"].number()](glm::vec2 p) { return glm::length(p) - radius; });
}

Mask rectangle(const Value& layer, glm::vec2, float pixel) {
  const float rounding = layer["round"].number(0);
  return figure(layer, pixel,
                [=, half = layer["rect"].vec2() / 2.0f](glm::vec2 p) { return distanceToBox(p, half, rounding); });
}

float distanceToOutline(const Polygon& corners, bool closed, glm::vec2 point) {
  float nearest = 1e9f;
  bool inside = false;
  // An open line leaves out the last edge, which would lead back to the first corner.
  for (size_t i = 0; i + !closed < corners.size(); ++i) {
    const glm::vec2 from = corners[i], to = corners[(i + 1) % corners.size()], edge = to - from;
    // The tiny addend keeps two equal corners from dividing zero by zero.
    const float along = glm::clamp(glm::dot(point - from, edge) / (glm::dot(edge, edge) + 1e-9f), 0.0f, 1.0f);
    nearest = std::min(nearest, glm::distance(point, from + edge * along));
    // Each edge crossed to the right of the point flips `inside`, so areas that an outline covers
    // twice count as outside. The division is reached only if the edge's ends lie on different
    // sides in y, so `edge.y` is not 0 there.
    inside ^= (from.y > point.y) != (to.y > point.y) && point.x < from.x + edge.x * (point.y - from.y) / edge.y;
  }
  return inside && closed ? -nearest : nearest;
}

Mask polygon(const Value& layer, glm::vec2, float pixel) {
  const bool closed = layer.has("polygon");
  Polygon corners;
  for (const Value& corner : layer[closed ? "polygon" : "line"].items()) corners.push_back(corner.vec2());
  // Called for its check alone. An open line has no inside, so without a stroke its coverage would
  // not get past a half.
  if (!closed) layer["stroke"].positive();
  return figure(layer, pixel, [=](glm::vec2 p) { return distanceToOutline(corners, closed, p); });
}

Mask star(const Value& layer, glm::vec2, float pixel) {
  const int points = layer["points"].count(2, 100, 5);
  Polygon corners;
  for (int i = 0; i < points * 2; ++i) {
    const float angle = glm::radians(180.0f * i / points);
    // The two radii take turns, starting straight up with the first. Five points make ten corners,
    // 36 degrees apart.
    corners.push_back(layer["star"].vec2()[i % 2] * glm::vec2(std::sin(angle), std::cos(angle)));
  }
  return figure(layer, pixel, [=](glm::vec2 p) { return distanceToOutline(corners, true, p); });
}

Mask text(const Value& layer, glm::vec2, float) {
  return letteringMask(layer["text"].text(), layer["font"], layer["height"].positive(), layer["spacing"].number(0));
}

// Each row holds the key, the other settings that go with it, and the maker. `polygon` serves two
// keys and asks the layer which one it has.
constexpr MaskKind kMaskKinds[] = {
    {"noise", "octaves", noise},
    {"cells", "gap soft", cells},
    {"bricks", "gap shift round soft", bricks},
    {"stripes", "", stripes},
    {"circle", "grow stroke soft", circle},
    {"rect", "round grow stroke soft", rectangle},
    {"polygon", "grow stroke soft", polygon},
    {"line", "stroke soft", polygon},
    {"star", "points grow stroke soft", star},
    {"text", "font height spacing", text},
};

}  // namespace

// The first match in the table wins if a layer has several keys. Null means that the layer has
// none of them.
const MaskKind* maskKindOf(const Value& layer) {
  const auto kind = std::ranges::find_if(kMaskKinds, [&](const MaskKind& k) { return layer.has(k.key); });
  return kind == std::end(kMaskKinds) ? nullptr : kind;
}

}  // namespace kelvard::baking
