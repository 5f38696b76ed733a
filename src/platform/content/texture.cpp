/*
 * Reads pictures into four-channel textures and writes them back as PNG through the stb libraries.
 * `load` reads the file and leaves the checks to `decode`, then adds the name, which `decode` does
 * not know. Each failure throws a `ContentError` that names the file.
 */
#include <stb_image.h>
#include <stb_image_write.h>

#include "platform/content/model.h"
#include "platform/content/node.h"
#include "platform/storage/files.h"

namespace kelvard {
namespace {

constexpr int kChannels = 4;
constexpr int kLongestSide = 4096;  // what every phone can hold

[[noreturn]] void fail(const std::filesystem::path& file, std::string_view cause) {
  throw ContentError(fmt::format("{}: {}", file.string(), cause));
}

}  // namespace

Asset<Texture> Texture::load(const AssetSource& source) {
  const auto bytes = readFile(source.file);
  if (!bytes) fail(source.file, "cannot be read");
  Texture texture = decode({reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, source.file);
  texture.name = source.name;
  return std::make_shared<Texture>(std::move(texture));
}

Texture Texture::decode(std::span<const uint8_t> png, const std::filesystem::path& file) {
  Texture texture;
  const int size = static_cast<int>(png.size());
  // Reads only the header, so an oversized picture is refused before memory for its pixels is
  // taken.
  if (!stbi_info_from_memory(png.data(), size, &texture.width, &texture.height, nullptr)) fail(file, "not a picture");
  if (std::max(texture.width, texture.height) > kLongestSide) fail(file, "the picture is larger than 4096 pixels");

  // Asks for four channels whatever the file holds. The pointer frees stb's buffer even if the
  // copy below throws.
  const std::unique_ptr<uint8_t, void (*)(void*)> pixels(
      stbi_load_from_memory(png.data(), size, &texture.width, &texture.height, nullptr, kChannels), stbi_image_free);
  if (!pixels) fail(file, "the picture is damaged or cut short");
  texture.pixels.assign(pixels.get(), pixels.get() + static_cast<size_t>(texture.width) * texture.height * kChannels);
  return texture;
}

void Texture::savePng(const std::filesystem::path& file) const {
  // The last 0 tells stb that the rows follow each other without gaps.
  if (!stbi_write_png(file.c_str(), width, height, kChannels, pixels.data(), 0)) fail(file, "cannot be written");
}

}  // namespace kelvard
