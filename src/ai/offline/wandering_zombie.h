#pragma once

#include <vector>

#include "ai/offline/enemy_clips.h"
#include "platform/scene/objects.h"

namespace kelvard {

class ClipPlayer;
class NavAgent;

/// A zombie that only wanders, from one random point of the navigation mesh to the next, for the life of the town
/// behind the menus. Nothing makes it attack.
class AiZombie final : public Component {
 public:
  Ref<ClipPlayer> animation;
  Ref<NavAgent> navMeshAgent;
  std::vector<Clip> clips;  // "Walk" and "Attack"
  Ref<SceneObject> Target;
  bool isAttacking = false;
  bool delay = false;  // the new destination's path is on its way

  static void describe(Type<AiZombie>& type);
  void Attack();
  void ToggleAttacking() { isAttacking = !isAttacking; }
  const Clip& GetClip(const std::string& id) const;
  void CrossFade(const std::string& clipName);
  static Vec3 RandomPoint(Vec3 center, float range);

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onFrame() override;
  TimedSequence attackThenToggle();
};

}  // namespace kelvard
