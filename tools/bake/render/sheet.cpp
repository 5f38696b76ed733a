/*
 * Lays out pictures of several shots in a grid. Each shot first yields one or more pictures of the
 * cell's size, which are then backed with a sky and pasted row by row.
 */
#include "bake/render/sheet.h"

#include "bake/render/portrait.h"

namespace kelvard::baking {
namespace {

void fillBackdrop(Image& picture) {
  for (int y = 0; y < picture.size.y; ++y) {
    // The gradient is opaque, so clear parts of a picture show it in full.
    const glm::vec4 sky = glm::mix(glm::vec4(0.5f, 0.63f, 0.78f, 1), glm::vec4(0.8f, 0.8f, 0.78f, 1),
                                   static_cast<float>(y) / picture.size.y);
    for (int x = 0; x < picture.size.x; ++x) picture.at(x, y) = over(picture.at(x, y), sky);
  }
}

Image tiled(const Image& texture, glm::ivec2 size) {
  Image picture(size);
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) picture.at(x, y) = texture.at(x % texture.size.x, y % texture.size.y);
  }
  return picture;
}

void addPictures(std::vector<Image>& pictures, Commission& commission, const Value& shot, glm::ivec2 size) {
  // A texture shot gives a single picture; its other options are not read.
  if (shot.has("texture"))
    return pictures.push_back(tiled(*commission.texture(shot["texture"].text(), shot["texture"]), size));
  const Value options = shot.isMap() ? shot : Value();
  const int frames = options["frames"].count(1, 100, 1);
  // Every view is drawn with every frame, frames changing fastest. The absent view stands for the
  // shot's own.
  for (const Value& view : options.has("views") ? options["views"].items() : std::vector{Value()}) {
    for (int frame = 0; frame < frames; ++frame) {
      // Four frames fall at 0, 0.25, 0.5 and 0.75. A single frame passes no time, so the shot's
      // own applies.
      const auto time = frames > 1 ? std::optional(static_cast<float>(frame) / frames) : std::nullopt;
      pictures.push_back(renderPortrait(commission, shot, size, view, time));
    }
  }
}

}  // namespace

Image renderSheet(Studio& studio, const std::vector<Value>& shots, glm::ivec2 cellSize, int columns) {
  std::vector<Image> pictures;
  Commission commission(studio);
  for (const Value& shot : shots) addPictures(pictures, commission, shot, cellSize);
  const int count = static_cast<int>(pictures.size());
  // Seven pictures in three columns take three rows; two take a sheet only two cells wide.
  // `columns` must be at least 1.
  Image sheet(cellSize * glm::ivec2(std::min(columns, count), (count + columns - 1) / columns), {0, 0, 0, 1});
  for (int i = 0; i < count; ++i) {
    fillBackdrop(pictures[i]);
    sheet.paste(pictures[i], cellSize * glm::ivec2(i % columns, i / columns));
  }
  return sheet;
}

}  // namespace kelvard::baking
