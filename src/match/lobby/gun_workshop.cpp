#include "match/lobby/gun_workshop.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/clock.h"
#include "player/camouflage/camouflage.h"

namespace kelvard {
namespace {

/// What the player reads for each sight of the gun models.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kSightNames{
    {{"Iron", "Iron sights"}, {"RedDot", "Red dot"}, {"Holo", "Holographic"}}};

std::string sightLabel(const std::string& part) {
  for (const auto& [name, label] : kSightNames) {
    if (name == part) return std::string(label);
  }
  return part;
}

/// "camos/woodland" reads "Woodland".
std::string sheetLabel(const Texture& sheet) {
  std::string name = sheet.name.substr(sheet.name.rfind('/') + 1);
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

constexpr float kSwingPerSecond = 1.0f;  // radians: a swing takes about six seconds
constexpr float kFill = 0.75f;           // of the frame's narrower side that the ball around the gun spans

struct Seen {
  Rect rect;     // the smallest screen rectangle that holds the meshes
  float radius;  // metres from the middle to the farthest corner
};

/// The meshes as that camera sees them, from a few hundred of each one's corners.
Seen onScreen(const Camera& camera, const std::vector<Ref<MeshRenderer>>& renderers, Vec3 middle) {
  constexpr size_t kCorners = 400;
  Vec2 low{kInfinity}, high{-kInfinity};
  float radius = 0;
  for (const Ref<MeshRenderer>& renderer : renderers) {
    if (!renderer->mesh()) continue;
    const std::vector<Vertex>& corners = renderer->mesh()->vertices;
    const Mat4 toWorld = renderer->object().localToWorld();
    const size_t step = std::max<size_t>(1, corners.size() / kCorners);
    for (size_t index = 0; index < corners.size(); index += step) {
      const Vec3 point(toWorld * Vec4(corners[index].position, 1));
      radius = std::max(radius, distance(point, middle));
      const Vec2 seen(camera.worldToScreen(point));
      low = glm::min(low, seen);
      high = glm::max(high, seen);
    }
  }
  return {{low.x, low.y, high.x - low.x, high.y - low.y}, radius};
}

}  // namespace

void GunWorkshop::describe(Type<GunWorkshop>& type) {
  type.field("guns", &GunWorkshop::guns)
      .field("stand", &GunWorkshop::stand)
      .field("frame", &GunWorkshop::frame)
      .field("gunName", &GunWorkshop::gunName)
      .field("camoName", &GunWorkshop::camoName)
      .field("sightName", &GunWorkshop::sightName)
      .field("sightRow", &GunWorkshop::sightRow)
      .field("swing", &GunWorkshop::swing)
      .field("tilt", &GunWorkshop::tilt)
      .state("shown", &GunWorkshop::shown);
  type.method("NextGun", &GunWorkshop::NextGun)
      .method("PreviousGun", &GunWorkshop::PreviousGun)
      .method("NextCamo", &GunWorkshop::NextCamo)
      .method("NextSight", &GunWorkshop::NextSight)
      .method("ShowGun", &GunWorkshop::ShowGun);
}

void GunWorkshop::onEnable() {
  placeDue_ = 0;
  if (stand) stand->setActive(true);
  show(shown);
}

void GunWorkshop::onDisable() {
  if (stand) stand->setActive(false);
}

void GunWorkshop::show(int index) {
  if (guns.empty()) return;
  const int count = static_cast<int>(guns.size());
  shown = ((index % count) + count) % count;
  for (int each = 0; each < count; ++each) {
    if (guns[static_cast<size_t>(each)]) guns[static_cast<size_t>(each)]->setActive(each == shown);
  }
  labelsDue_ = true;
}

void GunWorkshop::ShowGun(std::string name) {
  for (size_t index = 0; index < guns.size(); ++index) {
    if (guns[index] && guns[index]->name() == name) return show(static_cast<int>(index));
  }
}

Ref<CamouflageChoice> GunWorkshop::camouflage() const {
  const Ref<SceneObject>& gun = guns.empty() ? Ref<SceneObject>() : guns.at(static_cast<size_t>(shown));
  return gun ? gun->inChildren<CamouflageChoice>(Inactive::Include) : Ref<CamouflageChoice>();
}

Ref<r_AttachmentManager> GunWorkshop::sights() const {
  const Ref<SceneObject>& gun = guns.empty() ? Ref<SceneObject>() : guns.at(static_cast<size_t>(shown));
  return gun ? gun->inChildren<r_AttachmentManager>(Inactive::Include) : Ref<r_AttachmentManager>();
}

void GunWorkshop::NextCamo() {
  if (const Ref<CamouflageChoice> camo = camouflage()) camo->ChangeTexture();
  refreshLabels();
}

void GunWorkshop::NextSight() {
  // The manager's cycle starts from its first part whatever was loaded, so a step may land on the part shown.
  if (const Ref<r_AttachmentManager> parts = sights()) {
    const std::string before = parts->shownPart();
    for (size_t tries = 0; tries < parts->m_Attachments.size() && parts->shownPart() == before; ++tries)
      parts->ChangeAttachment();
  }
  refreshLabels();
}

void GunWorkshop::refreshLabels() {
  if (guns.empty() || !guns.at(static_cast<size_t>(shown))) return;
  if (gunName) gunName->setText(guns.at(static_cast<size_t>(shown))->name());
  const Ref<CamouflageChoice> camo = camouflage();
  if (camoName && camo && !camo->_textures.empty() && camo->_textures.front())
    camoName->setText(sheetLabel(*camo->_textures.at(static_cast<size_t>(camo->storedTexture()))));
  const Ref<r_AttachmentManager> parts = sights();
  if (sightRow) sightRow->setActive(parts && parts->m_Attachments.size() > 1);
  if (sightName && parts) sightName->setText(sightLabel(parts->shownPart()));
}

void GunWorkshop::afterFrame() {
  // A newly shown gun's managers load their choices on its first frame, which has now passed.
  if (std::exchange(labelsDue_, false)) refreshLabels();
  const Ref<Camera> camera = Camera::main();
  if (!stand || !frame || !camera) return;
  // Laying the interface out is dear: the frame's place is looked up again twice a second.
  if (realTime() >= placeDue_) {
    place_ = frame->screenRect();
    placeDue_ = realTime() + 0.5;
  }
  if (place_.width <= 0) return;
  age_ += realFrameTime();
  const float yaw = 90 + swing * std::sin(age_ * kSwingPerSecond);
  const SceneObject& eye = camera->object();
  const Vec3 ahead = eye.position() + eye.forward();
  const float pixelsAtOneMetre =
      camera->worldToScreen(ahead + eye.right() * 0.5f).x - camera->worldToScreen(ahead - eye.right() * 0.5f).x;
  stand->setPose(camera->screenToWorld({place_.center(), 1}), eye.rotation() * fromEuler({tilt, yaw, 0}));
  // The models' origins lie at the grip or the eye: what is drawn is measured on the screen and moved to the frame's
  // middle. It stands as far off as lets the ball around it fit the frame, so it keeps its size while it turns.
  const std::vector<Ref<MeshRenderer>> renderers = stand->allInChildren<MeshRenderer>();
  for (int pass = 0; pass < 2; ++pass) {
    Bounds drawn;
    for (const Ref<MeshRenderer>& renderer : renderers) drawn.include(renderer->bounds());
    if (drawn.empty()) return;
    const Vec3 centre = drawn.center();
    const Seen seen = onScreen(*camera, renderers, centre);
    const float near = camera->worldToScreen(centre).z;
    if (near <= 0) return;
    const float depth = 2 * seen.radius * pixelsAtOneMetre / (kFill * std::min(place_.width, place_.height));
    const Vec2 lean = (Vec2(camera->worldToScreen(centre)) - seen.rect.center()) * (near / depth);
    stand->setPosition(stand->position() + camera->screenToWorld({place_.center() + lean, depth}) - centre);
  }
}

}  // namespace kelvard
