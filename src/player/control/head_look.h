#pragma once

#include "platform/scene/objects.h"

namespace kelvard {

/// A chain of joints that bends, from `firstTransform` down to `lastTransform`, toward the target.
struct BendingSegment {
  Ref<SceneObject> firstTransform;
  Ref<SceneObject> lastTransform;
  float thresholdAngleDifference = 0;  // degrees that the look may stray before the chain follows
  float bendingMultiplier = 0.6f;      // of the angle to the target that the chain takes
  float maxAngleDifference = 30;       // degrees by which the chain may lag the look
  float maxBendingAngle = 80;          // degrees at most, either way
  float responsiveness = 4;            // per second
  float angleH = 0, angleV = 0;        // degrees of bend now

  static void describe(Type<BendingSegment>& type);
};

/// A joint that keeps part of its animated turn while the chain above it bends.
struct NonAffectedJoints {
  Ref<SceneObject> joint;
  float effect = 0.5f;

  static void describe(Type<NonAffectedJoints>& type);
};

/// Turns a remote body's upper half and head toward where its player looks, after the clips have posed it.
class HeadLookController final : public Component {
 public:
  Ref<SceneObject> rootNode;
  std::vector<BendingSegment> segments;
  std::vector<NonAffectedJoints> nonAffectedJoints;
  Vec3 headLookVector = kForward;
  Vec3 headUpVector = kUp;
  Ref<SceneObject> target;
  float effect = 1;  // of the whole bend
  bool overrideAnimation = false;

  static void describe(Type<HeadLookController>& type);

 private:
  void afterFrame() override;
  void bend(BendingSegment& segment);
};

}  // namespace kelvard
