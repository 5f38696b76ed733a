/*
 * Paints a texture recipe by running its layers in order over one image, each blended onto what is
 * already there. Painter walks the layer tree, multiplying each copy's placement onto its parent's
 * and handing colour down until a layer has nothing nested. cover() then takes every pixel back
 * through the inverse of that matrix and asks a Brush or a rendered picture for the colour there.
 * A recipe with swatches gets a Painter for each, pasted into a grid.
 */
#include "bake/texture/painter.h"

#include <fmt/format.h>

#include <algorithm>

#include "bake/model/finish.h"
#include "bake/recipe/copies.h"
#include "bake/recipe/curves.h"
#include "bake/recipe/noise.h"
#include "bake/render/portrait.h"
#include "bake/texture/masks.h"

namespace kelvard::baking {
namespace {

constexpr std::string_view kLayerKeys =
    "at turn scale color opacity blend range invert vary mask layers use with render";

// The order is that of the words in cover(), whose index is cast to this type; change both
// together.
enum class Blend { kOver, kMultiply, kAdd, kErase, kInside };

// Multiply and inside keep the alpha beneath, so they never extend the shape that is there, while
// add can. Erase uses only the layer's alpha: 0.25 over an alpha of 0.8 leaves 0.6.
glm::vec4 blended(Blend blend, glm::vec4 top, glm::vec4 bottom) {
  const glm::vec3 above(top), below(bottom);
  switch (blend) {
    case Blend::kMultiply: return {glm::mix(below, below * above, top.a), bottom.a};
    case Blend::kAdd: return {below + above * top.a, std::max(top.a, bottom.a)};
    case Blend::kErase: return {below, bottom.a * (1 - top.a)};
    case Blend::kInside: return {glm::mix(below, above, top.a), bottom.a};
    default: return over(top, bottom);
  }
}

/// The colour and coverage of one copy of a layer, point by point.
class Brush {
 public:
  // The mask and the gradient's position are bound to the address of probe_, which at() refills
  // before reading them, so a Brush must stay where it was built.
  Brush(RecipeReader& reader, const Value& layer, const Value& color, glm::vec2 canvas, float pixel)
      : canvas_(canvas),
        range_(layer["range"].vec2({0, 1})),
        invert_(layer["invert"].flag()),
        vary_(layer["vary"].number(0)),
        extraMask_(layer.probed(&probe_)["mask"]) {
    // at() divides by the difference. The ends may still run backwards: with a range of 1 to 0, an
    // amount of 0.25 becomes 0.75.
    if (range_.x == range_.y) layer["range"].fail("the ends of a range must differ");
    if (const MaskKind* kind = maskKindOf(layer)) mask_ = kind->make(layer, canvas, pixel);
    ramp_ = color.isMap() ? reader.gradientStops(color) : std::vector{color ? reader.color(color) : glm::vec4(1)};
    if (color.isMap()) rampPlace_ = color.probed(&probe_)["by"];
  }

  glm::vec4 at(glm::vec2 point) {
    const Coverage coverage = mask_ ? mask_(point) : Coverage{};
    float amount = glm::clamp((coverage.amount - range_.x) / (range_.y - range_.x), 0.0f, 1.0f);
    if (invert_) amount = 1 - amount;
    if (amount > 0 && (extraMask_ || ramp_.size() > 1)) {
      // On a canvas 256 wide, x = 64 gives u = 0.75. r is 0 in the middle, 1 at the middle of an
      // edge and about 1.41 in a corner.
      const glm::vec2 unit = point / canvas_ + 0.5f;
      probe_ = {{"x", point.x},
                {"y", point.y},
                {"u", unit.x},
                {"v", unit.y},
                {"r", glm::length(unit * 2.0f - 1.0f)},
                {"piece", chance(coverage.piece, 1)}};
      amount *= glm::clamp(extraMask_.number(1), 0.0f, 1.0f);
    }
    const glm::vec4 color = amount > 0 && ramp_.size() > 1 ? alongGradient(ramp_, rampPlace_.number()) : ramp_[0];
    return {glm::vec3(color) * (1 - vary_ * chance(coverage.piece, 0)), color.a * amount};
  }

 private:
  Probe probe_;
  glm::vec2 canvas_;
  glm::vec2 range_;
  bool invert_;
  float vary_;
  Value extraMask_;
  Mask mask_;
  std::vector<glm::vec4> ramp_;
  Value rampPlace_;
};

/// Layers are placed as parts on the ground are, seen from above: a picture's y is the ground's z.
class Painter {
 public:
  Painter(Commission& commission, glm::ivec2 size) : commission_(commission), image_(size) {}

  Image paint(const Value& layers) && {
    addLayers(layers, glm::mat4(1), {});
    return std::move(image_);
  }

 private:
  void addLayers(const Value& layers, const glm::mat4& parent, const Value& color) {
    for (const Value& layer : layers.items()) {
      if (!layer.isMap()) {
        // A bare colour floods the whole canvas whatever the parent's placement, replacing the
        // layers painted before it.
        std::ranges::fill(image_.pixels, commission_.reader().color(layer));
        continue;
      }
      const MaskKind* kind = maskKindOf(layer);
      layer.allowKeys({kCopyKeys, kLayerKeys, kind ? kind->key : "", kind ? kind->options : ""});
      forEachCopy(
          layer, [&](const Copy& copy) { addCopy(copy, parent, copy.item.has("color") ? copy.item["color"] : color); });
    }
  }

