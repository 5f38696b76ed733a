/*
 * Answers questions about the running match by looking up its shared objects at the moment of the
 * call: the offline driver, the room's director, the match settings and the network session. The
 * local body, the end of the match, the buy panels and the HUD come from the offline driver if
 * there is one, else from the director. An object that is absent yields a plain fallback such as
 * false, an empty string or null, so callers may ask outside a match too. The only state kept here
 * is the look sensitivity in force.
 */
#include "player/match_context.h"

#include "ai/offline/single_player_game_manager.h"
#include "core/game_data/game_resources.h"
#include "core/services/audio.h"
#include "match/chat/multiplayer_chat.h"
#include "match/connect/connect_menu.h"
#include "match/connect/game_modes.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "match/scoreboard/boards.h"
#include "platform/input/touch_input.h"
#include "platform/net/network_session.h"
#include "platform/net/network_view.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/input_field.h"
#include "player/body/player_damage.h"
#include "player/body/player_network_controller.h"
#include "vehicles/network/helicopter_behaviour.h"
#include "vehicles/network/vehicle_behaviour.h"
#include "vehicles/network/vehicle_damage.h"

namespace kelvard {
namespace {

constexpr std::string_view kSensitivityKey = "sensitivity";
constexpr float kDefaultSensitivity = 2.5f;

// Separate from the stored choice: aiming rewrites this value as the weapon moves between hip and
// sights, and the player's preference stays as it was.
Static<float> sensitivityInForce{kDefaultSensitivity};

// A panel that the scene lacks counts as hidden.
bool shown(const Ref<SceneObject>& panel) { return panel && panel->isActive(); }

}  // namespace

bool inRoomMatch() {
  const auto& director = RoomMultiplayerMenu::instance.get();
  // Stricter than the director's mere presence, which is enough for localBody, matchMode and
  // matchIsOver.
  return director && director->isRunning();
}

bool matchIsCovered() {
  const auto& screens = IngameInterface::instance.get();
  return screens && screens->coversMatch();
}

bool inOfflineMatch() { return static_cast<bool>(SinglePlayerGameManager::Instance.get()); }

bool playsOnline() {
  const auto& settings = ConnectMenu::instance.get();
  // Without match settings the answer is online.
  return !settings || !isSingleplayerMode(settings->gameMode);
}

std::string matchMode() {
  if (const auto& director = RoomMultiplayerMenu::instance.get()) return director->gameMode;
  return network().roomProperties().getString(room_keys::GameMode);
}

std::string enemyType() {
  const auto& settings = ConnectMenu::instance.get();
  return settings ? settings->enemyType : std::string();
}

bool onRemoteCopy(const SceneObject& part) {
  // The cast is there only to reach root(); nothing is changed. A part whose root has no network
  // controller counts as local.
  const auto body = const_cast<SceneObject&>(part).root().get<PlayerNetworkController>();
  return body && !body->isMine();
}

// Looks at the enemy type alone, whether or not an offline match is running; loadout() therefore
// asks for both.
bool playsAsZombie() { return enemyType() == offline_modes::ImZombie; }

std::string localTeam() { return network().playerProperties().getString(key::TeamName); }

Ref<SceneObject> localBody() {
  // An offline match yields its own player here, so a body in hand does not prove that a room
  // match is running.
  if (const auto& driver = SinglePlayerGameManager::Instance.get()) return driver->Player;
  const auto& director = RoomMultiplayerMenu::instance.get();
  return director ? director->Player : Ref<SceneObject>();
}

// Offline, the pause menu stops time itself.
bool matchIsPaused() {
  const auto& director = RoomMultiplayerMenu::instance.get();
  return director && director->isPaused;
}

bool matchIsOver() {
  // While the driver exists its answer is final, even when it is false.
  if (const auto& driver = SinglePlayerGameManager::Instance.get()) return driver->gameOver;
  const auto& director = RoomMultiplayerMenu::instance.get();
  return director && director->gameOver;
}

bool panelsStopMotor() {
  if (const auto& driver = SinglePlayerGameManager::Instance.get())
    return shown(driver->buyMenu) || shown(driver->buyGunMenu);
  // This test also guarantees a director, which the return below uses without a check of its own.
  if (!inRoomMatch()) return false;
  const auto& screens = IngameInterface::instance.get();
  const auto& director = RoomMultiplayerMenu::instance.get();
  return (screens && (shown(screens->ScoresDM) || shown(screens->Scores))) || shown(director->buyMenu) ||
         shown(director->buyGunMenu);
}

bool panelsStopWeapons() {
  if (panelsStopMotor()) return true;
  const auto& picker = TeamButton::instance.get();
  // A character panel blocks the weapons but not the motor, and counts only in a room match.
  return inRoomMatch() && picker &&
         (shown(picker->CharacterA) || shown(picker->CharacterB) || shown(picker->CharacterH));
}

bool chatTakesTyping() {
  const auto& chat = MultiplayerChat::SP.get();
  return inRoomMatch() && chat && chat->chatInputField && chat->chatInputField->isFocused();
}

Ref<PlayerDamage> playerDamageOf(const SceneObject& body) { return body.get<PlayerDamage>(); }

void requestFallDamage(const Ref<PlayerDamage>& damage, float amount) {
  // A body without a health component gives an empty reference, and the request is then dropped.
  if (damage) damage->ApplyFallDamage(amount);
}

bool gameDataLoaded() { return static_cast<bool>(GameResources::instance.get()); }

// The search goes upwards, so a hit on a limb's own object counts as a hit on the body.
bool isPlayerBody(const SceneObject& object) { return static_cast<bool>(object.inParents<PlayerNetworkController>()); }

bool ridesAgainstUs(const VehicleDamage& vehicle) {
  const Ref<VehicleBehaviour> car = vehicle.get<VehicleBehaviour>();
  const Ref<HelicopterBehaviour> helicopter = vehicle.get<HelicopterBehaviour>();
  // The car is asked first, then the helicopter. A vehicle with neither part, or with nobody
  // inside, leaves the rider empty and ends in false on the next line.
  const Ref<SceneObject> rider = car ? car->PlayerInside : helicopter ? helicopter->PlayerInside : Ref<SceneObject>();
  if (!rider || !onRemoteCopy(*rider)) return false;
  // A rider was found, so without a car there must be a helicopter.
  const auto& team = car ? car->teamName : helicopter->teamName;
  // For a local player of team A, a vehicle of team A is spared in team modes but not in a
  // deathmatch; one with no team set can be hurt in either.
  return matchMode() == modes::DM || !team || *team != localTeam();
}

bool isParkedVehicle(const SceneObject& root) {
  const Ref<VehicleBehaviour> car = root.get<VehicleBehaviour>();
  const Ref<HelicopterBehaviour> helicopter = root.get<HelicopterBehaviour>();
  // An object with neither vehicle part is not parked, so a blast treats it as any other.
  return (car && !car->IsBeingDriven) || (helicopter && !helicopter->IsBeingDriven);
}

std::string teamOfBody(const SceneObject& root) {
  const auto body = root.get<PlayerNetworkController>();
  return body ? body->playerTeam : std::string();
}

void requestBodyDamage(const SceneObject& root, float damage) {
  const auto body = root.get<PlayerNetworkController>();
  // The controller's own link to the health comes first; the root's component serves when there is
  // no controller or its link is empty.
  const Ref<PlayerDamage> health = body && body->playerDamage ? body->playerDamage : root.get<PlayerDamage>();
  if (health) health->TotalDamage(damage);
}

void requestEnemyDamage(const SceneObject& root, float damage) {
  if (const auto health = root.get<PlayerDamage>()) health->ICEDoDamage(damage);
}

std::string teamOne() {
  const auto& director = RoomMultiplayerMenu::instance.get();
  return director ? director->team_1.teamName : std::string();
}

std::string teamTwo() {
  const auto& director = RoomMultiplayerMenu::instance.get();
  return director ? director->team_2.teamName : std::string();
}

// Sent as a message by name, so this code needs no barrier type. The cast is needed because
// sending is not a const operation.
void noteBarrierHit(const SceneObject& object) { const_cast<SceneObject&>(object).send("GetHit"); }

void playSoundAt(const Asset<AudioClip>& clip, Vec3 position) {
  if (Audio::instance) Audio::instance->PlaySound(clip, 1, position);
}

HudParts matchHud() {
  if (const auto& driver = SinglePlayerGameManager::Instance.get())
    return {driver->myGun, driver->myGunName, driver->grenadeCountText, driver->ammoText};
  const auto& director = RoomMultiplayerMenu::instance.get();
  if (!director) return {};
  return {director->myGun, director->myGunName, director->grenadeCountText, director->ammoText};
}

// The lines stay up while driving too: the vehicle's aim ray runs through the middle of the screen.
bool onFoot() { return true; }

// The pointers lead into the settings' or the catalogue's own entries, so they hold only while
// those lists stay unchanged. The result is empty when neither source exists.
std::vector<const Weapon*> loadout() {
  std::vector<const Weapon*> entries;
  // Offline, the zombie player fights with its claws alone, whatever a human's loadout holds.
  if (inOfflineMatch() && playsAsZombie()) {
    const auto& data = GameResources::instance.get();
    // Place 10 needs a catalogue of at least 11 entries; with fewer, or with no game data, the
    // zombie's loadout is empty.
    if (data && std::ssize(data->GameWeapons) > kClawsWeaponId) entries.push_back(&data->GameWeapons[kClawsWeaponId]);
    return entries;
  }
  if (const auto& settings = ConnectMenu::instance.get()) {
    for (const Weapon& entry : *settings->Loadout) entries.push_back(&entry);
  }
  return entries;
}

const Weapon* catalogueEntry(const std::string& weaponName) {
  const auto& data = GameResources::instance.get();
  if (!data) return nullptr;
  // The match is exact, and the first of several entries with the same name wins.
  const auto found = std::find_if(data->GameWeapons.begin(), data->GameWeapons.end(),
                                  [&](const Weapon& entry) { return entry.Name == weaponName; });
  return found == data->GameWeapons.end() ? nullptr : &*found;
}

bool autoFire() { return GameResources::autoFire; }
bool autoRun() { return GameResources::autoRun; }

bool lookIsLocked() { return TouchInput::isCursorLocked(); }

float lookSensitivity() { return sensitivityInForce; }

float chosenSensitivity() {
  const float stored = preferences().getFloat(kSensitivityKey);
  // A stored 0 stands for no choice and gives 2.5. Other values are held between 0.1 and 10: 0.05
  // becomes 0.1 and 25 becomes 10.
  return stored == 0 ? kDefaultSensitivity : std::clamp(stored, 0.1f, 10.0f);
}

// Neither limited nor stored: aimStep passes values already scaled, and chosenSensitivity() does
// not see them.
void setLookSensitivity(float sensitivity) { sensitivityInForce = sensitivity; }

}  // namespace kelvard
