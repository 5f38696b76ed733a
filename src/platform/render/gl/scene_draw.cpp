#include "platform/render/gl/scene_draw.h"

#include <algorithm>

#include "platform/render/screen.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"

namespace kelvard::gl {
namespace {

constexpr float kCellSize = 48;  // metres of ground that one batch covers
/// Frames that a renderer which came after the first picture stays still before it joins a batch.
constexpr int64_t kSettlingFrames = 30;

Vec3 linearRgb(Color color) { return Vec3(toLinear(color)); }

bool sameSection(const DrawItem& a, const DrawItem& b) {
  return a.mesh == b.mesh && a.firstIndex == b.firstIndex && a.indexCount == b.indexCount && a.look == b.look;
}

/// Opaque items in an order that puts instances of one section side by side.
bool drawsBefore(const DrawItem& a, const DrawItem& b) {
  if (a.mesh != b.mesh) return a.mesh < b.mesh;
  if (a.firstIndex != b.firstIndex) return a.firstIndex < b.firstIndex;
  return a.look.texture < b.look.texture;
}

}  // namespace

Look Look::of(const Material& material) {
  return {material.texture.get(), material.texture,  material.textureOffset, linearRgb(material.emission),
          material.roughness,     material.metallic, material.blend,         material.shading,
          material.doubleSided};
}

bool Look::operator==(const Look& other) const {
  return texture == other.texture && textureOffset == other.textureOffset && emission == other.emission &&
         roughness == other.roughness && metallic == other.metallic && blend == other.blend &&
         shading == other.shading && doubleSided == other.doubleSided;
}

Vec4 tintOf(const Material& material) {
  const Color color = graphics().sharedColor(material.name).value_or(material.color).withAlpha(material.color.a);
  return toLinear(color);
}

void SceneGatherer::gather(const View& view, GpuAssets& assets, const StaticBatches* statics, bool forShadows) {
  opaque_.clear();
  blended_.clear();
  MeshRenderer::running().forEach([&](MeshRenderer& renderer) {
    if (!renderer.mesh() || (statics && statics->holds(renderer))) return;
    addRenderer(renderer, view, assets, forShadows);
  });
  if (!statics) return;
  const Frustum frustum = view.frustum();
  for (const StaticBatches::Batch& batch : statics->batches()) {
    if (!view.mask.has(batch.layer) || (forShadows && !batch.castsShadows) || !frustum.meets(batch.bounds)) continue;
    DrawItem item{const_cast<GpuMesh*>(&batch.mesh), nullptr, 0, batch.indexCount, batch.look};
    item.instance.tint = Vec4(1);
    item.distance = distanceTo(batch.bounds, view.position);
    (batch.look.isBlended() ? blended_ : opaque_).push_back(std::move(item));
  }
}

void SceneGatherer::addRenderer(const MeshRenderer& renderer, const View& view, GpuAssets& assets, bool forShadows) {
  if (forShadows && !renderer.castsShadows) return;
  const SceneObject& object = renderer.object();
  if (!view.mask.has(object.layer())) return;
  const Mesh& mesh = *renderer.mesh();
  const Mat4 model = object.localToWorld();
  const Bounds bounds = transformed(mesh.bounds, model);
  const float distance = distanceTo(bounds, view.position);
  if (distance > renderer.drawDistance * view.distanceScale || !view.frustum().meets(bounds)) return;
  GpuMesh& gpu = assets.mesh(renderer.mesh());
  for (int slot = 0; slot < renderer.materialCount(); ++slot) {
    const Mesh::Section& section = mesh.sections[slot];
    const Material& material = renderer.material(slot);
    const Look look = Look::of(material);
    if (forShadows && look.isBlended()) continue;
    DrawItem item{&gpu, &mesh, section.firstIndex, section.indexCount, look, {model, tintOf(material)}, distance};
    (look.isBlended() ? blended_ : opaque_).push_back(std::move(item));
  }
}

void SceneGatherer::groupRuns(const GpuAssets& assets) {
  std::sort(opaque_.begin(), opaque_.end(), drawsBefore);
  std::sort(blended_.begin(), blended_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  instances_.clear();
  opaqueRuns_.clear();
  blendedRuns_.clear();
  const auto group = [&](const std::vector<DrawItem>& items, std::vector<DrawRun>& runs) {
    for (const DrawItem& item : items) {
      if (runs.empty() || !sameSection(*runs.back().first, item)) {
        runs.push_back({&item, 0, instances_.size() * sizeof(Instance)});
      }
      ++runs.back().instanceCount;
      instances_.push_back(item.instance);
    }
  };
  group(opaque_, opaqueRuns_);
  group(blended_, blendedRuns_);
  glBindBuffer(GL_ARRAY_BUFFER, assets.instances().get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);
}

size_t StaticBatches::CellHash::operator()(const Cell& cell) const {
  const auto [x, y, z] = cell;
  return std::hash<int64_t>()((int64_t{x} * 73856093) ^ (int64_t{y} * 19349663) ^ (int64_t{z} * 83492791));
}

bool StaticBatches::holds(const MeshRenderer& renderer) const {
  const auto found = members_.find(&renderer);
  return found != members_.end() && found->second.batched;
}

void StaticBatches::offer(const MeshRenderer& renderer) {
  if (!renderer.mesh() || !renderer.isUntouched() || std::isfinite(renderer.drawDistance)) return;
  auto found = members_.find(&renderer);
  if (found != members_.end() && found->second.mesh != renderer.mesh().get()) {
    dirty_ |= found->second.batched;
    members_.erase(found);
    found = members_.end();
  }
  if (found == members_.end()) {
    const Vec3 place = glm::floor(renderer.bounds().center() / kCellSize);
    const Cell cell{static_cast<int>(place.x), static_cast<int>(place.y), static_cast<int>(place.z)};
    found = members_
                .emplace(&renderer, Member{Ref<MeshRenderer>(const_cast<MeshRenderer&>(renderer)),
                                           renderer.mesh().get(), cell, pass_, frameCount()})
                .first;
  }
  Member& member = found->second;
  member.seenAt = pass_;
  if (!member.batched && isSettled(member)) dirty_ = true;
}

bool StaticBatches::isSettled(const Member& member) const {
  return member.firstSeen == firstFrame_ || frameCount() - member.firstSeen >= kSettlingFrames;
}

void StaticBatches::update(const void* application) {
  ++pass_;
  if (application != application_) {
    application_ = application;
    firstFrame_ = frameCount();
    members_.clear();
    batches_.clear();
    dirty_ = false;
  }
  MeshRenderer::running().forEach([&](MeshRenderer& renderer) { offer(renderer); });
  // A renderer that went, or moved, or was switched off, leaves its batch at once.
  std::erase_if(members_, [&](const auto& entry) {
    const bool gone = entry.second.seenAt != pass_ || !entry.second.renderer;
    dirty_ |= gone && entry.second.batched;
    return gone;
  });
  if (dirty_) rebuild();
  dirty_ = false;
}

void StaticBatches::rebuild() {
  struct Building {
    Batch batch;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
  };
  std::vector<Building> building;
  std::unordered_map<Cell, std::vector<size_t>, CellHash> byCell;
  const auto batchFor = [&](const Member& member, int layer, bool casts, const Look& look) -> Building& {
    for (const size_t index : byCell[member.cell]) {
      const Batch& batch = building[index].batch;
      if (batch.layer == layer && batch.castsShadows == casts && batch.look == look) return building[index];
    }
    byCell[member.cell].push_back(building.size());
    return building.emplace_back(Building{Batch{layer, casts, look}});
  };
  for (auto& [pointer, member] : members_) {
    member.batched = isSettled(member);
    if (!member.batched) continue;
    const MeshRenderer& renderer = *member.renderer;
    const Mesh& mesh = *renderer.mesh();
    const Mat4 model = renderer.object().localToWorld();
    const glm::mat3 turn(model);
    for (int slot = 0; slot < renderer.materialCount(); ++slot) {
      const Material& material = renderer.material(slot);
      Building& target = batchFor(member, renderer.object().layer(), renderer.castsShadows, Look::of(material));
      const Vec4 tint = tintOf(material);
      const Mesh::Section& section = mesh.sections[slot];
      std::unordered_map<uint32_t, uint32_t> moved;  // from the mesh's vertex to the batch's
      for (uint32_t i = section.firstIndex; i < section.firstIndex + section.indexCount && i < mesh.indices.size();
           ++i) {
        const uint32_t from = mesh.indices[i];
        if (from >= mesh.vertices.size()) continue;
        auto [place, added] = moved.try_emplace(from, static_cast<uint32_t>(target.vertices.size()));
        if (added) {
          Vertex vertex = mesh.vertices[from];
          vertex.position = Vec3(model * Vec4(vertex.position, 1));
          vertex.normal = turn * vertex.normal;
          vertex.color *= tint;
          target.batch.bounds.include(vertex.position);
          target.vertices.push_back(vertex);
        }
        target.indices.push_back(place->second);
      }
    }
  }
  batches_.clear();
  batches_.reserve(building.size());
  for (Building& part : building) {
    if (part.indices.empty()) continue;
    Batch& batch = batches_.emplace_back(std::move(part.batch));
    batch.indexCount = static_cast<uint32_t>(part.indices.size());
    GpuAssets::fill(batch.mesh, part.vertices, part.indices);
  }
}

}  // namespace kelvard::gl
