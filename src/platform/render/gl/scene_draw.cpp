/*
 * Turns the scene's mesh renderers and grass into sorted, instanced draw runs. Renderers left
 * untouched are merged into world-space batches that last until their members change; objects with
 * several other parts are merged anew on each update; what neither holds is drawn by itself. The
 * order matters: the static batches are updated first, then the moving groups, which skip what the
 * batches hold, then comes a gather, which skips what both hold, and last groupRuns, which sorts
 * the items and uploads their instances.
 */
#include "platform/render/gl/scene_draw.h"

#include <algorithm>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "platform/render/grass_field.h"
#include "platform/render/screen.h"
#include "platform/render/terrain.h"
#include "platform/scene/clock.h"
#include "platform/scene/scene_object.h"

namespace kelvard::gl {
namespace {

// Few large batches cost fewer draw calls than many small ones that are culled better, save for the largest.
constexpr float kCellSize = 128;  // metres of ground that one batch of a large look covers
/// Above so many triangles, a look's batch is cut into patches.
constexpr size_t kSplitTriangles = 15000;
/// Tufts of grass in one picture at most, the nearest first: the rest of the triangle budget is the world's.
constexpr size_t kMostTufts = 5000;
/// An object with at least so many moving parts, such as a figure, is drawn as one mesh for each look.
constexpr size_t kFewestMergedParts = 4;
// Moving parts are transformed and uploaded again on each update, so a mesh above this size is
// drawn by itself. It does not count toward the fewest parts either.
constexpr size_t kLargestMergedPart = 4000;  // vertices
/// Frames that a renderer which came after the first picture stays still before it joins a batch.
constexpr int64_t kSettlingFrames = 30;

Vec3 linearRgb(Color color) { return Vec3(toLinear(color)); }

bool sameSection(const DrawItem& a, const DrawItem& b) {
  return a.mesh == b.mesh && a.firstIndex == b.firstIndex && a.indexCount == b.indexCount && a.look == b.look;
}

/// Opaque items in an order that puts instances of one section side by side.
bool drawsBefore(const DrawItem& a, const DrawItem& b) {
  // Of the look, only the texture takes part in the order, so items that differ in roughness, say,
  // may alternate. That costs extra runs but does not mix them, because groupRuns compares
  // neighbours with sameSection.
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

// A shared colour replaces only red, green and blue: the alpha stays the material's own, so one
// fading material does not fade the others of its name.
Vec4 tintOf(const Material& material) {
  const Color color = graphics().sharedColor(material.name).value_or(material.color).withAlpha(material.color.a);
  return toLinear(color);
}

void SceneGatherer::gather(const View& view, GpuAssets& assets, const StaticBatches& statics,
                           const MovingGroups& moving, bool forShadows) {
  opaque_.clear();
  blended_.clear();
  MeshRenderer::running().forEach([&](MeshRenderer& renderer) {
    if (!renderer.mesh() || statics.holds(renderer) || moving.holds(renderer)) return;
    addRenderer(renderer, view, assets, forShadows);
  });
  const Frustum frustum = view.frustum();
  const auto addMerged = [&](std::span<const StaticBatches::Batch> batches) {
    for (const StaticBatches::Batch& batch : batches) {
      if (!view.mask.has(batch.layer) || (forShadows && !batch.castsShadows) || !frustum.meets(batch.bounds)) continue;
      if (forShadows && batch.look.isBlended()) continue;
      DrawItem item{const_cast<GpuMesh*>(&batch.mesh), nullptr, 0, batch.indexCount, batch.look};
      // White, because mergeSection has already multiplied each material's colour into the
      // vertices; another tint here would apply it twice.
      item.instance.tint = Vec4(1);
      item.distance = distanceTo(batch.bounds, view.position);
      (batch.look.isBlended() ? blended_ : opaque_).push_back(std::move(item));
    }
  };
  addMerged(statics.batches());
  addMerged(moving.groups());
  if (!forShadows) addGrass(view, assets);
}

void SceneGatherer::addGrass(const View& view, GpuAssets& assets) {
  const Ref<Terrain> terrain = Terrain::active();
  const float share = terrain ? clamp01(terrain->grassDensity) * view.grassShare : 0;
  if (share <= 0 || !view.mask.has(terrain->object().layer())) return;
  GrassField& field = terrain->grass();
  const float reach = terrain->grassDistance * view.distanceScale;
  const Frustum frustum = view.frustum();
  nearPatches_.clear();
  const auto square = [](float metres) { return floorToInt(metres / GrassField::kPatchSize); };
  // Rounding down keeps the squares right on the negative side of the origin too. The loops cover
  // a square around the viewer, and the distance test below drops the patches in its corners that
  // are out of reach.
  for (int x = square(view.position.x - reach); x <= square(view.position.x + reach); ++x) {
    for (int z = square(view.position.z - reach); z <= square(view.position.z + reach); ++z) {
      const GrassField::Patch& patch = field.patch(x, z);
      if (patch.tufts.empty()) continue;
      const float away = distanceTo(patch.bounds, view.position);
      if (away <= reach && frustum.meets(patch.bounds)) nearPatches_.push_back({away, &patch});
    }
  }
  std::sort(nearPatches_.begin(), nearPatches_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const Asset<Mesh>& tuftMesh = field.tuftMesh();
  GpuMesh& gpu = assets.mesh(tuftMesh);
  Material material;
  material.doubleSided = true;
  const Look look = Look::of(material);
  const Vec4 color = toLinear(terrain->grassColor);
  size_t planted = 0;
  for (const auto& [away, patch] : nearPatches_) {
    // Thinner toward the far edge, so that the grass fades out instead of ending on a line.
    const float fade = 1 - away / reach;
    // With a share of 0.5 and a reach of 40, a patch 10 away has a fade of 0.75 and keeps the full
    // 0.5, while one 30 away has a fade of 0.25 and keeps 0.25. Thinning begins at half the reach.
    const float keep = share * std::min(1.0f, fade * 2);
    for (const GrassField::Tuft& tuft : patch->tufts) {
      if (tuft.rank >= keep) continue;
      if (++planted > kMostTufts) return;
      const float height = tuft.height * terrain->grassHeight;
      const Mat4 model = glm::scale(glm::rotate(glm::translate(Mat4(1), tuft.position), tuft.angle, kUp), Vec3(height));
      opaque_.push_back({&gpu,
                         tuftMesh.get(),
                         0,
                         static_cast<uint32_t>(tuftMesh->indices.size()),
                         look,
                         {model, Vec4(Vec3(color) * tuft.shade, 1)},
                         away});
    }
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
  // The distance runs to the bounds, not to the object's origin. A view scale of 0.6 turns a draw
  // distance of 100 into 60; an infinite one stays infinite.
  if (distance > renderer.drawDistance * view.distanceScale || !view.frustum().meets(bounds)) return;
  GpuMesh& gpu = assets.mesh(renderer.mesh());
  if (!gpu.sound) return;
  for (int slot = 0; slot < renderer.materialCount(); ++slot) {
    const Mesh::Section& section = mesh.sections[slot];
    // A section that runs past the mesh's indices is left out and the others are still drawn. The
    // sum is made in size_t because two 32-bit values could wrap around and pass the test.
    if (size_t{section.firstIndex} + section.indexCount > mesh.indices.size()) continue;
    const Material& material = renderer.material(slot);
    const Look look = Look::of(material);
    if (forShadows && look.isBlended()) continue;
    DrawItem item{&gpu, &mesh, section.firstIndex, section.indexCount, look, {model, tintOf(material)}, distance};
    (look.isBlended() ? blended_ : opaque_).push_back(std::move(item));
  }
}

// The runs point into opaque_ and blended_, and their offsets count into the one instance buffer
// filled here. Neither list may change, nor may another view be grouped, before these runs are
// drawn.
void SceneGatherer::groupRuns(const GpuAssets& assets) {
  std::sort(opaque_.begin(), opaque_.end(), drawsBefore);
  std::sort(blended_.begin(), blended_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  instances_.clear();
  opaqueRuns_.clear();
  blendedRuns_.clear();
  const auto group = [&](const std::vector<DrawItem>& items, std::vector<DrawRun>& runs) {
    for (const DrawItem& item : items) {
      // Only neighbours join, which keeps the blended items in their order: sections A, A, B, A
      // from far to near make runs of 2, 1 and 1 instances.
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

// The flag is set only in rebuild, so a renderer that has settled but is not merged yet is still
// drawn by itself and does not drop out of the picture.
bool StaticBatches::holds(const MeshRenderer& renderer) const {
  const auto found = members_.find(&renderer);
  return found != members_.end() && found->second.batched;
}

void StaticBatches::offer(const MeshRenderer& renderer) {
  // A renderer turned away here keeps its old seenAt, by which update then drops it from the
  // members. A finite draw distance is turned away because a batch is culled by its bounds alone
  // and could not honour it.
  if (!renderer.mesh() || !renderer.isUntouched() || std::isfinite(renderer.drawDistance)) return;
  auto found = members_.find(&renderer);
  if (found != members_.end() && found->second.mesh != renderer.mesh().get()) {
    dirty_ |= found->second.batched;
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
  if (!member.batched && isSettled(member)) dirty_ = true;
}

// What was there at the first picture settles at once, so a scene starts out merged. A renderer
// first seen at frame 100 settles at frame 130; the wait spares a rebuild for things that move or
// vanish soon after they appear.
bool StaticBatches::isSettled(const Member& member) const {
  return member.firstSeen == firstFrame_ || frameCount() - member.firstSeen >= kSettlingFrames;
}

void StaticBatches::update(const void* application) {
  ++pass_;
  if (application != application_) {
    application_ = application;
    // Must be set before the offers below: members made in this same pass get the same frame as
    // firstSeen and so count as settled at once.
    firstFrame_ = frameCount();
    members_.clear();
    batches_.clear();
    dirty_ = false;
  }
  MeshRenderer::running().forEach([&](MeshRenderer& renderer) { offer(renderer); });
  // A renderer that went, or moved, or was switched off, leaves its batch at once.
  std::erase_if(members_, [&](const auto& entry) {
    // This has to follow the offers, which stamp each member still fit for a batch with the
    // current pass. Losing a member that was not yet batched needs no rebuild.
    const bool gone = entry.second.seenAt != pass_ || !entry.second.renderer;
    dirty_ |= gone && entry.second.batched;
    return gone;
  });
  if (dirty_) rebuild();
  dirty_ = false;
}

// Height is ignored, so a cell is a column of ground. Rounding down puts an x of -5 in cell -1 and
// an x of 130 in cell 1.
StaticBatches::Cell StaticBatches::cellAt(Vec3 point) {
  const Vec3 place = glm::floor(point / kCellSize);
  return {static_cast<int>(place.x), 0, static_cast<int>(place.z)};
}

void MergedMesh::clear() {
  vertices.clear();
  indices.clear();
  bounds = {};
}

// Copies a section's triangles into the targets in world space. `pick` is asked once for each
// triangle, so a triangle goes whole into one target. Leftover indices that make no full triangle,
// and triangles that name a vertex the mesh lacks, are left out.
void mergeSection(const MeshRenderer& renderer, int slot, std::vector<MergedMesh>& targets,
                  const std::function<size_t(Vec3 middle)>& pick) {
  const Mesh& mesh = *renderer.mesh();
  const Mat4 model = renderer.object().localToWorld();
  // The inverse transpose keeps normals at right angles to their surface under uneven scaling: a
  // scale of (2, 1, 1) turns (1, 1, 0) into (0.5, 1, 0). The length is not restored here.
  const glm::mat3 normalTurn = glm::transpose(glm::inverse(glm::mat3(model)));
  const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
  const Vec4 tint = tintOf(renderer.material(slot));
  const Mesh::Section& section = mesh.sections[slot];
  std::unordered_map<uint64_t, uint32_t> moved;  // from a target and the mesh's vertex to the target's vertex
  const size_t end = std::min<size_t>(section.firstIndex + size_t{section.indexCount}, mesh.indices.size());
  for (size_t i = section.firstIndex; i + 3 <= end; i += 3) {
    uint32_t corners[3] = {mesh.indices[i], mesh.indices[i + 1], mesh.indices[i + 2]};
    if (std::ranges::any_of(corners, [&](uint32_t corner) { return corner >= mesh.vertices.size(); })) continue;
    // A negative determinant reverses the winding of each triangle; swapping two corners restores
    // it, so that faces are not culled from the wrong side.
    if (mirrored) std::swap(corners[1], corners[2]);
    Vec3 world[3];
    for (int k = 0; k < 3; ++k) world[k] = Vec3(model * Vec4(mesh.vertices[corners[k]].position, 1));
    const size_t target = pick((world[0] + world[1] + world[2]) / 3.0f);
    // `pick` may add to the targets and so move them in memory; the reference must be taken after
    // that call.
    MergedMesh& into = targets[target];
    for (int k = 0; k < 3; ++k) {
      // The target fills the upper 32 bits of the key and the vertex the lower. Triangles in one
      // target thus share a vertex, while a vertex on the edge between two patches is copied once
      // into each.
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

void StaticBatches::rebuild() {
  // Merging whatever shares a look saves draw calls; a look with many triangles is also cut into patches of ground,
  // one for each patch that holds a triangle's middle, so that even one large mesh is culled patch by patch.
  std::vector<Kind> kinds;
  for (auto& [pointer, member] : members_) {
    member.batched = isSettled(member);
    if (!member.batched) continue;
    const MeshRenderer& renderer = *member.renderer;
    for (int slot = 0; slot < renderer.materialCount(); ++slot) {
      // The totals over all members must be complete before the second loop, which decides by them
      // whether a kind is cut up.
      kinds[kindOf(kinds, renderer, slot)].triangles += renderer.mesh()->sections[slot].indexCount / 3;
    }
  }
  std::vector<MergedMesh> merged;
  std::vector<size_t> kindOfBatch;
  std::map<std::pair<size_t, Cell>, size_t> byKindAndCell;
  for (auto& [pointer, member] : members_) {
    if (!member.batched) continue;
    for (int slot = 0; slot < member.renderer->materialCount(); ++slot) {
      const size_t kind = kindOf(kinds, *member.renderer, slot);
      mergeSection(*member.renderer, slot, merged, [&](Vec3 middle) {
        // A kind with 15000 triangles stays whole under the one default cell; with 15001 each
        // triangle goes to the cell that holds its middle.
        const Cell cell = kinds[kind].triangles > kSplitTriangles ? cellAt(middle) : Cell{};
        const auto [place, added] = byKindAndCell.try_emplace({kind, cell}, merged.size());
        if (added) {
          merged.emplace_back();
          kindOfBatch.push_back(kind);
        }
        return place->second;
      });
    }
  }
  batches_.clear();
  batches_.reserve(merged.size());
  for (size_t i = 0; i < merged.size(); ++i) {
    if (merged[i].indices.empty()) continue;
    const Kind& kind = kinds[kindOfBatch[i]];
    Batch& batch = batches_.emplace_back(Batch{kind.layer, kind.castsShadows, kind.look, merged[i].bounds});
    batch.indexCount = static_cast<uint32_t>(merged[i].indices.size());
    GpuAssets::fill(batch.mesh, merged[i].vertices, merged[i].indices, GL_STATIC_DRAW);
  }
}

// New kinds go at the end, so places handed out earlier stay valid. Both rebuild and mergeObject
// use them as indices while kinds are still being added.
size_t kindOf(std::vector<Kind>& kinds, const MeshRenderer& renderer, int slot) {
  const int layer = renderer.object().layer();
  const Look look = Look::of(renderer.material(slot));
  for (size_t i = 0; i < kinds.size(); ++i) {
    if (kinds[i].layer == layer && kinds[i].castsShadows == renderer.castsShadows && kinds[i].look == look) return i;
  }
  kinds.push_back({layer, renderer.castsShadows, look});
  return kinds.size() - 1;
}

void MovingGroups::update(const StaticBatches& statics) {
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
    // The sort above put the parts of each root side by side. Objects with fewer parts stay out of
    // held_, so gather draws them piece by piece.
    if (end - start >= kFewestMergedParts) mergeObject({parts_.begin() + start, parts_.begin() + end});
    start = end;
  }
}

void MovingGroups::mergeObject(std::span<const std::pair<const SceneObject*, const MeshRenderer*>> parts) {
  kinds_.clear();
  const size_t first = used_;
  for (const auto& [root, renderer] : parts) {
    held_.insert(renderer);
    for (int slot = 0; slot < renderer->materialCount(); ++slot) {
      const size_t kind = kindOf(kinds_, *renderer, slot);
      // Kinds are numbered as they appear, so a new one takes the slot right after the last used.
      // If earlier objects filled slots 0 to 2, `first` is 3 and this object's second kind goes to
      // slot 4. A slot left from the last update is emptied before it is filled again.
      if (first + kind >= used_) {
        if (groups_.size() <= first + kind) groups_.resize(first + kind + 1);
        if (merged_.size() <= first + kind) merged_.resize(first + kind + 1);
        merged_[first + kind].clear();
        used_ = first + kind + 1;
      }
      mergeSection(*renderer, slot, merged_, [&](Vec3) { return first + kind; });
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
