/*
 * Turns one recipe part into faces with normals. A key in the part picks a row of the table, whose
 * builder reads the measures and makes the surface; roughening and normals follow in that order.
 * Most builders here only work out cross sections and leave the skin and end caps to `stack`, so
 * their sections must have equal numbers of points and come in order along the axis.
 */
#include "bake/model/shapes.h"

#include <algorithm>
#include <numbers>

#include "bake/model/rings.h"
#include "bake/recipe/noise.h"

namespace kelvard::baking {
namespace {

constexpr float kTurn = 2 * std::numbers::pi_v<float>;

/// An outline at some height along the axis of a shape.
struct Section {
  Outline outline;
  float height;
};

/// Outlines read as (x, z) about the y axis, (z, y) about x, and (x, y) about z.
Faces stack(const std::vector<Section>& sections, const std::string& axis) {
  std::vector<Ring> rings;
  for (const auto& [outline, h] : sections) {
    Ring& ring = rings.emplace_back();
    for (const glm::vec2& p : outline) {
      ring.push_back(axis == "y" ? glm::vec3(p.x, h, p.y) : axis == "x" ? glm::vec3(h, p.y, p.x) : glm::vec3(p, h));
    }
  }
  return solidFromRings(rings);
}

std::string axisOf(const Value& part, std::string_view fallback) {
  part["axis"].choice({"x", "y", "z"});
  return part["axis"].text(fallback);
}

// Callers pass their smallest radius or half measure as `most`, so bevels from opposite sides can
// meet in the middle but not cross.
float bevelOf(const Value& part, Detail detail, float most) {
  return detail == Detail::kFull ? std::clamp(part["bevel"].number(0), 0.0f, most) : 0;
}

// Far detail halves the sides, rounding up, but keeps four unless fewer were asked for: 10 become
// 5, 6 become 4, and 3 stay 3.
int sidesOf(const Value& part, Detail detail) {
  const int sides = part["sides"].count(3, 256, 10);
  return detail == Detail::kFar ? std::max(std::min(sides, 4), (sides + 1) / 2) : sides;
}

/// Starts half a step round, so that flats and not edges face the axes.
Outline ellipse(glm::vec2 radius, int sides) {
  Outline outline;
  for (int i = 0; i < sides; ++i) {
    const float angle = (i + 0.5f) * kTurn / sides;
    outline.push_back(radius * glm::vec2(std::sin(angle), -std::cos(angle)));
  }
  return outline;
}

// Gives eight points even for a cut of zero, where they coincide in pairs. A plain rectangle can
// thus be stacked with a cut one, as rings need equal counts.
Outline cutRectangle(glm::vec2 half, glm::vec2 cut) {
  const glm::vec2 in = half - cut;
  return {{half.x, -in.y}, {half.x, in.y},   {in.x, half.y},   {-in.x, half.y},
          {-half.x, in.y}, {-half.x, -in.y}, {-in.x, -half.y}, {in.x, -half.y}};
}

glm::vec3 sizeOf(const Value& size) {
  const glm::vec3 result = size.vec3();
  if (std::min({result.x, result.y, result.z}) <= 0) size.fail("a size must be more than zero");
  return result;
}

Faces box(const Value& part, Detail detail) {
  const glm::vec3 half = sizeOf(part["box"]) / 2.0f;
  const float bevel = bevelOf(part, detail, std::min({half.x, half.y, half.z}));
  const glm::vec2 taper = part["taper"].vec2(glm::vec2(1)), lean = part["lean"].vec2(glm::vec2(0));
  const auto section = [&](float y, bool isEnd) {
    const float rise = (y + half.y) / (2 * half.y);
    const glm::vec2 extent = glm::vec2(half.x, half.z) * glm::mix(glm::vec2(1), taper, rise);
    // A taper can shrink the extent below the bevel. Without this limit `extent - cut` would turn
    // negative and flip the outline over.
    const glm::vec2 cut = glm::min(extent, bevel);
    // Ends are plain rectangles drawn in by the bevel; inner sections keep the full extent with
    // cut corners. In a cube of 2 with bevel 0.5, the end at y = -1 reaches out to 0.5 and the
    // section at y = -0.5 to 1, which gives the slope between them.
    Section result{isEnd ? cutRectangle(extent - cut, {0, 0}) : cutRectangle(extent, cut), y};
    for (glm::vec2& point : result.outline) point += lean * rise;
    return result;
  };
  return stack(
      {section(-half.y, true), section(bevel - half.y, false), section(half.y - bevel, false), section(half.y, true)},
      "y");
}

Faces ramp(const Value& part, Detail) {
  const glm::vec3 half = sizeOf(part["ramp"]) / 2.0f;
  const Outline side{{-half.z, -half.y}, {half.z, -half.y}, {half.z, half.y}};
  return stack({{side, -half.x}, {side, half.x}}, "x");
}

Faces plane(const Value& part, Detail) {
  const glm::vec2 half = part["plane"].vec2() / 2.0f;
  Faces faces;
  addFace(faces, {{-half.x, 0, -half.y}, {-half.x, 0, half.y}, {half.x, 0, half.y}, {half.x, 0, -half.y}});
  return faces;
}

Faces revolve(const Outline& profile, const Value& part, Detail detail) {
  std::vector<Section> sections;
  for (const glm::vec2& point : profile) {
    // A radius of 0 draws the ring together into one point, which is how cones and lathe profiles
    // get a tip.
    sections.push_back({ellipse(glm::vec2(point.x), sidesOf(part, detail)), point.y});
  }
  return stack(sections, axisOf(part, "y"));
}

Faces cylinder(const Value& part, Detail detail) {
  const Value size = part["cylinder"];
  // The comparison serves as an index: `[radius, height]` reads entry 0 for both ends, `[bottom,
  // top, height]` reads entry 1 for the top.
  const float bottom = size.at(0).number(), top = size.at(size.size() > 2).number();
  const float half = size.at(size.size() > 2 ? 2 : 1).positive() / 2;
  const float bevel = bevelOf(part, detail, std::min({bottom, top, half}));
  return revolve({{bottom - bevel, -half}, {bottom, bevel - half}, {top, half - bevel}, {top - bevel, half}}, part,
                 detail);
}

Faces sphere(const Value& part, Detail detail) {
  const glm::vec3 radius = sizeOf(part["sphere"]);
  const float half = part["dome"].flag() ? 0.25f : 0.5f;
  const int sides = sidesOf(part, detail);
  const int bands = std::max(static_cast<int>(std::round(sides * half)), 2);
  std::vector<Section> sections;
  for (int band = 0; band <= bands; ++band) {
    const float angle = kTurn * half * band / bands;
    // In floats the sine of half a turn is not quite 0. Snapping it makes the lower pole a single
    // point.
    const float width = std::abs(std::sin(angle)) < 1e-4f ? 0 : std::sin(angle);
    sections.push_back({ellipse(glm::vec2(radius.x, radius.z) * width, sides), radius.y * std::cos(angle)});
  }
  return stack(sections, "y");
}

Outline outlineOf(const Value& points, size_t least) {
  Outline outline;
  for (const Value& point : points.items()) outline.push_back(point.vec2());
  outline.erase(std::unique(outline.begin(), outline.end()), outline.end());
  if (outline.size() < least) points.fail("too few points");
  return outline;
}

Faces lathe(const Value& part, Detail detail) { return revolve(outlineOf(part["lathe"], 2), part, detail); }

Faces extrude(const Value& part, Detail detail) {
  Outline outline = outlineOf(part["extrude"], 3);
  // Rings close themselves, so a repeated first point would only add an edge of no length.
  if (outline.front() == outline.back()) outline.pop_back();
  const float half = part["depth"].positive() / 2, bevel = bevelOf(part, detail, half);
  const Outline face = inset(outline, bevel);
  return stack({{face, -half}, {outline, bevel - half}, {outline, half - bevel}, {face, half}}, axisOf(part, "z"));
}

Faces loft(const Value& part, Detail detail) {
  std::vector<Section> sections;
  for (const Value& row : part["loft"].items()) {
    const glm::vec2 half = glm::vec2(row.at(1).number(), row.at(2).number()) / 2.0f;
    const glm::vec2 shift(row.size() > 3 ? row.at(3).number() : 0, row.size() > 4 ? row.at(4).number() : 0);
    // The choice hangs on the part and not on the row, so the sections of a loft match in their
    // number of points.
    Outline outline = part.has("sides") ? ellipse(half, sidesOf(part, detail))
                                        : cutRectangle(half, half * part["round"].number(0.5f));
    for (glm::vec2& point : outline) point += shift;
    sections.push_back({outline, row.at(0).number()});
  }
  if (sections.size() < 2) part.fail("a loft needs at least two sections");
  return stack(sections, axisOf(part, "y"));
}

// The first row whose key the part has wins, so order matters if a part has two. At 50 degrees a
// cylinder of 10 sides, whose walls turn by 36, is shaded round, while one of 6, turning by 60,
// keeps its edges.
constexpr Shape kShapes[] = {
    {"box", "bevel taper lean", 0, box},
    {"ramp", "", 0, ramp},
    {"plane", "", 0, plane},
    {"cylinder", "bevel sides axis", 50, cylinder},
    {"sphere", "sides dome", 65, sphere},
    {"lathe", "sides axis", 50, lathe},
    {"extrude", "depth bevel axis", 0, extrude},
    {"loft", "sides round axis", 0, loft},
    {"wall", "holes", 0, wallFaces},
    {"tube", "radius sides closed curve", 65, tubeFaces},
    {"sweep", "profile closed curve open", 30, sweepFaces},
    {"terrain", "cells height", 60, terrainFaces},
};

/// Shifts each point by chance; points that coincide stay together.
void roughen(Faces& faces, float amount, uint64_t seed) {
  for (Face& face : faces) {
    for (Vertex& corner : face.corners()) {
      // The hash must be taken before the corner moves: faces that share a point then get the same
      // shift, and no gap opens between them.
      const uint64_t hash = mixHash(seed, hashPoint(corner.position));
      corner.position += (glm::vec3(chance(hash, 0), chance(hash, 1), chance(hash, 2)) * 2.0f - 1.0f) * amount;
    }
  }
}

}  // namespace

const Shape* shapeOf(const Value& part) {
  const auto shape = std::ranges::find_if(kShapes, [&](const Shape& s) { return part.has(s.key); });
  return shape == std::end(kShapes) ? nullptr : shape;
}

Faces buildShape(const Shape& shape, const Value& part, Detail detail) {
  Faces faces = shape.faces(part, detail);
  if (faces.empty()) part.fail("the shape has no surface");
  if (part.has("rough")) roughen(faces, part["rough"].number(), part.seed());
  // Normals come after roughening because they depend on the moved faces. Rough shapes default to
  // 0 degrees, which leaves their facets visible.
  computeNormals(faces, part["smooth"].number(part.has("rough") ? 0 : shape.smoothAngle));
  return faces;
}

}  // namespace kelvard::baking