  void addCopy(const Copy& copy, const glm::mat4& parent, const Value& color) {
    const Value& layer = copy.item;
    const glm::vec2 at = layer["at"].vec2({0, 0}), scale = layer["scale"].vec2({1, 1});
    // cover() inverts the matrix and addBrushed() divides by the root of its determinant; a zero
    // on either axis would break both.
    if (scale.x * scale.y == 0) layer["scale"].fail("a scale cannot be zero");
    const glm::mat4 matrix =
        parent * copy.placement({at.x, 0, at.y}, eulerTurn({0, layer["turn"].number(0), 0}), {scale.x, 1, scale.y});
    if (layer.has("render")) return addPicture(layer, matrix);
    if (!layer.has("use") && !layer.has("layers")) return addBrushed(layer, matrix, color);
    // The shared recipe comes first, so the layer's own sublayers land on top of it; both get the
    // same matrix and colour.
    if (layer.has("use")) {
      commission_.reader().use("textures", layer,
                               [&](const Value& recipe) { addLayers(recipe["layers"], matrix, color); });
    }
    addLayers(layer["layers"], matrix, color);
  }

  void addBrushed(const Value& layer, const glm::mat4& matrix, const Value& color) {
    // The root of the determinant is the mean scale in the plane: if nothing else scales, 2 by 2
    // gives 4, and so a pixel 0.5 units wide. abs() admits mirrored layers.
    const float pixel = 1 / std::sqrt(std::abs(glm::determinant(matrix)));
    Brush brush(commission_.reader(), layer, color, image_.size, pixel);
    cover(layer, matrix, [&](glm::vec2 point) { return brush.at(point); });
  }

  void addPicture(const Value& layer, const glm::mat4& matrix) {
    const Image picture = renderPortrait(commission_, layer["render"], image_.size);
    const Value tint = layer["color"];
    const glm::vec3 silhouette = tint ? commission_.reader().color(tint) : glm::vec4(0);
    cover(layer, matrix, [&](glm::vec2 point) {
      // The layer's y points up and the picture's rows run down, hence the flip; the layer's
      // origin falls on the picture's middle.
      const glm::vec2 uv = point * glm::vec2(1, -1) / glm::vec2(picture.size) + 0.5f;
      const glm::vec4 seen = uv == glm::clamp(uv, 0.0f, 1.0f) ? picture.sample(uv) : glm::vec4(0);
      return tint ? glm::vec4(silhouette, seen.a) : seen;
    });
  }

  void cover(const Value& layer, const glm::mat4& matrix, const std::function<glm::vec4(glm::vec2)>& colorAt) {
    const auto blend = static_cast<Blend>(layer["blend"].choice({"over", "multiply", "add", "erase", "inside"}));
    const glm::vec4 opacity(1, 1, 1, glm::clamp(layer["opacity"].number(1), 0.0f, 1.0f));
    const glm::mat4 toLayer = glm::inverse(matrix);
    for (int y = 0; y < image_.size.y; ++y) {
      for (int x = 0; x < image_.size.x; ++x) {
        // Samples at pixel centres, with the origin in the middle and y up: on an untransformed
        // 256 by 256 canvas, the top left pixel is at -127.5, 127.5.
        const glm::vec4 point =
            toLayer * glm::vec4(x + 0.5f - image_.size.x / 2.0f, 0, image_.size.y / 2.0f - y - 0.5f, 1);
        image_.at(x, y) = blended(blend, colorAt({point.x, point.z}) * opacity, image_.at(x, y));
      }
    }
  }

  Commission& commission_;
  Image image_;
};

// Each swatch is painted on a canvas the size of its cell, so its layers are centred there and
// cannot spill into the next. Swatches that the recipe leaves out stay white.
Image paintSwatches(Commission& commission, const Value& recipe, glm::ivec2 size) {
  const Finish finish = readFinish(commission.reader(), recipe["material"]);
  const Value swatches = recipe["swatches"];
  swatches.allowKeys({fmt::format("{}", fmt::join(finish.swatches, " "))});
  Image sheet(size, glm::vec4(1));
  for (int i = 0; i < std::ssize(finish.swatches); ++i) {
    if (!swatches.has(finish.swatches[i])) continue;
    const glm::ivec2 cell = size / kSwatchGrid;
    sheet.paste(Painter(commission, cell).paint(swatches[finish.swatches[i]]),
                cell * glm::ivec2(i % kSwatchGrid, i / kSwatchGrid));
  }
  return sheet;
}

}  // namespace

Image paintTexture(Commission& commission, const Value& recipe) {
  recipe.allowKeys({kRecipeKeys, "size layers material swatches"});
  const glm::vec2 size = recipe["size"].vec2(glm::vec2(256));
  // Checked before the conversion to whole pixels, so that no side can truncate to 0.
  if (size != glm::clamp(size, 1.0f, 4096.0f)) recipe["size"].fail("a texture's sides lie between 1 and 4096 pixels");
  if (recipe.has("swatches")) return paintSwatches(commission, recipe, size);
  if (!recipe.has("layers")) recipe.fail("a texture needs 'layers' or 'swatches'");
  return Painter(commission, size).paint(recipe["layers"]);
}

}  // namespace kelvard::baking
