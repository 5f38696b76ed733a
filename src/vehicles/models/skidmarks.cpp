/*
 * Records skid marks as trails of sections and draws them as one mesh for each kind of ground. The
 * manager passes a mark to the strip of its ground, and the returned number goes back in as
 * lastIndex to continue the trail. Numbers keep growing while storage is a ring, so a slot is the
 * number modulo the ring's size. New marks just set a flag, and the mesh is rebuilt after the
 * frame.
 */
#include "vehicles/models/skidmarks.h"

#include <memory>

#include "platform/scene/objects.h"
#include "platform/scene/type.h"

namespace kelvard {
namespace {

constexpr std::string_view kManagerName = "Skidmarks";

}  // namespace

void SkidmarkStrip::describe(Type<SkidmarkStrip>& type) {
  type.field("maxMarks", &SkidmarkStrip::maxMarks)
      .field("markWidth", &SkidmarkStrip::markWidth)
      .field("groundOffset", &SkidmarkStrip::groundOffset)
      .field("minDistance", &SkidmarkStrip::minDistance)
      .field("color", &SkidmarkStrip::color)
      .state("numMarks", &SkidmarkStrip::numMarks);
}

void SkidmarkStrip::onWake() {
  // At least one slot, because the ring's size is used as a divisor.
  skidmarks.assign(static_cast<size_t>(std::max(maxMarks, 1)), {});
  if (!get<MeshRenderer>()) object().add<MeshRenderer>([](MeshRenderer& renderer) { renderer.castsShadows = false; });
}

int SkidmarkStrip::AddSkidMark(Vec3 pos, Vec3 normal, float intensity, int lastIndex) {
  intensity = std::min(intensity, 1.0f);
  // Written as a negation so that an intensity that is not a number is turned away as well.
  if (!(intensity >= 0)) return -1;
  if (lastIndex < 0) lastIndex = -1;  // a peer's index is only ever a trail's start or a past section
  const int ring = static_cast<int>(skidmarks.size());
  if (lastIndex >= 0) {
    const Vec3 away = pos - skidmarks[lastIndex % ring].pos;
    // Compares squares: the default 0.1 means about 0.32 metres. Returning the old number lets the
    // caller carry on the same trail.
    if (dot(away, away) < minDistance) return lastIndex;
  }
  // Once the ring is full this overwrites the oldest section: mark 1030 in a ring of 1024 goes to
  // slot 6.
  Section& mark = skidmarks[numMarks % ring];
  mark = {pos + normal * groundOffset, normal, {}, {}, {}, intensity, lastIndex};
  if (lastIndex != -1) {
    Section& previous = skidmarks[lastIndex % ring];
    Vec3 side = cross(mark.pos - previous.pos, normal);
    // Movement straight along the normal has no sideways direction, and normalizing a zero vector
    // would spoil the vertices.
    side = length(side) < 0.00001f ? Vec3(0) : normalize(side);
    mark.posl = mark.pos + side * markWidth * 0.5f;
    mark.posr = mark.pos - side * markWidth * 0.5f;
    mark.tangent = Vec4(side, 1);
    // A trail's first section has no direction of its own, so it takes its edges from the second.
    if (previous.lastIndex == -1) {
      previous.tangent = mark.tangent;
      previous.posl = previous.pos + side * markWidth * 0.5f;
      previous.posr = previous.pos - side * markWidth * 0.5f;
    }
  }
  updated = true;
  return numMarks++;
}

void SkidmarkStrip::afterFrame() {
  if (!updated) return;
  updated = false;
  rebuild();
}

void SkidmarkStrip::rebuild() {
  auto mesh = std::make_shared<Mesh>();
  const int ring = static_cast<int>(skidmarks.size());
  const int count = std::min(numMarks, ring);
  for (int index = 0; index < count; ++index) {
    const Section& mark = skidmarks[index];
    // Skips trail starts and sections whose predecessor has been overwritten. With 1030 marks in a
    // ring of 1024, predecessor 6 is still there but 5 is gone.
    if (mark.lastIndex < 0 || numMarks - mark.lastIndex > ring) continue;
    const Section& previous = skidmarks[mark.lastIndex % ring];
    const auto first = static_cast<uint32_t>(mesh->vertices.size());
    const auto corner = [&](Vec3 at, const Section& of, float v) {
      // Intensity travels as vertex alpha, so a mark fades smoothly between its two sections.
      mesh->vertices.push_back({at, of.normal, {0, v}, Vec4(1, 1, 1, of.intensity)});
    };
    corner(previous.posl, previous, 0);
    corner(previous.posr, previous, 0);
    corner(mark.posl, mark, 1);
    corner(mark.posr, mark, 1);
    for (uint32_t corner : {0u, 2u, 1u, 1u, 2u, 3u}) mesh->indices.push_back(first + corner);
  }
  Material material;
  material.name = "skidmark";
  material.color = color;
  material.blend = Material::Blend::Alpha;
  material.shading = Material::Shading::Unlit;
  material.doubleSided = true;
  mesh->sections.push_back({0, static_cast<uint32_t>(mesh->indices.size()), material});
  mesh->recalculateBounds();
  get<MeshRenderer>()->setMesh(std::move(mesh));
}

void SkidmarksManager::describe(Type<SkidmarksManager>& type) {
  type.state("skidmarks", &SkidmarksManager::skidmarks)
      .state("groundIndex", &SkidmarksManager::groundIndex)
      .state("lastSkidmark", &SkidmarksManager::lastSkidmark);
}

Ref<SkidmarksManager> SkidmarksManager::ofScene(const std::vector<Color>& colors) {
  // An existing manager is returned as it is, and colors is then ignored.
  if (Ref<SceneObject> existing = findObject(kManagerName)) {
    if (Ref<SkidmarksManager> manager = existing->get<SkidmarksManager>()) return manager;
  }
  Ref<SceneObject> holder = createObject(std::string(kManagerName));
  Ref<SkidmarksManager> manager = holder->add<SkidmarksManager>();
  for (size_t ground = 0; ground < colors.size(); ++ground) {
    Ref<SceneObject> strip = createObject("Skidmarks " + std::to_string(ground), holder);
    manager->skidmarks.push_back(strip->add<SkidmarkStrip>([&](SkidmarkStrip& made) { made.color = colors[ground]; }));
  }
  return manager;
}

// A number is valid for the strip that gave it, so a trail that crosses onto another ground must
// start again with -1.
int SkidmarksManager::AddSkidMark(Vec3 pos, Vec3 normal, float intensity, int lastIndex, int ground) {
  if (ground < 0 || ground >= static_cast<int>(skidmarks.size()) || !skidmarks[ground]) return -1;
  groundIndex = ground;
  lastSkidmark = skidmarks[ground]->AddSkidMark(pos, normal, intensity, lastIndex);
  return lastSkidmark;
}

}  // namespace kelvard
