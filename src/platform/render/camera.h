#pragma once

#include <vector>

#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/render/listed.h"
#include "platform/scene/layers.h"

namespace kelvard {

inline constexpr std::string_view kMainCameraTag = "MainCamera";

/// Draws what lies along its object's forward axis over the whole screen. All of it works without a display.
class Camera final : public Listed<Camera> {
 public:
  /// What it draws on. `Depth` keeps the picture of the cameras before it, so a held weapon never cuts into a wall.
  enum class Clear { Sky, Color, Depth };

  float fieldOfView = 60;  // degrees from the bottom edge to the top
  float nearClip = 0.1f;
  float farClip = 1000;
  /// A higher one is drawn later.
  int depth = 0;
  LayerMask cullingMask;
  Clear clear = Clear::Sky;
  Color background = kBlack;

  static void describe(Type<Camera>& type);
  /// The running camera tagged "MainCamera"; of several, the one drawn last. Empty if there is none.
  static Ref<Camera> main();

  /// Pixels from the bottom left; z is the distance in front of the camera, negative behind it.
  Vec3 worldToScreen(Vec3 point) const;
  Vec3 screenToWorld(Vec3 point) const;
  /// From the near plane.
  Ray screenRay(Vec2 point) const;
  bool sees(const Bounds& box) const;

  /// Its matrix if it stood at that pose.
  Mat4 worldToClip(Vec3 position, Quat rotation) const;

 private:
  float pixelsAtOneMetre() const;
};

/// Shakes the main camera's picture, and leaves its transform and so the aim alone. It sits on or above that camera.
class CameraShaker final : public Listed<CameraShaker> {
 public:
  /// The one that was switched on last. Empty if none runs.
  static Ref<CameraShaker> current();

  /// `magnitude` is about the widest turn in degrees, `roughness` about the swings in a quarter of a second.
  void shakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut);
  /// Euler angles just now.
  Vec3 turn() const;

 private:
  struct Shake {
    double start;
    float magnitude, roughness, fadeIn, fadeOut;

    float age() const { return static_cast<float>(clocks().game - start); }
    float strength() const;
  };

  std::vector<Shake> shakes_;
};

}  // namespace kelvard
