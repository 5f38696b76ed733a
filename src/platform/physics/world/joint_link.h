#pragma once

#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>

#include <memory>

#include "platform/physics/geometry/rigid_pose.h"
#include "platform/physics/joints.h"

namespace kelvard {

class Simulation;

/// The two bodies of a joint, and its place as seen from each one's centre of mass. The joint's axis is that place's z.
struct JointEnds {
  btRigidBody& own;
  btRigidBody& connected;
  RigidPose inOwn;
  RigidPose inConnected;
};

/// A running joint. It has a constraint in the simulation while both its bodies run and one of them moves.
class JointLink {
 public:
  JointLink(Joint& joint, Simulation& simulation);

  const Joint& joint() const { return joint_; }
  bool holds(const BodyProxy& body) const { return own_ == &body || connected_ == &body; }
  /// Before the bodies are refreshed.
  void findBodies();
  /// After that.
  void updateConstraint();
  void release();

 private:
  void dropConstraint();
  int versionOfBodies() const;

  Joint& joint_;
  Simulation& simulation_;
  bool isFixedToWorld_;
  RigidPose inOwn_, inConnected_;  // from the objects
  BodyProxy* own_ = nullptr;
  BodyProxy* connected_ = nullptr;
  int builtVersion_ = -1;
  std::unique_ptr<btRigidBody> world_;
  std::unique_ptr<btTypedConstraint> constraint_;
};

}  // namespace kelvard
