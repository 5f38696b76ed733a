#include "platform/animation/clip_player.h"
#include "player/body/player_network_controller.h"
#include "player/control/character_animation.h"
#include "player/hud/ammo_display.h"
#include "player/weapons/weapon_manager.h"

// A remote copy plays what its owner's figure plays: a looping clip for the legs, and over it a clip for the arms
// alone, from the shoulders down.

namespace kelvard {
namespace {

constexpr int kLegsLayer = 1;
constexpr int kArmsLayer = 4;
constexpr std::string_view kNoArmClip = "Null";  // the arms hold the gun as the legs' clip has it

}  // namespace

void PlayerNetworkController::animate() {
  Ref<ClipPlayer> clips = animated ? animated->get<ClipPlayer>() : nullptr;
  if (!clips) return;
  playMovementClip(*clips);
  playArmClip(*clips);
}

void PlayerNetworkController::playMovementClip(ClipPlayer& clips) {
  ClipState* moving = clips.state(currentAnimation);
  if (MovementAnimation != currentAnimation) {
    MovementAnimation = currentAnimation;
    if (moving) {
      if (animType == "Walking") moving->speed = animationSpeed.walkSpeed;
      if (animType == "Running") moving->speed = animationSpeed.runSpeed;
      if (animType == "Crouch") moving->speed = animationSpeed.crouchSpeed;
      if (animType == "Prone") moving->speed = animationSpeed.proneSpeed;
      moving->layer = kLegsLayer;
      moving->wrapMode = WrapMode::Loop;
    }
  }
  if (moving) clips.crossFade(MovementAnimation);
}

void PlayerNetworkController::playArmClip(ClipPlayer& clips) {
  if (currentBlendedAnimation != blendedAnimation) {
    // The arms go back to the legs' clip as the last one of their own fades.
    if (currentBlendedAnimation != MovementAnimation) clips.stop(currentBlendedAnimation);
    currentBlendedAnimation = blendedAnimation;
    ClipState* arms = clips.state(currentBlendedAnimation);
    if (arms && currentBlendedAnimation != kNoArmClip &&
        std::ranges::find(mixedAnimations, currentBlendedAnimation) == mixedAnimations.end()) {
      setUpArmClip(*arms);
    }
  }
  if (currentBlendedAnimation != kNoArmClip && clips.state(currentBlendedAnimation)) {
    clips.play(currentBlendedAnimation);
  }
}

void PlayerNetworkController::setUpArmClip(ClipState& arms) {
  arms.layer = kArmsLayer;
  const std::string& name = currentBlendedAnimation;
  if (characterAnimation && name == "Reload") arms.speed = characterAnimation->reloadSpeed;
  if (characterAnimation && name == "Fire_Still") arms.speed = characterAnimation->fireSpeed;
  // The throw and the stab keep pace with the local player's own weapons.
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  if (display && display->weaponManager) {
    if (name == "ThrowNade") arms.speed = display->weaponManager->throwNadeSpeed;
    if (name == "KnifeHit") arms.speed = display->weaponManager->fireKnifeSpeed;
  }
  if (shoulderR) arms.addMixingRoot(*shoulderR);
  if (shoulderL) arms.addMixingRoot(*shoulderL);
  mixedAnimations.push_back(name);
}

}  // namespace kelvard
