/*
 * Decides which objects of a scene stay on for the present game mode, and holds prop remains and
 * the glow of a spawn barrier. The mode comes from the room or its director in a networked match
 * and from ConnectMenu offline. The gates by mode are applied once, on the first frame, except in
 * the "Zombies" mode, where SceneObjectModeBasedEnabler looks again each frame because a player's
 * side can change. PropRagdoll goes further than showing: its owner's copy changes the player's
 * team and respawns them when it is destroyed.
 */
#include "match/gates/mode_gates.h"

#include "core/menus/menu_button.h"
#include "core/services/audio.h"
#include "match/connect/connect_menu.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/type.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace kelvard {
namespace {

std::string roomMode() { return network().roomProperties().getString(key::GameMode); }

// Full opacity is gone in 0.2 seconds, which is 12 frames at 60 a second.
constexpr float kBarrierFadePerSecond = 5;  // of the glow's opacity

}  // namespace

void SceneObjectModeBasedEnabler::describe(Type<SceneObjectModeBasedEnabler>& type) {
  using Self = SceneObjectModeBasedEnabler;
  type.field("activeInImZombieModeSP", &Self::activeInImZombieModeSP)
      .field("activeInHumansVsZombiesMP", &Self::activeInHumansVsZombiesMP)
      .field("activeInWaveZombiesMP", &Self::activeInWaveZombiesMP)
      .field("activeInTDM", &Self::activeInTDM)
      .field("activeInDM", &Self::activeInDM)
      .field("activeInGunGame", &Self::activeInGunGame)
      .field("activeInYouVsZombie", &Self::activeInYouVsZombie)
      .field("activeInYouVsSoldier", &Self::activeInYouVsSoldier)
      .field("activeInPropHunt", &Self::activeInPropHunt)
      .field("activeInFindObject", &Self::activeInFindObject)
      .field("activeSpFind", &Self::activeSpFind)
      .field("activeSpKill", &Self::activeSpKill)
      .field("activeSpTime", &Self::activeSpTime)
      .field("activeSpWave", &Self::activeSpWave)
      .field("activeInSingleplayerClearArea", &Self::activeInSingleplayerClearArea)
      .field("activeInClearArea", &Self::activeInClearArea);
}

// A mode that is not in the chosen table leaves the object as the scene set it. The Zombies mode
// is left out of the room's table on purpose of onFrame, which handles it.
void SceneObjectModeBasedEnabler::onFirstFrame() {
  std::string mode;
  std::vector<std::pair<std::string_view, bool>> flags;
  if (network().inRoom()) {
    mode = roomMode();
    flags = {{modes::WaveZombies, activeInWaveZombiesMP},
             {modes::TDM, activeInTDM},
             {modes::DM, activeInDM},
             {modes::GunGame, activeInGunGame},
             {modes::YouVsZombie, activeInYouVsZombie},
             {modes::YouVsSoldier, activeInYouVsSoldier},
             {modes::PropHunt, activeInPropHunt},
             {modes::FindObject, activeInFindObject},
             {modes::ClearArea, activeInClearArea}};
  } else if (Ref<ConnectMenu> settings = ConnectMenu::instance) {
    // Playing as the zombie outranks the offline game mode, so none of the other offline flags is
    // looked at.
    if (settings->enemyType == offline_modes::ImZombie) return object().setActive(activeInImZombieModeSP);
    mode = settings->gameMode;
    flags = {{offline_modes::SpFind, activeSpFind},
             {offline_modes::SpKill, activeSpKill},
             {offline_modes::SpTime, activeSpTime},
             {offline_modes::SpWave, activeSpWave},
             {offline_modes::SpClearArea, activeInSingleplayerClearArea}};
  }
  for (const auto& [name, active] : flags) {
    if (name == mode) object().setActive(active);
  }
}

void SceneObjectModeBasedEnabler::onFrame() {
  if (network().inRoom() && roomMode() == modes::Zombies) followSideAmongZombies();
}

void SceneObjectModeBasedEnabler::followSideAmongZombies() {
  // An object named "Weapon" is never switched off itself; only its parts are, so its onFrame goes
  // on running and can bring them back when the side changes.
  if (object().name() != "Weapon") return object().setActive(activeInHumansVsZombiesMP);
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  // Everyone outside the second team counts as human, and so does the local player while there is
  // no director.
  const bool human = !rmm || rmm->localTeam() != rmm->team_2.teamName;
  if (object().childCount() > 0) object().child(0).setActive(human);
  if (Ref<Image> image = get<Image>()) image->setEnabled(human);
  if (Ref<Button> button = get<Button>()) button->setEnabled(human);
  if (Ref<MenuButton> menu = get<MenuButton>()) menu->setEnabled(human);
}

void DisableInGameModes::describe(Type<DisableInGameModes>& type) {
  type.field("gameModes", &DisableInGameModes::gameModes);
}

