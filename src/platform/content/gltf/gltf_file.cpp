/*
 * Reads a binary glTF file into a `tinygltf::Model` and gives access to its numbers. `read` finds
 * an accessor, has `bytesOf` cut out its buffer view, and turns each element into four doubles,
 * whatever type is stored. Every fault goes through `fail`, which puts the file's path before the
 * cause.
 */
#include "platform/content/gltf/gltf_file.h"

#include <cstring>

#include "platform/content/node.h"
#include "platform/storage/files.h"

namespace kelvard {
namespace {

/// Leaves a picture undecoded, in the image's own bytes or in its buffer view.
bool keepImage(tinygltf::Image* image, int, std::string*, std::string*, int, int, const unsigned char* bytes, int size,
               void*) {
  // A picture in a buffer view can be reached through `bytesOf` later, so only one from elsewhere
  // is copied.
  if (image->bufferView < 0) image->image.assign(bytes, bytes + size);
  return true;
}

template <class T>
double numberAt(const uint8_t* bytes, bool normalized) {
  T value;
  // Copied because the bytes need not be aligned for `T`.
  std::memcpy(&value, bytes, sizeof value);
  if (!normalized || std::is_floating_point_v<T>) return value;
  // Maps integers to fractions of their largest value: an unsigned byte of 51 gives 51 / 255 =
  // 0.2. A signed byte of -128 would give slightly less than -1, hence the lower bound.
  return std::max(static_cast<double>(value) / std::numeric_limits<T>::max(), -1.0);
}

using NumberReader = double (*)(const uint8_t*, bool);

// Null for a component type that is not listed, which `read` reports.
NumberReader readerFor(int componentType) {
  static const std::map<int, NumberReader> kReaders{{TINYGLTF_COMPONENT_TYPE_BYTE, numberAt<int8_t>},
                                                    {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, numberAt<uint8_t>},
                                                    {TINYGLTF_COMPONENT_TYPE_SHORT, numberAt<int16_t>},
                                                    {TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, numberAt<uint16_t>},
                                                    {TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, numberAt<uint32_t>},
                                                    {TINYGLTF_COMPONENT_TYPE_FLOAT, numberAt<float>}};
  const auto found = kReaders.find(componentType);
  return found == kReaders.end() ? nullptr : found->second;
}

}  // namespace

GltfFile::GltfFile(std::filesystem::path path) : path_(std::move(path)) {
  const auto bytes = readFile(path_);
  if (!bytes) fail("cannot be read");

  tinygltf::TinyGLTF parser;
  parser.SetImageLoader(keepImage, nullptr);
  std::string error, warning;
  bool parsed = false;
  try {
    parsed = parser.LoadBinaryFromMemory(&model_, &error, &warning, reinterpret_cast<const uint8_t*>(bytes->data()),
                                         bytes->size(), path_.parent_path());
  } catch (const std::exception& failure) {
    // An exception from the parser ends in the same message as an ordinary parse error.
    error = failure.what();
  }
  if (!parsed) fail("not a whole binary glTF file: " + error.substr(0, error.find('\n')));
  for (const std::string& extension : model_.extensionsRequired) {
    // A file lists here what a reader must understand to show it properly. Unlit materials are
    // handled by `shadingOf`, and quantized meshes need only the integer types that `read`
    // converts anyway.
    if (extension != "KHR_materials_unlit" && extension != "KHR_mesh_quantization") fail("needs " + extension);
  }
}

void GltfFile::fail(std::string_view cause) const { throw ContentError(fmt::format("{}: {}", path_.string(), cause)); }

std::span<const uint8_t> GltfFile::bytesOf(int viewIndex) const {
  const tinygltf::BufferView& view = item(model_.bufferViews, viewIndex, "buffer view");
  const std::span<const uint8_t> buffer = item(model_.buffers, view.buffer, "buffer").data;
  // Written as a subtraction because offset plus length could overflow. The first test keeps the
  // subtraction from wrapping.
  if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset) {
    fail("a buffer view reaches beyond its buffer");
  }
  return buffer.subspan(view.byteOffset, view.byteLength);
}

std::vector<glm::dvec4> GltfFile::read(int index) const {
  const tinygltf::Accessor& accessor = item(model_.accessors, index, "accessor");
  const NumberReader reader = readerFor(accessor.componentType);
  const int components = tinygltf::GetNumComponentsInType(accessor.type);
  if (!reader || components < 1 || components > 4 || accessor.sparse.isSparse)
    fail("an accessor's form is not supported");

  const std::span<const uint8_t> bytes = bytesOf(accessor.bufferView);
  const size_t width = tinygltf::GetComponentSizeInBytes(accessor.componentType), size = width * components;
  // A `byteStride` of 0 means tightly packed. Three floats take 3 * 4 = 12 bytes, so the stride is
  // then 12. The view's index was already checked by `bytesOf`.
  const size_t stride = std::max(model_.bufferViews[accessor.bufferView].byteStride, size);
  // A count of 0 has to be ruled out first, as `count - 1` would wrap. The last element needs only
  // its size, not a full stride: 3 elements of 12 bytes at a stride of 16 reach to 2 * 16 + 12 =
  // 44. Bounding the count also bounds the allocation below.
  if (accessor.count == 0 || accessor.count > bytes.size() || accessor.byteOffset > bytes.size() ||
      accessor.byteOffset + (accessor.count - 1) * stride + size > bytes.size()) {
    fail("an accessor reaches beyond its buffer view");
  }

  std::vector<glm::dvec4> elements(accessor.count, {0, 0, 0, 1});
  for (size_t i = 0; i < elements.size(); ++i) {
    for (int c = 0; c < components; ++c) {
      elements[i][c] = reader(&bytes[accessor.byteOffset + i * stride + c * width], accessor.normalized);
      // NaN compares false with any limit, so later range checks, such as the one on vertex
      // indices, would not catch it.
      if (!std::isfinite(elements[i][c])) fail("holds a number that is not finite");
    }
  }
  return elements;
}

}  // namespace kelvard
