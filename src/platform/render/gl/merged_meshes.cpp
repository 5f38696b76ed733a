#include <algorithm>
#include <map>

#include "platform/render/gl/scene_draw.h"
#include "platform/render/screen.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"

namespace kelvard::gl {
namespace {

// Few large batches cost fewer draw calls than many small ones that are culled better, save for the largest.
constexpr float kCellSize = 48;  // metres of ground that one batch of a large look covers
/// Above so many triangles, a look's batch is cut into patches.
constexpr size_t kSplitTriangles = 15000;
/// An object with at least so many moving parts, such as a figure, is drawn as one mesh for each look.
constexpr size_t kFewestMergedParts = 4;
constexpr size_t kLargestMergedPart = 4000;  // vertices
/// Frames that a renderer which came after the first picture stays still before it joins a batch.
constexpr int64_t kSettlingFrames = 30;
/// Those that came late have batches of their own, so that the scenery is not merged anew for each; beyond so many,
/// all are merged together again.
constexpr ptrdiff_t kMostLatecomers = 200;

}  // namespace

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
    remake_ |= found->second.batched;
    members_.erase(found);
    found = members_.end();
  }
  if (found == members_.end()) {
    const Member fresh{Ref<MeshRenderer>(const_cast<MeshRenderer&>(renderer)), renderer.mesh().get(), pass_,
                       frameCount()};
    found = members_.emplace(&renderer, fresh).first;
  }
  Member& member = found->second;
  member.seenAt = pass_;
  if (!member.batched && isSettled(member)) joined_ = true;
}

bool StaticBatches::isSettled(const Member& member) const {
  return member.firstSeen == firstFrame_ || frameCount() - member.firstSeen >= kSettlingFrames;
}

void StaticBatches::update(const void* application) {
  ++pass_;
  if (application != application_) {
    application_ = application;
    firstFrame_ = frameCount();
    ++revision_;
    members_.clear();
    batches_.clear();
    latecomersStart_ = 0;
    remake_ = joined_ = false;
  }
  MeshRenderer::running().forEach([&](MeshRenderer& renderer) { offer(renderer); });
  // Batches hold their colours, and so are made anew when a shared one changes.
  const int colorChanges = graphics().sharedColorChanges();
  remake_ |= colorChanges != sharedColorChanges_;
  sharedColorChanges_ = colorChanges;
  // A renderer that went, or moved, or was switched off, leaves its batch at once.
  std::erase_if(members_, [&](const auto& entry) {
    const bool gone = entry.second.seenAt != pass_ || !entry.second.renderer;
    remake_ |= gone && entry.second.batched;
    return gone;
  });
  if (remake_ || joined_) rebuild(!remake_);
  remake_ = joined_ = false;
}

StaticBatches::Cell StaticBatches::cellAt(Vec3 point) {
  const Vec3 place = glm::floor(point / kCellSize);
  return {static_cast<int>(place.x), 0, static_cast<int>(place.z)};
}

void MergedMesh::clear() {
  vertices.clear();
  indices.clear();
  bounds = {};
}