void DisableInGameModes::onFirstFrame() {
  std::string mode;
  // In a room without a director yet, the mode falls back to the one in ConnectMenu.
  if (Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance; rmm && network().inRoom()) {
    mode = rmm->gameMode;
  } else if (Ref<ConnectMenu> settings = ConnectMenu::instance) {
    mode = settings->gameMode;
  }
  if (std::ranges::find(gameModes, mode) != gameModes.end()) object().setActive(false);
}

void DisableIfNotMP::onFirstFrame() {
  if (!network().inRoom()) object().setActive(false);
}

void DisableIfNotSP::onFirstFrame() {
  if (network().inRoom()) object().setActive(false);
}

void DisableIfNotTDMOrDM::onFirstFrame() {
  const std::string mode = roomMode();
  // Being in a room is required as well as the mode, so offline the object is switched off
  // whatever the mode.
  object().setActive(network().inRoom() && (mode == modes::TDM || mode == modes::DM || mode == "YouVsBots"));
}

// The check runs at each enabling, not each frame: a spawn that happens while the button is
// showing counts only when it is next enabled.
void UninteractableWhenNotOnTeamInTDM::onEnable() {
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  if (!rmm || !network().inRoom()) return;
  if (rmm->gameMode == modes::PropHunt && rmm->localTeam() == rmm->team_2.teamName) {
    object().setActive(false);
  } else if (rmm->gameMode == modes::TDM) {
    if (Ref<Button> button = get<Button>()) button->setInteractable(rmm->hasSpawned);
    if (Ref<MenuButton> menu = get<MenuButton>()) menu->setEnabled(rmm->hasSpawned);
  }
}

void PropRagdoll::describe(Type<PropRagdoll>& type) {
  type.field("lifeTime", &PropRagdoll::lifeTime).state("isMe", &PropRagdoll::isMe);
}

void PropRagdoll::onFirstFrame() {
  // Only the owner watches its remains.
  if (!isMe) {
    for (const Ref<Camera>& camera : object().allInChildren<Camera>()) camera->object().setActive(false);
  }
  start(expire());
}

TimedSequence PropRagdoll::expire() {
  // The end of the wait does more than clear up: destroying the object runs onDestroy, which
  // brings the owner back into play.
  co_await seconds(lifeTime);
  destroy(object());
}

void PropRagdoll::onDestroy() {
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  // Destruction can also come from a match that is over or a room that was left, and then nobody
  // may be respawned. Copies on other clients stop here too, so the change of side happens once,
  // on the owner's client.
  if (!isMe || !rmm || rmm->roundEnded || rmm->gameOver || !network().inRoom()) return;
  // The last player of the second team stays in it, so the side is not emptied: with a count of 2
  // the change goes ahead, with 1 it does not.
  if (rmm->localTeam() == rmm->team_2.teamName && rmm->team2Count <= 1) return;
  // The new team is written before the spawn and the announcement, so that both follow the change
  // of side.
  network().playerProperties().set(key::TeamName, rmm->team_1.teamName);
  rmm->SpawnPlayer(rmm->team_1.teamName);
  rmm->object().send("PlayerJoinedTeam", rmm->team_1.teamName);
}

void DisableAfterXSeconds::describe(Type<DisableAfterXSeconds>& type) {
  type.field("lifeTime", &DisableAfterXSeconds::lifeTime);
}

void DisableAfterXSeconds::onEnable() {
  // Each enabling begins a full wait of lifeTime.
  if (object().isActive()) start(switchOff());
}

TimedSequence DisableAfterXSeconds::switchOff() {
  co_await seconds(lifeTime);
  object().setActive(false);
}

void SpawnProtection::describe(Type<SpawnProtection>& type) {
  type.field("Team", &SpawnProtection::Team)
      .field("HitClip", &SpawnProtection::HitClip)
      .field("ProtectionColor", &SpawnProtection::ProtectionColor);
  type.method("GetHit", &SpawnProtection::GetHit);
}

void SpawnProtection::onFirstFrame() {
  alpha_ = 0;
  paint();
}

void SpawnProtection::onFrame() {
  // The frame that brings the opacity to 0 still paints, which switches the surface off; from the
  // next frame on there is nothing to do until a hit.
  if (alpha_ <= 0) return;
  alpha_ = std::max(alpha_ - kBarrierFadePerSecond * frameTime(), 0.0f);
  paint();
}

// A clear face is left out of the picture, so a barrier costs nothing to draw until it is struck.
void SpawnProtection::paint() {
  Ref<MeshRenderer> surface = get<MeshRenderer>();
  if (!surface) return;
  // The opacity replaces whatever alpha ProtectionColor carries, so only its red, green and blue
  // count.
  surface->setColor(Color(ProtectionColor).withAlpha(alpha_));
  surface->setEnabled(alpha_ > 0);
}

void SpawnProtection::GetHit() {
  // A hit during the fade starts again from full opacity instead of adding to it.
  alpha_ = 1;
  paint();
  if (Ref<Audio> audio = Audio::instance) audio->PlaySound(HitClip, 1, object().position());
}

}  // namespace kelvard
