#pragma once

#include <optional>
#include <vector>

#include "platform/scene/component.h"

namespace kelvard {

/// Makes a figure limp when it wakes: each listed node gets a capsule, a rigid body and a joint to the nearest listed
/// node above it, and takes this object's layer.
///
///     Ragdoll:
///       bones:
///         - {node: "**/Hips", radius: 0.15, share: 3}
///         - {node: "**/Thigh_L", radius: 0.09, swing: 50}
///         - {node: "**/Shin_L", radius: 0.07, tip: [0, -0.45, 0], bend: [0, 130]}
class Ragdoll final : public Component {
 public:
  struct Bone {
    Ref<SceneObject> node;
    float radius = 0.08f;
    /// Where the bone ends, in the node's own space. Without it, at the node's first child.
    std::optional<Vec3> tip;
    float share = 1;   // of the mass, relative to the other bones
    float swing = 40;  // degrees
    float twist = 20;  // degrees
    /// Makes it a knee or an elbow: the least and the greatest angle about the node's x axis.
    std::optional<Vec2> bend;

    static void describe(Type<Bone>& type);
  };

  static constexpr bool kWakesEarly = true;

  /// Parents before their children.
  std::vector<Bone> bones;
  float mass = 70;  // kilograms
  /// The velocity that a point one metre above the object starts with, along its own axes: it topples the figure.
  Vec3 topple{0.3f, 0, -1.2f};
  /// Above 0, the bones stop where they lie, for good, once they have all been still for a moment, or after so many
  /// seconds at the latest: a body that only twitches on the ground still costs the simulation.
  float freezeAfter = 0;

  static void describe(Type<Ragdoll>& type);

 private:
  void onWake() override;
  TimedSequence freezeLater();
  bool isStill() const;
  void validate() const override;
  void addBody(const Bone& bone, float kilograms);
  void addJoint(const Bone& bone);
  void excuseOverlaps();
};

}  // namespace kelvard
