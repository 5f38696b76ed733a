/*
 * Turns the running scene into instanced draw runs for one view. gather fills an opaque and a
 * blended list from live renderers, merged batches and grass; groupRuns then sorts both, joins
 * neighbours that share a section and look, and uploads their instances. gather has to come first,
 * and the lists must stay unchanged while the runs are in use, since each run points into them.
 * Shadow views take the same path without blended items or grass.
 */
#include "platform/render/gl/scene_draw.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/grass_field.h"
#include "platform/render/screen.h"
#include "platform/render/terrain.h"
#include "platform/scene/scene_object.h"

namespace kelvard::gl {
namespace {

/// Tufts of grass in one picture at most, the nearest first: the rest of the triangle budget is the world's.
constexpr size_t kMostTufts = 5000;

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
// mirrored keeps its default here, since it depends on an object's transform; addRenderer sets it
// afterwards.
Look Look::of(const Material& material) {
  return {material.texture.get(), material.texture,  material.textureOffset, linearRgb(material.emission),
          material.roughness,     material.metallic, material.blend,         material.shading,
          material.doubleSided};
}

bool Look::operator==(const Look& other) const {
  return texture == other.texture && textureOffset == other.textureOffset && emission == other.emission &&
         roughness == other.roughness && metallic == other.metallic && blend == other.blend &&
         shading == other.shading && doubleSided == other.doubleSided && mirrored == other.mirrored;
}

float detailScaleOf(float fieldOfView) {
  constexpr float kPlayersView = 65;  // degrees
  return std::tan(toRadians(std::clamp(fieldOfView, 1.0f, 170.0f)) / 2) / std::tan(toRadians(kPlayersView) / 2);
}

// A colour shared under the material's name replaces its red, green and blue, but the alpha stays
// the material's.
Vec4 tintOf(const Material& material) {
  const Color color = graphics().sharedColor(material.name).value_or(material.color).withAlpha(material.color.a);
  return toLinear(color);
}

// Casters::None collects for a visible picture. The other values collect for a shadow map: Still
// takes the static batches, Moving the live renderers and moving groups.
void SceneGatherer::gather(const View& view, GpuAssets& assets, const StaticBatches& statics,
                           const MovingGroups& moving, Casters casters) {
  opaque_.clear();
  blended_.clear();
  const bool forShadows = casters != Casters::None;
  if (casters != Casters::Still) {
    MeshRenderer::running().forEach([&](MeshRenderer& renderer) {
      // A renderer already merged into a batch or group would be drawn twice if it were added here
      // too.
      if (!renderer.mesh() || statics.holds(renderer) || moving.holds(renderer)) return;
      addRenderer(renderer, view, assets, forShadows);
    });
  }
  const Frustum frustum = view.frustum();
  const auto addMerged = [&](std::span<const StaticBatches::Batch> batches) {
    for (const StaticBatches::Batch& batch : batches) {
      if (!view.mask.has(batch.layer) || (forShadows && !batch.castsShadows) || !frustum.meets(batch.bounds)) continue;
      if (forShadows && batch.look.isBlended()) continue;
      DrawItem item{const_cast<GpuMesh*>(&batch.mesh), nullptr, 0, batch.indexCount, batch.look};
      item.instance.tint = Vec4(1);
      item.distance = distanceTo(batch.bounds, view.position);
      (batch.look.isBlended() ? blended_ : opaque_).push_back(std::move(item));
    }
  };
  if (casters != Casters::Moving) addMerged(statics.batches());
  if (casters != Casters::Still) addMerged(moving.groups());
  if (!forShadows) addGrass(view, assets);
}

void SceneGatherer::addGrass(const View& view, GpuAssets& assets) {
  const Ref<Terrain> terrain = Terrain::active();
  // Without a terrain the share is 0, and the next test returns before terrain is dereferenced.
  const float share = terrain ? clamp01(terrain->grassDensity) * view.grassShare : 0;
  if (share <= 0 || !view.mask.has(terrain->object().layer())) return;
  GrassField& field = terrain->grass();
  const float reach = terrain->grassDistance * view.distanceScale;
  const Frustum frustum = view.frustum();
  nearPatches_.clear();
  // Rounds down rather than toward zero, so that minus half a patch falls in square -1, not 0.
  const auto square = [](float metres) { return floorToInt(metres / GrassField::kPatchSize); };
  for (int x = square(view.position.x - reach); x <= square(view.position.x + reach); ++x) {
    for (int z = square(view.position.z - reach); z <= square(view.position.z + reach); ++z) {
      const GrassField::Patch& patch = field.patch(x, z);
      if (patch.tufts.empty()) continue;
      const float away = distanceTo(patch.bounds, view.position);
      if (away <= reach && frustum.meets(patch.bounds)) nearPatches_.push_back({away, &patch});
    }
  }
  // Nearest first, so that reaching kMostTufts drops the farthest grass. The list holds pointers,
  // so patches must stay in place while later squares are looked up.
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
    // Full density holds to half the reach, then falls evenly to 0: at three quarters of the
    // reach, fade is 0.25 and half the share is kept. Tufts drop out by their own rank, highest
    // first.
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
  const Mat4 model = object.localToWorld();
  const Bounds bounds = transformed(renderer.mesh()->bounds, model);
  const float distance = distanceTo(bounds, view.position);
  if (distance > renderer.drawDistance * view.distanceScale || !view.frustum().meets(bounds)) return;
  const Asset<Mesh>& shown = view.detailAt(renderer.mesh(), distance);
  const Mesh& mesh = *shown;
  GpuMesh& gpu = assets.mesh(shown);
  if (!gpu.sound) return;
  // A negative determinant, as from a scale of (-1, 1, 1), reverses the winding of the triangles,
  // so front and back faces trade places.
  const bool mirrored = glm::determinant(glm::mat3(model)) < 0;
  for (int slot = 0; slot < renderer.materialCount(); ++slot) {
    const Mesh::Section& section = mesh.sections[slot];
    // Widened before adding, because the sum could wrap in 32 bits: 4294967290 + 12 would come out
    // as 6 and pass the test.
    if (section.indexCount == 0 || size_t{section.firstIndex} + section.indexCount > mesh.indices.size()) continue;
    const Material& material = renderer.material(slot);
    Look look = Look::of(material);
    look.mirrored = mirrored;
    if (forShadows && look.isBlended()) continue;
    DrawItem item{&gpu, &mesh, section.firstIndex, section.indexCount, look, {model, tintOf(material)}, distance};
    (look.isBlended() ? blended_ : opaque_).push_back(std::move(item));
  }
}

void SceneGatherer::groupRuns(const GpuAssets& assets) {
  std::sort(opaque_.begin(), opaque_.end(), drawsBefore);
  // Farthest first, since a blended item mixes with what is already drawn behind it; this matters
  // more here than long runs.
  std::sort(blended_.begin(), blended_.end(),
            [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });
  instances_.clear();
  opaqueRuns_.clear();
  blendedRuns_.clear();
  const auto group = [&](const std::vector<DrawItem>& items, std::vector<DrawRun>& runs) {
    for (const DrawItem& item : items) {
      if (runs.empty() || !sameSection(*runs.back().first, item)) {
        // The offset is in bytes. Items A, A, B give a run of 2 at offset 0 and a run of 1 at 2 *
        // sizeof(Instance).
        runs.push_back({&item, 0, instances_.size() * sizeof(Instance), item.distance});
      }
      ++runs.back().instanceCount;
      runs.back().nearest = std::min(runs.back().nearest, item.distance);
      instances_.push_back(item.instance);
    }
  };
  group(opaque_, opaqueRuns_);
  group(blended_, blendedRuns_);
  // Nearer runs go first so that the depth test can reject hidden pixels early. Reordering is
  // possible because each run carries its own instance offset; the blended runs must keep their
  // order.
  std::sort(opaqueRuns_.begin(), opaqueRuns_.end(),
            [](const DrawRun& a, const DrawRun& b) { return a.nearest < b.nearest; });
  glBindBuffer(GL_ARRAY_BUFFER, assets.instances().get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
               GL_STREAM_DRAW);
}

}  // namespace kelvard::gl
