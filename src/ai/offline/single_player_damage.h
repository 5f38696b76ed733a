#pragma once

#include <optional>

#include "platform/content/model.h"
#include "platform/scene/objects.h"
#include "platform/ui/text.h"

namespace kelvard {

/// The offline health of the local player (and of a drivable vehicle): it takes the enemies' strikes and shots,
/// shakes the view, shows blood and a hit mark, writes the health line, heals a zombie player who keeps out of harm,
/// and on death leaves a ragdoll and ends the match as lost.
class SinglePlayerDamage final : public Component {
 public:
  int hp = 100;
  Ref<Text> hpText;
  std::optional<Quat> camRot;
  std::optional<Quat> camDefaultRotation;
  float fadeValue = 0;
  float fadeValueB = 0;  // blood overlay; 2 after a hit
  float fadeValueC = 0;  // hit mark; 2 when the player's bullet hits
  Template ragdoll;
  Asset<Texture> bloodyScreen, hitMarkTexture;
  double lastTimeTookDmg = 0;  // local seconds of the last hit that did not kill a zombie player
  int regenAfterSecondsIfZombie = 5;

  static void describe(Type<SinglePlayerDamage>& type);

  void DoDamage(int dmg);
  TimedSequence doCameraShake();

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onFrame() override;
  void onGui() override;

  void die();
  void watchFromAbove(SceneObject& remains);
  bool riding() const;
};

}  // namespace kelvard
