#include "platform/navigation/mesh/nav_mesh_data.h"

#include <cstring>

#include "platform/content/node.h"
#include "platform/storage/files.h"

// The file: a signature, a checksum of the rest, the layout, and each tile after its length.

namespace kelvard {
namespace {

constexpr std::string_view kSignature = "KELVNAV1";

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
  std::string bytes(kSignature);
  append(bytes, checksumOf(body));
  return bytes + body;
}

std::optional<NavMeshData> NavMeshData::decode(std::string_view bytes) {
  if (!bytes.starts_with(kSignature)) return {};
  bytes.remove_prefix(kSignature.size());
  NavMeshData mesh;
  uint64_t checksum = 0;
  if (!take(bytes, checksum) || checksum != checksumOf(bytes) || !take(bytes, mesh.layout)) return {};
  for (uint32_t size = 0; take(bytes, size) && size <= bytes.size(); bytes.remove_prefix(size)) {
    mesh.tiles.emplace_back(bytes.substr(0, size));
  }
  return mesh;
}

}  // namespace kelvard
