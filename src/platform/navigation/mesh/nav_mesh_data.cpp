#include "platform/navigation/mesh/nav_mesh_data.h"

#include <zlib.h>

#include <cstring>

#include "platform/content/node.h"
#include "platform/storage/files.h"

// The file: a signature, the length of the body, and the body deflated: a checksum of the rest, the layout, and each
// tile after its length. Deflating keeps a map's mesh to about a quarter of its size.

namespace kelvard {
namespace {

constexpr std::string_view kSignature = "KELVNAV2";
constexpr uint64_t kLargestBody = 64 << 20;  // bytes; a longer claim is a damaged file

template <class Plain>
void append(std::string& bytes, const Plain& value) {
  bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class Plain>
bool take(std::string_view& bytes, Plain& value) {
  if (bytes.size() < sizeof value) return false;
  std::memcpy(static_cast<void*>(&value), bytes.data(), sizeof value);
  bytes.remove_prefix(sizeof value);
  return true;
}

uint64_t checksumOf(std::string_view bytes) { return std::hash<std::string_view>()(bytes); }

std::string deflated(std::string_view bytes) {
  uLongf size = compressBound(bytes.size());
  std::string packed(size, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size(),
            Z_BEST_COMPRESSION);
  packed.resize(size);
  return packed;
}

/// Nothing unless the bytes inflate to exactly `size` bytes.
std::optional<std::string> inflated(std::string_view bytes, uint64_t size) {
  if (size > kLargestBody) return {};
  std::string plain(size, '\0');
  uLongf produced = size;
  const int result = uncompress(reinterpret_cast<Bytef*>(plain.data()), &produced,
                                reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
  if (result != Z_OK || produced != size) return {};
  return plain;
}

}  // namespace

Asset<NavMeshData> NavMeshData::load(const AssetSource& source) {
  std::optional<NavMeshData> mesh = decode(readFile(source.file).value_or(""));
  if (!mesh) throw ContentError(source.file.string() + ": not a navigation mesh, or damaged");
  return std::make_shared<NavMeshData>(std::move(*mesh));
}

std::string NavMeshData::encode() const {
  std::string body;
  append(body, layout);
  for (const std::string& tile : tiles) {
    append(body, static_cast<uint32_t>(tile.size()));
    body += tile;
  }
  std::string checked;
  append(checked, checksumOf(body));
  checked += body;
  std::string bytes(kSignature);
  append(bytes, static_cast<uint64_t>(checked.size()));
  return bytes + deflated(checked);
}

std::optional<NavMeshData> NavMeshData::decode(std::string_view file) {
  if (!file.starts_with(kSignature)) return {};
  file.remove_prefix(kSignature.size());
  uint64_t size = 0;
  if (!take(file, size)) return {};
  const std::optional<std::string> plain = inflated(file, size);
  if (!plain) return {};
  std::string_view bytes = *plain;
  NavMeshData mesh;
  uint64_t checksum = 0;
  if (!take(bytes, checksum) || checksum != checksumOf(bytes) || !take(bytes, mesh.layout)) return {};
  for (uint32_t size = 0; take(bytes, size) && size <= bytes.size(); bytes.remove_prefix(size)) {
    mesh.tiles.emplace_back(bytes.substr(0, size));
  }
  return mesh;
}

}  // namespace kelvard
