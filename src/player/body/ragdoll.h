#pragma once

#include "platform/content/model.h"
#include "platform/scene/objects.h"
#include "platform/ui/gui.h"

namespace kelvard {

/// On a death ragdoll. On the owner's client it holds the death camera, counts the death, shows "Respawn in: " and
/// then asks the director for a new body; elsewhere it only lies there and freezes.
class RagdollController final : public Component {
 public:
  /// The device's deaths before the latest one.
  static inline Static<int> Deaths;

  Ref<SceneObject> cam;
  int timer = 5;     // seconds until the respawn, and until the bones freeze
  bool gui = false;  // this is the owner's ragdoll, counting down

  static void describe(Type<RagdollController>& type);

 private:
  void onFirstFrame() override;
  void onFrame() override;
  void onGui() override;

  /// Pulls the death camera in along its line to the body when something stands between them.
  void keepCameraClear();

  void RespawnAfter();
  void clearCamera();
  void _respawnAfter();
  TimedSequence freeze();

  Vec3 wantedCamera_;  // the camera's place relative to the body when nothing is in the way
  /// The wave mode's death: after `seconds`, the master hears of it and the spectator view takes over.
  static TimedSequence watchTheLiving(int seconds, Ref<Component> controller);
};

}  // namespace kelvard
