/*
 * Reads material recipes into finishes and applies them to faces. paint sets the vertex colours
 * while the shape still has its own coordinates, and projectTexture sets the texture coordinates
 * afterwards, at true size. For a finish with swatches, swatchOf decides in both: a colour that
 * names a swatch picks a cell of the texture, and the vertices carry just its brightness.
 */
#include "bake/model/finish.h"

#include <algorithm>
#include <glm/gtc/color_space.hpp>

#include "bake/recipe/expression.h"
#include "bake/recipe/noise.h"

namespace kelvard::baking {
namespace {

/// The directions of a texture's right and down on a face. Floors show it with +Z up; walls and roofs upright.
glm::mat3x2 projectionOf(const Face& face) {
  const glm::vec3 normal = glm::normalize(face.areaVector());
  // Corner normals that differ mean a curved face, which counts as floor up to a steeper slope:
  // with a normal.y of 0.7 it is projected from above, but a flat roof upright.
  const bool rolling = face.vertices[0].normal != face.vertices[1].normal;
  if (std::abs(normal.y) > (rolling ? 0.5f : 0.97f)) return glm::transpose(glm::mat2x3({1, 0, 0}, {0, 0, -1}));
  // The normal is not vertical here, so the cross product has a length.
  const glm::vec3 right = glm::normalize(glm::cross(normal, glm::vec3(0, 1, 0)));
  return glm::transpose(glm::mat2x3(right, glm::cross(normal, right)));
}

std::string textureOf(RecipeReader& reader, const Value& name) {
  if (!name) return "";
  if (!reader.cookbook().contains("textures/" + name.text() + ".png")) reader.open("textures", name.text(), name);
  return name.text();
}

std::optional<int> swatchOf(const Finish& finish, const Value& color) {
  if (!color || color.isMap() || finish.swatches.empty()) return std::nullopt;
  // 'Red*0.8' looks for the swatch 'Red'; what follows the star is left to swatchBrightness.
  const auto found = std::ranges::find(finish.swatches, color.text().substr(0, color.text().find('*')));
  return found == finish.swatches.end() ? std::nullopt : std::optional<int>(found - finish.swatches.begin());
}

glm::vec4 swatchBrightness(const Value& color) {
  const std::string text = color.text();
  const size_t star = text.find('*');
  return {glm::vec3(star == text.npos ? 1 : std::min(evaluate(text.substr(star + 1), color), 1.0)), 1};
}

/// Unlike a projection for each face, this carries a pattern on round the facets of a limb.
glm::vec2 alongNearestAxis(glm::vec3 point, glm::vec3 facing) {
  if (facing.y > std::max(facing.x, facing.z)) return {point.z, point.x};
  return {facing.x > facing.z ? point.z : point.x, -point.y};
}

void projectSwatch(Faces& faces, const Finish& finish, int swatch, uint64_t seed) {
  constexpr float kUsable = 0.36f;  // Either way from the middle; the rest keeps neighbours from bleeding in from afar.
  Bounds bounds;
  bounds.add(faces);
  // In a grid of 4, swatch 5 lies in column 1, row 1, and its middle at 1.5 cells is 0.375 of the
  // texture each way.
  const glm::vec2 middle = glm::vec2(swatch % kSwatchGrid, swatch / kSwatchGrid) + 0.5f;
  // The seed comes from the shape's place, so copies side by side can show different parts of the
  // cell.
  const glm::vec2 shift = (glm::vec2(chance(seed, 0), chance(seed, 1)) - 0.5f) * 0.25f;
  for (Face& face : faces) {
    const glm::vec3 facing = glm::abs(face.areaVector());
    for (Vertex& corner : face.corners()) {
      const glm::vec2 inCell = alongNearestAxis(corner.position - bounds.centre(), facing) / finish.tile + shift;
      corner.uv = (middle + glm::clamp(inCell, -kUsable, kUsable)) / static_cast<float>(kSwatchGrid);
    }
  }
}

}  // namespace

// Alpha stays as it is.
glm::vec4 toLinear(glm::vec4 srgb) { return glm::convertSRGBToLinear(srgb); }

Finish readFinish(RecipeReader& reader, const Value& user) {
  if (!user) return {.material = {.name = "plain"}};
  const Value recipe = reader.open("materials", user.text(), user);
  recipe.allowKeys(
      {kRecipeKeys, "texture tile fit color opacity roughness metallic glow cutout doubleSided surface swatches"});
  Finish finish{.tile = recipe["tile"].vec2(glm::vec2(1)),
                .fit = recipe["fit"].flag(),
                .glow = recipe["glow"].number(0),
                .surface = recipe["surface"].text("")};
  for (const Value& swatch : recipe["swatches"].items()) finish.swatches.push_back(swatch.text());
  // The last cell must stay free, as projectTexture gives it to colours that name no swatch. A
  // grid of 4 thus takes 15.
  if (finish.swatches.size() >= kSwatchGrid * kSwatchGrid) recipe["swatches"].fail("too many swatches");
  const glm::vec3 color = recipe.has("color") ? toLinear(reader.color(recipe["color"])) : glm::vec4(1);
  finish.material = {.name = user.text(),
                     .texture = textureOf(reader, recipe["texture"]),
                     .color = {color, glm::clamp(recipe["opacity"].number(1), 0.0f, 1.0f)},
                     .roughness = glm::clamp(recipe["roughness"].number(0.9f), 0.0f, 1.0f),
                     .metallic = glm::clamp(recipe["metallic"].number(0), 0.0f, 1.0f),
                     .doubleSided = recipe["doubleSided"].flag()};
  if (recipe.has("opacity")) finish.material.alpha = Material::Alpha::kBlend;
  // Comes second, so a cutout wins over opacity.
  if (recipe["cutout"].flag()) finish.material.alpha = Material::Alpha::kMask;
  return finish;
}

void paint(Faces& faces, RecipeReader& reader, const Finish& finish, const Value& color) {
  if (!color) return;
  Probe probe;
  const auto colorAt = [&](const Vertex& corner) {
    probe = {{"x", corner.position.x}, {"y", corner.position.y}, {"z", corner.position.z}, {"up", corner.normal.y}};
    return toLinear(swatchOf(finish, color) ? swatchBrightness(color) : reader.color(color.probed(&probe)));
  };
  // A colour that is not a map is worked out once, at the first corner, so it cannot vary over the
  // shape. There must be at least one face.
  const glm::vec4 first = colorAt(faces[0].vertices[0]);
  for (Face& face : faces) {
    for (Vertex& corner : face.corners()) corner.color = color.isMap() ? colorAt(corner) : first;
  }
}

void projectTexture(Faces& faces, const Finish& finish, const Value& color, glm::vec3 offset) {
  if (!finish.swatches.empty()) {
    return projectSwatch(faces, finish, swatchOf(finish, color).value_or(kSwatchGrid * kSwatchGrid - 1),
                         hashPoint(offset));
  }
  Bounds bounds;
  bounds.add(faces);
  // A flat shape has no size along one axis, and `fit` would divide by zero.
  const glm::vec3 size = glm::max(bounds.size(), 1e-6f);
  for (Face& face : faces) {
    const glm::mat3x2 projection = projectionOf(face);
    for (Vertex& corner : face.corners()) {
      // Fitted, the shape's box runs from 0 to 1 along its axes. Tiled, the offset lets the
      // pattern run on from one shape to the next: 3 along with a tile of 2 gives 1.5.
      corner.uv = finish.fit ? projection * ((corner.position - bounds.centre()) / size) + 0.5f
                             : projection * (corner.position + offset) / finish.tile;
    }
  }
}

}  // namespace kelvard::baking
