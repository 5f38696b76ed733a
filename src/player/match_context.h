#pragma once

#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/scene/objects.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

// What the player's controls and weapons ask of the match around them. Each question has one answer here, whether a
// room match, an offline match or neither is running.

namespace kelvard {

class PlayerDamage;
class VehicleDamage;
struct Weapon;

/// The room's director is active and enabled.
bool inRoomMatch();
/// An offline match driver is present.
bool inOfflineMatch();
/// The match settings' mode does not name an offline one.
bool playsOnline();
/// The director's mode, or the room's while there is no director; empty outside both.
std::string matchMode();
/// The match settings' enemy type.
std::string enemyType();
/// The offline player fights as a zombie with slot 0 alone.
bool playsAsZombie();
/// The local player's "TeamName".
std::string localTeam();
/// The part belongs to another client's copy of a body: its controls, look and weapons stay asleep.
bool onRemoteCopy(const SceneObject& part);
/// The local player's body in a room match; none outside one.
Ref<SceneObject> localBody();
bool matchIsPaused();
/// A scoreboard or a buy panel is shown: the body stands still.
bool panelsStopMotor();
/// Those, or a character panel: the weapons take no input.
bool panelsStopWeapons();
/// A board or menu covers the match: what the GUI pass draws over the world would show through it.
bool matchIsCovered();
/// The chat's input takes typing.
bool chatTakesTyping();

/// The body's health in a room; none on the offline body.
Ref<PlayerDamage> playerDamageOf(const SceneObject& body);
void requestFallDamage(const Ref<PlayerDamage>& damage, float amount);

/// The game data is loaded, so hits may do damage.
bool gameDataLoaded();
/// The object belongs to a player body: its networked half is on it or above it.
bool isPlayerBody(const SceneObject& object);
/// The team of the body with this root.
std::string teamOfBody(const SceneObject& root);
/// A damage request to the body with this root, with kill credit to the local player.
void requestBodyDamage(const SceneObject& root, float damage);
/// The same from an enemy: no kill credit.
void requestEnemyDamage(const SceneObject& root, float damage);
/// Another player rides this vehicle and the local player may hurt it: any rider in a deathmatch, else one of
/// another side or of none.
bool ridesAgainstUs(const VehicleDamage& vehicle);
/// A car, tank or helicopter that nobody drives: a blast passes it by.
bool isParkedVehicle(const SceneObject& root);
/// Team one and team two of the room's director.
std::string teamOne();
std::string teamTwo();
/// A spawn barrier flashes when hit.
void noteBarrierHit(const SceneObject& object);
void playSoundAt(const Asset<AudioClip>& clip, Vec3 position);

/// The match's HUD elements that show the held weapon; each may be missing.
struct HudParts {
  Ref<Image> gunIcon;
  Ref<Text> gunName;
  Ref<Text> grenadeCount;
  Ref<Text> ammunition;
};
HudParts matchHud();
/// The player is on foot, not driving: the crosshair shows.
bool onFoot();

/// The catalogue's place of the zombie player's claws.
inline constexpr int kClawsWeaponId = 10;
/// The loadout that the weapon manager builds from, in slot order.
std::vector<const Weapon*> loadout();
/// The catalogue entry of that name; null without one.
const Weapon* catalogueEntry(const std::string& weaponName);
bool autoFire();
bool autoRun();
/// Whether the look turns the view: the cursor is locked to the game, as it is while playing.
bool lookIsLocked();

/// The look sensitivity in force and the player's own choice, both 2.5 by default.
float lookSensitivity();
float chosenSensitivity();
void setLookSensitivity(float sensitivity);

}  // namespace kelvard
