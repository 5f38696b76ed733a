/*
 * Turns chains of joints towards a target, on top of the pose they already have. For each segment,
 * bend finds the yaw and pitch to the target, lets angleH and angleV follow them from frame to
 * frame, and spreads the turn over the chain. Segments are bent in list order, so a later one
 * starts from what the earlier ones moved. Afterwards the non-affected joints get back their
 * former rotation, as far as their `effect` says.
 */
#include "player/control/head_look.h"

#include "platform/scene/type.h"

namespace kelvard {

void BendingSegment::describe(Type<BendingSegment>& type) {
  type.field("firstTransform", &BendingSegment::firstTransform)
      .field("lastTransform", &BendingSegment::lastTransform)
      .field("thresholdAngleDifference", &BendingSegment::thresholdAngleDifference)
      .field("bendingMultiplier", &BendingSegment::bendingMultiplier)
      .field("maxAngleDifference", &BendingSegment::maxAngleDifference)
      .field("maxBendingAngle", &BendingSegment::maxBendingAngle)
      .field("responsiveness", &BendingSegment::responsiveness);
}

void NonAffectedJoints::describe(Type<NonAffectedJoints>& type) {
  type.field("joint", &NonAffectedJoints::joint).field("effect", &NonAffectedJoints::effect);
}

void HeadLookController::describe(Type<HeadLookController>& type) {
  type.field("rootNode", &HeadLookController::rootNode)
      .field("segments", &HeadLookController::segments)
      .field("nonAffectedJoints", &HeadLookController::nonAffectedJoints)
      .field("headLookVector", &HeadLookController::headLookVector)
      .field("headUpVector", &HeadLookController::headUpVector)
      .field("target", &HeadLookController::target)
      .field("effect", &HeadLookController::effect)
      .field("overrideAnimation", &HeadLookController::overrideAnimation);
}

void HeadLookController::afterFrame() {
  if (!target || !rootNode) return;
  std::vector<Quat> kept;
  // Taken before any bending, as these joints turn along with bent parents. An empty joint still
  // gets an entry, which keeps the indices of both lists equal.
  for (const auto& joint : nonAffectedJoints) kept.push_back(joint.joint ? joint.joint->rotation() : Quat());
  for (BendingSegment& segment : segments) bend(segment);
  for (size_t i = 0; i < nonAffectedJoints.size(); ++i) {
    const NonAffectedJoints& joint = nonAffectedJoints[i];
    // An effect of 0 leaves the joint bent, 1 restores it fully.
    if (joint.joint) joint.joint->setRotation(slerp(joint.joint->rotation(), kept[i], joint.effect));
  }
}

void HeadLookController::bend(BendingSegment& segment) {
  if (!segment.firstTransform || !segment.lastTransform) return;
  // The angles from the body's own look to the target, about its up axis and across it.
  const SceneObject& root = *rootNode;
  // Measured in the root's axes, so the angles don't depend on where the body faces.
  const Vec3 toTarget = root.directionToLocal(target->position() - segment.firstTransform->position());
  const Vec3 look = normalized(headLookVector);
  float wantedH = signedAngle(horizontal(look), horizontal(toTarget), kUp);
  float wantedV = toDegrees(std::atan2(toTarget.y, length(horizontal(toTarget)))) -
                  toDegrees(std::atan2(look.y, length(horizontal(look))));
  const auto follow = [&](float wanted) {
    // Below the threshold there is no bend; above it the whole angle counts. With threshold 10,
    // multiplier 0.5 and maximum 40, 8 degrees give 0, 60 give 30 and 100 give 40.
    if (std::abs(wanted) < segment.thresholdAngleDifference) return 0.0f;
    return std::clamp(wanted * segment.bendingMultiplier, -segment.maxBendingAngle, segment.maxBendingAngle);
  };
  wantedH = follow(wantedH);
  wantedV = follow(wantedV);
  // Held to 1, so a long frame doesn't overshoot.
  const float t = clamp01(frameTime() * segment.responsiveness);
  // Bounds the lag: with 50 wanted and a difference of 30, the angle is at least 20 at once.
  segment.angleH = std::clamp(lerp(segment.angleH, wantedH, t), wantedH - segment.maxAngleDifference,
                              wantedH + segment.maxAngleDifference);
  segment.angleV = std::clamp(lerp(segment.angleV, wantedV, t), wantedV - segment.maxAngleDifference,
                              wantedV + segment.maxAngleDifference);

  std::vector<SceneObject*> chain;
  for (SceneObject* joint = segment.lastTransform.get(); joint; joint = joint->parent().get()) {
    chain.push_back(joint);
    if (joint == segment.firstTransform.get()) break;
  }
  // The walk passed the topmost parent without meeting `firstTransform`, so the two aren't one
  // chain and nothing is bent.
  if (chain.back() != segment.firstTransform.get()) return;
  // Each joint takes its share of the bend about the body's axes, on top of the pose the clips gave it.
  const float share = effect / static_cast<float>(chain.size());
  const Quat turn =
      root.rotation() * fromEuler(-segment.angleV * share, segment.angleH * share, 0) * inverted(root.rotation());
  // Each rotation is read after the parent has turned, so the shares add up: 30 degrees over three
  // joints at full effect turn the first by 10 and the last by 30.
  for (auto joint = chain.rbegin(); joint != chain.rend(); ++joint) (*joint)->setRotation(turn * (*joint)->rotation());
}

}  // namespace kelvard
