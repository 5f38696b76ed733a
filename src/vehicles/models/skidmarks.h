#pragma once

#include <vector>

#include "platform/math/color.h"
#include "platform/render/mesh_renderer.h"

namespace kelvard {

/// One mesh of skid marks on one kind of ground: a ring of sections, each joined to the one it continues.
class SkidmarkStrip final : public Component {
 public:
  struct Section {
    Vec3 pos, normal;
    Vec4 tangent;
    Vec3 posl, posr;  // the edges
    float intensity = 0;
    int lastIndex = -1;  // the section this continues; -1 starts a trail
  };

  int maxMarks = 1024;
  float markWidth = 0.275f;    // metres
  float groundOffset = 0.02f;  // metres above the ground
  float minDistance = 0.1f;    // squared metres between sections of a trail
  Color color{0.1f, 0.09f, 0.08f, 0.6f};
  int numMarks = 0;
  std::vector<Section> skidmarks;
  bool updated = false;

  static void describe(Type<SkidmarkStrip>& type);

  /// The index of the new section; `lastIndex` when it lies too close to it; -1 for a negative intensity.
  int AddSkidMark(Vec3 pos, Vec3 normal, float intensity, int lastIndex);

 private:
  void onWake() override;
  void afterFrame() override;
  void rebuild();
};

/// The scene's skid marks, one strip for each kind of ground.
class SkidmarksManager final : public Component {
 public:
  std::vector<Ref<SkidmarkStrip>> skidmarks;
  int groundIndex = 0;
  int lastSkidmark = -1;

  static void describe(Type<SkidmarksManager>& type);
  /// The scene's, made on first use with a strip for each of `colors`.
  static Ref<SkidmarksManager> ofScene(const std::vector<Color>& colors);

  /// Nothing for a ground index that has no strip.
  int AddSkidMark(Vec3 pos, Vec3 normal, float intensity, int lastIndex, int ground);
};

}  // namespace kelvard
