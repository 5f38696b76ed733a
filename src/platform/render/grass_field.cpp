/*
 * Decides where grass grows and how each tuft looks. The constructor sorts upward-facing triangles
 * of the ground, and of whatever else shares its scene root, into square patches. `patch` sows a
 * square on first request: `sow` tries random points, finds the topmost triangle under each and
 * keeps a tuft according to its fertility and `lushness`. Other objects carry fertility 0, so they
 * keep grass from growing through them.
 */
#include "platform/render/grass_field.h"

#include "platform/render/mesh_renderer.h"
#include "platform/render/terrain.h"

namespace kelvard {
namespace {

constexpr int kTuftsInFullPatch = 400;
constexpr int kBlades = 6;
constexpr float kSteepestMeadow = 0.8f;  // the least upward part of its normal

/// Single triangles that lean outward. Their normals point up, so a tuft is lit like the ground under it.
Asset<Mesh> makeTuft() {
  // A fixed seed gives the same tuft in every run.
  Random random(7);
  Mesh mesh;
  for (int blade = 0; blade < kBlades; ++blade) {
    // Each blade gets its own sector of 60 degrees: blade 2 points somewhere from 120 to 180.
    const Quat turn = rotationAbout(kUp, 360.0f * (static_cast<float>(blade) + random.value()) / kBlades);
    const Vec3 foot = turn * Vec3(0, -0.05f, random.range(0.05f, 0.3f)), side = turn * Vec3(0.07f, 0, 0);
    const Vec3 tip = foot + turn * Vec3{0, random.range(0.65f, 1.05f), random.range(0.1f, 0.45f)};
    const Vec4 dark(0.6f, 0.62f, 0.55f, 1), light(1.35f, 1.3f, 1.1f, 1);
    for (const Vertex& corner :
         {Vertex{foot - side, kUp, {}, dark}, {foot + side, kUp, {}, dark}, {tip, kUp, {}, light}}) {
      mesh.indices.push_back(mesh.vertices.size());
      mesh.vertices.push_back(corner);
    }
  }
  mesh.sections.push_back({0, kBlades * 3});
  mesh.recalculateBounds();
  return std::make_shared<Mesh>(std::move(mesh));
}

/// 0..1 in broad swathes, so that grass stands in clumps.
float lushness(Vec2 point) {
  // The sum lies in -2..2. Below -1.375 the result is 0, so even fertile ground has bare spots.
  const float waves = std::sin(point.x * 0.43f + 2 * std::sin(point.y * 0.21f)) +
                      std::sin(point.y * 0.37f + 2 * std::sin(point.x * 0.17f));
  return clamp01(0.55f + 0.4f * waves);
}

// Rounds down, not toward zero: -3 m belongs to square -1, not to 0.
int squareOf(float coordinate) { return floorToInt(coordinate / GrassField::kPatchSize); }

}  // namespace

GrassField::GrassField(const Terrain& terrain) : tuftMesh_(makeTuft()) {
  if (!terrain.ground) return;
  // Must be complete before any floor is added, because `addFloor` clips to it.
  for (const auto& renderer : terrain.ground->allInChildren<MeshRenderer>()) extent_.include(renderer->bounds());
  for (const auto& renderer : terrain.ground->root().allInChildren<MeshRenderer>()) {
    const SceneObject& object = renderer->object();
    if (!renderer->isRunning() || (terrain.trees && object.isInside(*terrain.trees))) continue;
    addFloors(*renderer, object.isInside(*terrain.ground) ? std::optional(terrain.grassOnBareGround) : std::nullopt);
  }
}

void GrassField::addFloors(const MeshRenderer& renderer, std::optional<float> bareFertility) {
  const Mat4 matrix = renderer.object().localToWorld();
  for (int slot = 0; slot < renderer.materialCount(); ++slot) {
    const Mesh& mesh = *renderer.mesh();
    const Mesh::Section& section = mesh.sections[slot];
    for (uint32_t i = section.firstIndex; i + 2 < section.firstIndex + section.indexCount; i += 3) {
      const auto corner = [&](int k) { return Vec3(matrix * Vec4(mesh.vertices[mesh.indices[i + k]].position, 1)); };
      Floor floor{corner(0), corner(1), corner(2), 0};
      // The sign depends on the winding, so triangles that face down come out negative and are
      // dropped below.
      const float upward = normalized(cross(floor.b - floor.a, floor.c - floor.a)).y;
      const Vec4 color = mesh.vertices[mesh.indices[i]].color * toLinear(renderer.material(slot).color);
      // Judged by the first corner alone. Linear green 0.4 with blue 0.3 passes, as 0.4 > 0.36, if
      // red is below 0.4.
      const bool isGreen = color.g > color.r && color.g > 1.2f * color.b;
      // 0.8 allows slopes up to about 37 degrees. Steeper ground keeps fertility 0 but still
      // counts as a cover.
      if (bareFertility && upward > kSteepestMeadow) floor.fertility = isGreen ? 1 : *bareFertility;
      if (upward > 0.1f) addFloor(floor);
    }
  }
}

void GrassField::addFloor(const Floor& floor) {
  if (extent_.empty()) return;
  const Vec3 min = glm::max(glm::min(floor.a, glm::min(floor.b, floor.c)), extent_.min);
  const Vec3 max = glm::min(glm::max(floor.a, glm::max(floor.b, floor.c)), extent_.max);
  // A floor is copied into each square that its box touches: x from 3 to 17 gives squares 0, 1 and
  // 2.
  for (int x = squareOf(min.x); x <= squareOf(max.x); ++x) {
    for (int z = squareOf(min.z); z <= squareOf(max.z); ++z) floors_[{x, z}].push_back(floor);
  }
}

const GrassField::Patch& GrassField::patch(int x, int z) {
  const auto [entry, isNew] = patches_.try_emplace({x, z});
  if (isNew) {
    // Taking the floors out frees them once sown. A square without floors keeps an empty patch and
    // is not looked up again; map entries stay put, so returned references remain valid.
    if (const auto floors = floors_.extract({x, z})) entry->second = sow({x, z}, floors.mapped());
  }
  return entry->second;
}

GrassField::Patch GrassField::sow(Square square, std::span<const Floor> floors) {
  // Neighbouring squares have seeds that differ by 1; the extra draw starts each from a number of
  // its own.
  Random random(Random(static_cast<uint64_t>(square.first) * 100003 + square.second).next());
  Patch patch;
  for (int i = 0; i < kTuftsInFullPatch; ++i) {
    // Braces make the two draws run from left to right, which a function call would not promise;
    // the same seed thus gives the same point.
    const Vec2 point = (Vec2(square.first, square.second) + Vec2{random.value(), random.value()}) * kPatchSize;
    float top = -kInfinity, fertility = 0;
    for (const Floor& floor : floors) {
      const auto height = floor.heightAt(point);
      // An empty height compares below every number, so floors that miss the point drop out.
      if (height > top) std::tie(top, fertility) = std::pair(*height, floor.fertility);
    }
    // Without a floor the fertility is 0 and this always skips, so an infinite `top` never becomes
    // a position.
    if (random.value() >= fertility * lushness(point)) continue;
    const Vec3 position(point.x, top, point.y);
    patch.tufts.push_back({position, random.range(0.0f, 2 * kPi), random.range(0.6f, 1.0f) + 0.3f * lushness(point),
                           random.range(0.88f, 1.1f), static_cast<float>(i) / kTuftsInFullPatch});
    patch.bounds.include(Bounds{position - 1.0f, position + 1.0f});
  }
  return patch;
}

std::optional<float> GrassField::Floor::heightAt(Vec2 point) const {
  const auto area = [&](Vec3 from, Vec3 to) {
    return (to.z - from.z) * (point.x - from.x) - (to.x - from.x) * (point.y - from.z);
  };
  // Twice the areas opposite each corner, positive inside a floor seen from above. For a (0, 0), b
  // (0, 1), c (1, 0) in x and z, the point (0.25, 0.25) gives 0.5, 0.25 and 0.25; heights 0, 0.4
  // and 0.8 then blend to 0.3.
  const Vec3 weights(area(b, c), area(c, a), area(a, b));
  if (weights.x < 0 || weights.y < 0 || weights.z < 0) return std::nullopt;
  return dot(weights, Vec3(a.y, b.y, c.y)) / (weights.x + weights.y + weights.z);
}

}  // namespace kelvard
