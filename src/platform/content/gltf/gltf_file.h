#pragma once

#include <tiny_gltf.h>

#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/content/model.h"

namespace kelvard {

/// A parsed glTF file. None of its indices and offsets is trusted: whatever does not fit throws a `ContentError`.
class GltfFile {
 public:
  explicit GltfFile(std::filesystem::path path);

  const tinygltf::Model* operator->() const { return &model_; }
  const std::filesystem::path& path() const { return path_; }
  [[noreturn]] void fail(std::string_view cause) const;

  template <class T>
  const T& item(const std::vector<T>& list, int index, std::string_view what) const {
    if (index < 0 || index >= std::ssize(list)) fail(std::string("refers to a missing ").append(what));
    return list[index];
  }

  /// An accessor's elements. The components that it lacks are 0, except for w, which is 1.
  std::vector<glm::dvec4> read(int accessor) const;
  std::span<const uint8_t> bytesOf(int view) const;

 private:
  std::filesystem::path path_;
  tinygltf::Model model_;
};

// glTF is right-handed and the game is not: X changes its sign.

inline Vec3 mirrored(Vec3 v) { return {-v.x, v.y, v.z}; }
inline Vec4 mirroredRotation(Vec4 xyzw) { return {xyzw.x, -xyzw.y, -xyzw.z, xyzw.w}; }

/// By their index in the file.
std::vector<Asset<Mesh>> readMeshes(const GltfFile& file, Content& content);

}  // namespace kelvard
