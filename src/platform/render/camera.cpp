/*
 * Converts between world and screen for a camera, and sums the shakes laid over its picture. The
 * point and ray methods share one scale, pixelsAtOneMetre, so that screenToWorld undoes
 * worldToScreen, and sees tests against the same matrix that worldToClip gives. Shakes are stored
 * with their start and read against the game clock, so turn changes nothing and may be called at
 * will.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/frustum.h"
#include "platform/render/screen.h"
#include "platform/scene/type.h"

namespace kelvard {
namespace {

constexpr float kNarrowestView = 1, kWidestView = 170;  // degrees

// The clamp keeps the tangent of the half angle away from 0, by which pixelsAtOneMetre divides,
// and from its pole at 90 degrees.
float usable(float fieldOfView) { return toRadians(std::clamp(fieldOfView, kNarrowestView, kWidestView)); }

/// -1..1, smooth and without an obvious period.
float wobble(float phase) { return 0.6f * std::sin(phase) + 0.4f * std::sin(phase * 1.73f + 1.3f); }

}  // namespace

void Camera::describe(Type<Camera>& type) {
  type.field("fieldOfView", &Camera::fieldOfView).field("depth", &Camera::depth);
  type.field("nearClip", &Camera::nearClip).field("farClip", &Camera::farClip);
  type.field("cullingMask", &Camera::cullingMask);
  type.field("clear", &Camera::clear).field("background", &Camera::background);
}

Ref<Camera> Camera::main() {
  Camera* best = nullptr;
  running().forEach([&](Camera& camera) {
    if (camera.object().tag() == kMainCameraTag && (!best || camera.depth >= best->depth)) best = &camera;
  });
  return best;
}

float Camera::pixelsAtOneMetre() const { return screenSize().y / 2 / std::tan(usable(fieldOfView) / 2); }

Vec3 Camera::worldToScreen(Vec3 point) const {
  const Vec3 local = object().directionToLocal(point - object().position());
  // A point in the camera's own plane has no place on the screen and would divide by 0.
  if (std::abs(local.z) < 1e-6f) return {};
  return {screenSize() / 2.0f + Vec2(local) * (pixelsAtOneMetre() / local.z), local.z};
}

Vec3 Camera::screenToWorld(Vec3 point) const {
  const Vec2 across = (Vec2(point) - screenSize() / 2.0f) * (point.z / pixelsAtOneMetre());
  return object().position() + object().directionToWorld({across, point.z});
}

Ray Camera::screenRay(Vec2 point) const {
  const Vec3 lean((point - screenSize() / 2.0f) / pixelsAtOneMetre(), 1);
  return {screenToWorld({point, nearClip}), object().directionToWorld(normalized(lean))};
}

bool Camera::sees(const Bounds& box) const {
  return Frustum(worldToClip(object().position(), object().rotation())).meets(box);
}

Mat4 Camera::worldToClip(Vec3 position, Quat rotation) const {
  const Vec2 screen = screenSize();
  // The NO variant puts depth between -w and w, which is the range that Frustum takes its near and
  // far planes from.
  return glm::perspectiveLH_NO(usable(fieldOfView), screen.x / screen.y, nearClip, farClip) *
         glm::translate(glm::mat4_cast(inverted(rotation)), -position);
}

Ref<CameraShaker> CameraShaker::current() {
  CameraShaker* last = nullptr;
  running().forEach([&](CameraShaker& shaker) { last = &shaker; });
  return last;
}

void CameraShaker::shakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut) {
  std::erase_if(shakes_, [](const Shake& shake) { return shake.age() >= shake.fadeIn + shake.fadeOut; });
  shakes_.push_back({clocks().game, magnitude, roughness, fadeIn, fadeOut});
}

Vec3 CameraShaker::turn() const {
  Vec3 sum;
  for (const Shake& shake : shakes_) {
    // The axes run at different rates and offsets, or they would swing together. Half the strength
    // goes to either side: 8 degrees swing from -4 to 4.
    const float phase = shake.age() * shake.roughness * 4 * kPi;
    sum += Vec3(wobble(phase), wobble(phase * 0.83f + 2), wobble(phase * 0.61f + 4)) * (shake.strength() / 2);
  }
  return sum;
}

float CameraShaker::Shake::strength() const {
  // A fadeIn of 0 never gets here, as no age lies below it, so nothing divides by 0.
  if (age() < fadeIn) return magnitude * age() / fadeIn;
  const float left = inverseLerp(fadeIn + fadeOut, fadeIn, age());
  // Squared, so that it dies away softly: with a fadeIn of 1 and a fadeOut of 2, an age of 2
  // leaves a quarter.
  return magnitude * left * left;
}

}  // namespace kelvard
