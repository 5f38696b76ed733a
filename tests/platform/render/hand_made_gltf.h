/*
 * Writes a complete GLB file into a string: geometry first, then the JSON that describes it, then
 * the header and the two chunks. The geometry has to be finished first because the JSON states its
 * length, and the header in turn needs the lengths of both.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace kelvard {

/// A binary glTF file as another tool writes it: one square of `size` metres facing up, with a named material.
inline std::string handMadeGround(float size, const std::string& material = "grass",
                                  const std::string& color = "0.09, 0.16, 0.04, 1") {
  const float h = size / 2;
  const std::vector<float> positions{-h, 0, -h, h, 0, -h, h, 0, h, -h, 0, h};
  const std::vector<float> normals{0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0};
  // Seen from above, both triangles run counterclockwise, which glTF takes as the front.
  const std::vector<uint16_t> indices{0, 2, 1, 0, 3, 2};
  std::string binary;
  const auto append = [&](const void* data, size_t bytes) { binary.append(static_cast<const char*>(data), bytes); };
  // Positions take 48 bytes, normals 48 and indices 12. The JSON's buffer views hold these sizes
  // and offsets as fixed numbers, so a change to the arrays has to be made there too.
  append(positions.data(), positions.size() * 4);
  append(normals.data(), normals.size() * 4);
  append(indices.data(), indices.size() * 2);
  while (binary.size() % 4) binary.push_back('\0');

  std::string json = fmt::format(R"({{
  "asset": {{"version": "2.0", "generator": "a hand"}},
  "scene": 0, "scenes": [{{"nodes": [0]}}],
  "nodes": [{{"name": "Ground", "mesh": 0}}],
  "meshes": [{{"primitives": [{{"attributes": {{"POSITION": 0, "NORMAL": 1}}, "indices": 2, "material": 0}}]}}],
  "materials": [{{"name": "{0}", "pbrMetallicRoughness": {{"baseColorFactor": [{4}],
                  "metallicFactor": 0, "roughnessFactor": 1}}}}],
  "accessors": [
    {{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3", "min": [{1}, 0, {1}], "max": [{2}, 0, {2}]}},
    {{"bufferView": 1, "componentType": 5126, "count": 4, "type": "VEC3"}},
    {{"bufferView": 2, "componentType": 5123, "count": 6, "type": "SCALAR"}}],
  "bufferViews": [
    {{"buffer": 0, "byteOffset": 0, "byteLength": 48}},
    {{"buffer": 0, "byteOffset": 48, "byteLength": 48}},
    {{"buffer": 0, "byteOffset": 96, "byteLength": 12}}],
  "buffers": [{{"byteLength": {3}}}]
}})",
                                 material, -h, h, binary.size(), color);
  while (json.size() % 4) json.push_back(' ');

  std::string file;
  const auto word = [&](uint32_t value) { file.append(reinterpret_cast<const char*>(&value), 4); };
  // The total counts the header of 12 bytes and 8 more for the head of each chunk. Both chunks are
  // already padded to multiples of 4 by now, as the format requires, so the lengths written
  // include the padding.
  const auto total = static_cast<uint32_t>(12 + 8 + json.size() + 8 + binary.size());
  file += "glTF";
  word(2);
  word(total);
  word(static_cast<uint32_t>(json.size()));
  file += "JSON";
  file += json;
  word(static_cast<uint32_t>(binary.size()));
  // The length is given because the chunk's name ends in a zero byte, which appending a plain
  // literal would drop.
  file.append("BIN\0", 4);
  file += binary;
  return file;
}

}  // namespace kelvard
