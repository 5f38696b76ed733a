#pragma once

#include <vector>

#include "platform/physics/collider.h"
#include "platform/scene/component.h"

namespace kelvard {

/// A deck that players stand on while somebody else drives: a trigger volume authored under the vehicle, which lets
/// go of it when it wakes and then follows it every frame. A body that steps on is carried on every client.
class MovingPlatform final : public Component {
 public:
  Ref<SceneObject> vehicle;
  Vec3 localPos;
  Quat localRot;
  std::vector<Ref<Collider>> cols;

  static void describe(Type<MovingPlatform>& type);

  int vehicleViewId() const;
  bool isCurrentVehicle(int viewId) const;
  void AddChild(SceneObject& player);
  /// The deck goes once its vehicle has gone.
  void OnLeave(SceneObject& player);

 private:
  void onWake() override;
  void onFrame() override;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
  void leave(Ref<Collider> collider);  // by value: the list it is taken from shrinks on the way
};

}  // namespace kelvard
