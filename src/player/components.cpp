/*
 * Hands the player's component types to the content registry in a single function, grouped into
 * several `add` calls.
 */
#include "platform/content/registry.h"
#include "player/camouflage/camouflage.h"
#include "player/control/character_animation.h"
#include "player/control/fps_controller.h"
#include "player/control/fps_input.h"
#include "player/control/head_look.h"
#include "player/control/ladders.h"
#include "player/control/look_cursor.h"
#include "player/control/step_audio.h"
#include "player/hits/bullet.h"
#include "player/hits/explosion.h"
#include "player/hud/ammo_display.h"
#include "player/hud/grenade_button.h"
#include "player/hud/help_window.h"
#include "player/hud/pickups.h"
#include "player/weapons/weapon_animation.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"
#include "player/weapons/weapon_sync.h"

namespace kelvard {

// The types are template arguments, so each needs its header included above. A new player
// component belongs in one of these lists as well.
void registerPlayerComponents(Registry& registry) {
  registry.add<FPScontroller, FPSinput, FPSMouseLook, CharacterAnimation, Ladder, LadderPlayer, EnableHelper,
               FPSSoundController>();
  registry.add<WeaponManager, WeaponScript, WeaponSync_Catcher, WeaponSync, NetworkAudioSource, WeaponAnimation,
               SniperAnimation, SniperScope, CameraBob, WalkSway>();
  registry.add<Bullet, Projectile, ExplosionDamage, WaitForDestroy, WaitForDestroyOfflineRG, WaitForDestroyMetalBlood,
               AmmoDisplay, WeaponCrosshair>();
  registry.add<WeaponPickUp, WeaponItem, AmmoDeactivator, Flashlight, HeadLookController>();
  // Only the concrete classes are listed: `PartChoice` and `CamouflageChoice` have pure virtual
  // methods and cannot be created, and the managers bring them in through `type.base`.
  // `r_Attachment` and its two siblings are plain entries inside a manager's list, not components.
  registry.add<r_AttachmentManager, r_CamoGunManager, r_CamoGunManager_2, CarriedCamouflage>();
  registry.add<StepAudio, CrossplatformNadeButtons>();
  registry.add<MainMenu>();
  registry.add<LookCursor>();
}

}  // namespace kelvard
