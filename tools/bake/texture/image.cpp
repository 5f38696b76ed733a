/*
 * Works on pictures held as floats, from sampling and blending to PNG and back. Alpha is straight,
 * so wherever colours are averaged or blended they are first weighted by it.
 */
#include "bake/texture/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <memory>

namespace kelvard::baking {

glm::vec4 Image::sample(glm::vec2 uv) const {
  // Adding `size` keeps the point positive, so the cast rounds down. In a width of 4, u = 0 gives
  // 3.5: half of column 3 and half of column 0, which joins the edges.
  const glm::vec2 point = glm::fract(uv) * glm::vec2(size) + glm::vec2(size) - 0.5f, weight = glm::fract(point);
  const glm::ivec2 low = glm::ivec2(point) % size, high = (low + 1) % size;
  return glm::mix(glm::mix(at(low.x, low.y), at(high.x, low.y), weight.x),
                  glm::mix(at(low.x, high.y), at(high.x, high.y), weight.x), weight.y);
}

// Overwrites alpha as well and does not clip: `other` must fit in at `corner`.
void Image::paste(const Image& other, glm::ivec2 corner) {
  for (int y = 0; y < other.size.y; ++y) std::copy_n(&other.at(0, y), other.size.x, &at(corner.x, corner.y + y));
}

Image Image::shrunk(int factor) const {
  Image small(size / factor);
  for (int y = 0; y < small.size.y * factor; ++y) {
    for (int x = 0; x < small.size.x * factor; ++x) {
      // One opaque red pixel among three clear ones becomes pure red with an alpha of 0.25, not a
      // darker red. Rows and columns beyond a multiple of `factor` are dropped.
      small.at(x / factor, y / factor) += glm::vec4(glm::vec3(at(x, y)), 1) * at(x, y).a;
    }
  }
  for (glm::vec4& sum : small.pixels) sum = {glm::vec3(sum) / std::max(sum.a, 1e-6f), sum.a / (factor * factor)};
  return small;
}

glm::vec4 over(glm::vec4 top, glm::vec4 bottom) {
  const float alpha = top.a + bottom.a * (1 - top.a);
  if (alpha <= 0) return top;  // Clear pixels take the colour too, which keeps filtered edges from darkening.
  return {glm::mix(glm::vec3(bottom), glm::vec3(top), top.a / alpha), alpha};
}

std::string encodePng(const Image& image) {
  // A picture that is opaque all over is stored without its alpha channel.
  const int channels = std::ranges::all_of(image.pixels, [](glm::vec4 p) { return p.a > 0.998f; }) ? 3 : 4;
  std::vector<unsigned char> samples;
  for (const glm::vec4& pixel : image.pixels) {
    for (int c = 0; c < channels; ++c) samples.push_back(std::lround(std::clamp(pixel[c], 0.0f, 1.0f) * 255));
  }
  std::string png;
  const auto collect = [](void* to, void* data, int size) {
    static_cast<std::string*>(to)->append(static_cast<char*>(data), size);
  };
  stbi_write_png_to_func(collect, &png, image.size.x, image.size.y, channels, samples.data(), 0);
  return png;
}

Image decodePng(const std::string& bytes) {
  glm::ivec2 size;
  const std::unique_ptr<stbi_uc, void (*)(void*)> samples(
      stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()), &size.x,
                            &size.y, nullptr, 4),
      stbi_image_free);
  // If decoding failed the image has no pixels, so the loop below never touches the null pointer.
  Image image(samples ? size : glm::ivec2(0));
  for (size_t i = 0; i < image.pixels.size() * 4; ++i) image.pixels[i / 4][i % 4] = samples.get()[i] / 255.0f;
  return image;
}

}  // namespace kelvard::baking