namespace {

/// Adds one section's triangles, in the renderer's colours, each to the target that `pick` chooses for its middle.
/// `moved` is room for the map from a target and the mesh's vertex to the target's vertex.
template <class Pick>
void mergeSection(const MeshRenderer& renderer, const Mesh& mesh, int slot, std::vector<MergedMesh>& targets,
                  Pick&& pick, std::unordered_map<uint64_t, uint32_t>& moved) {
  const Mat4 model = renderer.object().localToWorld();
  const glm::mat3 normalTurn = glm::transpose(glm::inverse(glm::mat3(model)));
  const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
  const Vec4 tint = tintOf(renderer.material(slot));
  const Mesh::Section& section = mesh.sections[slot];
  moved.clear();
  const size_t end = std::min<size_t>(section.firstIndex + size_t{section.indexCount}, mesh.indices.size());
  for (size_t i = section.firstIndex; i + 3 <= end; i += 3) {
    uint32_t corners[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
    if (std::ranges::any_of(corners, [&](uint32_t corner) { return corner >= mesh.vertices.size(); })) continue;
    if (mirrored) std::swap(corners[1], corners[2]);
    Vec3 world[3];
    for (int k = 0; k < 3; ++k) world[k] = Vec3(model * Vec4(mesh.vertices[corners[k]].position, 1));
    const size_t target = pick((world[0] + world[1] + world[2]) / 3.0f);
    MergedMesh& into = targets[target];
    for (int k = 0; k < 3; ++k) {
      const auto [place, added] =
          moved.try_emplace(uint64_t{target} << 32 | corners[k], static_cast<uint32_t>(into.vertices.size()));
      if (added) {
        Vertex vertex = mesh.vertices[corners[k]];
        vertex.position = world[k];
        vertex.normal = normalTurn * vertex.normal;
        vertex.color *= tint;
        into.bounds.include(vertex.position);
        into.vertices.push_back(vertex);
      }
      into.indices.push_back(place->second);
    }
  }
}

}  // namespace

void StaticBatches::rebuild(bool latecomersOnly) {
  ++revision_;
  const auto isLatecomer = [&](const Member& member) { return member.late || (!member.batched && isSettled(member)); };
  if (std::ranges::count_if(members_, [&](const auto& entry) { return isLatecomer(entry.second); }) > kMostLatecomers) {
    latecomersOnly = false;
  }
  for (auto& [pointer, member] : members_) {
    if (!latecomersOnly) {
      member.batched = isSettled(member);
      member.late = false;
    } else if (isLatecomer(member)) {
      member.batched = member.late = true;
    }
  }
  const auto included = [&](const Member& member) { return member.batched && (!latecomersOnly || member.late); };

  // Merging whatever shares a look saves draw calls; a look with many triangles is also cut into patches of ground,
  // one for each patch that holds a triangle's middle, so that even one large mesh is culled patch by patch.
  std::vector<Kind> kinds;
  for (auto& [pointer, member] : members_) {
    if (!included(member)) continue;
    const MeshRenderer& renderer = *member.renderer;
    for (int slot = 0; slot < renderer.materialCount(); ++slot) {
      kinds[kindOf(kinds, renderer, slot)].triangles += renderer.mesh()->sections[slot].indexCount / 3;
    }
  }
  std::vector<MergedMesh> merged;
  std::vector<size_t> kindOfBatch;
  std::map<std::pair<size_t, Cell>, size_t> byKindAndCell;
  std::unordered_map<uint64_t, uint32_t> moved;
  for (auto& [pointer, member] : members_) {
    if (!included(member)) continue;
    for (int slot = 0; slot < member.renderer->materialCount(); ++slot) {
      const size_t kind = kindOf(kinds, *member.renderer, slot);
      mergeSection(
          *member.renderer, *member.renderer->mesh(), slot, merged,
          [&](Vec3 middle) {
            const Cell cell = kinds[kind].triangles > kSplitTriangles ? cellAt(middle) : Cell{};
            const auto [place, added] = byKindAndCell.try_emplace({kind, cell}, merged.size());
            if (added) {
              merged.emplace_back();
              kindOfBatch.push_back(kind);
            }
            return place->second;
          },
          moved);
    }
  }
  batches_.erase(batches_.begin() + static_cast<ptrdiff_t>(latecomersOnly ? latecomersStart_ : 0), batches_.end());
  batches_.reserve(batches_.size() + merged.size());
  for (size_t i = 0; i < merged.size(); ++i) {
    if (merged[i].indices.empty()) continue;
    const Kind& kind = kinds[kindOfBatch[i]];
    Batch& batch = batches_.emplace_back(Batch{kind.layer, kind.castsShadows, kind.look, merged[i].bounds});
    batch.indexCount = static_cast<uint32_t>(merged[i].indices.size());
    GpuAssets::fill(batch.mesh, merged[i].vertices, merged[i].indices, GL_STATIC_DRAW);
  }
  if (!latecomersOnly) latecomersStart_ = batches_.size();
}

size_t kindOf(std::vector<Kind>& kinds, const MeshRenderer& renderer, int slot) {
  const int layer = renderer.object().layer();
  const Look look = Look::of(renderer.material(slot));
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i].layer == layer && kinds[i].castsShadows == renderer.castsShadows && kinds[i].look == look) return i;
  }
  kinds.push_back({layer, renderer.castsShadows, look});
  return kinds.size() - 1;
}

void MovingGroups::update(const StaticBatches& statics, const View& view) {
  parts_.clear();
  held_.clear();
  MeshRenderer::running().forEach([&](MeshRenderer& renderer) {
    if (!renderer.mesh() || statics.holds(renderer) || std::isfinite(renderer.drawDistance)) return;
    if (renderer.mesh()->vertices.size() > kLargestMergedPart) return;
    parts_.push_back({&renderer.object().root(), &renderer});
  });
  std::sort(parts_.begin(), parts_.end());
  used_ = 0;
  for (size_t start = 0; start < parts_.size();) {
    size_t end = start;
    while (end < parts_.size() && parts_[end].first == parts_[start].first) ++end;
    if (end - start >= kFewestMergedParts) mergeObject({parts_.begin() + start, parts_.begin() + end}, view);
    start = end;
  }
}

void MovingGroups::mergeObject(std::span<const std::pair<const SceneObject*, const MeshRenderer*>> parts,
                               const View& view) {
  kinds_.clear();
  const size_t first = used_;
  // All parts of a figure change to their stand-ins at once, by the distance of the whole.
  const float distance = glm::distance(parts.front().first->position(), view.position);
  for (const auto& [root, renderer] : parts) {
    held_.insert(renderer);
    const Mesh& mesh = *view.detailAt(renderer->mesh(), distance);
    for (int slot = 0; slot < renderer->materialCount(); ++slot) {
      const size_t kind = kindOf(kinds_, *renderer, slot);
      if (first + kind >= used_) {
        if (groups_.size() <= first + kind) groups_.resize(first + kind + 1);
        if (merged_.size() <= first + kind) merged_.resize(first + kind + 1);
        merged_[first + kind].clear();
        used_ = first + kind + 1;
      }
      mergeSection(
          *renderer, mesh, slot, merged_, [&](Vec3) { return first + kind; }, moved_);
    }
  }
  for (size_t i = first; i < used_; ++i) {
    const Kind& kind = kinds_[i - first];
    StaticBatches::Batch& group = groups_[i];
    group.layer = kind.layer;
    group.castsShadows = kind.castsShadows;
    group.look = kind.look;
    group.bounds = merged_[i].bounds;
    group.indexCount = static_cast<uint32_t>(merged_[i].indices.size());
    GpuAssets::fill(group.mesh, merged_[i].vertices, merged_[i].indices, GL_STREAM_DRAW);
  }
}

}  // namespace kelvard::gl
