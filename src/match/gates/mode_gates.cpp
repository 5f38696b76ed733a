#include "match/gates/mode_gates.h"

#include "core/menus/menu_button.h"
#include "core/services/audio.h"
#include "match/connect/connect_menu.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/type.h"
#include "platform/ui/button.h"

namespace kelvard {
namespace {

std::string roomMode() { return network().roomProperties().getString(key::GameMode); }

constexpr float kBarrierFadePerSecond = 5;  // of the glow's opacity

}  // namespace

void SceneObjectModeBasedEnabler::describe(Type<SceneObjectModeBasedEnabler>& type) {
  using Self = SceneObjectModeBasedEnabler;
  type.field("activeInWaveZombiesMP", &Self::activeInWaveZombiesMP)
      .field("activeInTDM", &Self::activeInTDM)
      .field("activeInDM", &Self::activeInDM)
      .field("activeInGunGame", &Self::activeInGunGame)
      .field("activeInYouVsZombie", &Self::activeInYouVsZombie)
      .field("activeInYouVsSoldier", &Self::activeInYouVsSoldier)
      .field("activeInPropHunt", &Self::activeInPropHunt)
      .field("activeInFindObject", &Self::activeInFindObject)
      .field("activeInClearArea", &Self::activeInClearArea);
}

void SceneObjectModeBasedEnabler::onFirstFrame() {
  if (!network().inRoom()) return;
  const std::pair<std::string_view, bool> flags[] = {{modes::WaveZombies, activeInWaveZombiesMP},
                                                     {modes::TDM, activeInTDM},
                                                     {modes::DM, activeInDM},
                                                     {modes::GunGame, activeInGunGame},
                                                     {modes::YouVsZombie, activeInYouVsZombie},
                                                     {modes::YouVsSoldier, activeInYouVsSoldier},
                                                     {modes::PropHunt, activeInPropHunt},
                                                     {modes::FindObject, activeInFindObject},
                                                     {modes::ClearArea, activeInClearArea}};
  const std::string mode = roomMode();
  for (const auto& [name, active] : flags) {
    if (name == mode) object().setActive(active);
  }
}

void DisableInGameModes::describe(Type<DisableInGameModes>& type) {
  type.field("gameModes", &DisableInGameModes::gameModes);
}

void DisableInGameModes::onFirstFrame() {
  std::string mode;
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
  object().setActive(network().inRoom() && (mode == modes::TDM || mode == modes::DM || mode == "YouVsBots"));
}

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
  co_await seconds(lifeTime);
  destroy(object());
}

void PropRagdoll::onDestroy() {
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  if (!isMe || !rmm || rmm->roundEnded || rmm->gameOver || !network().inRoom()) return;
  if (rmm->localTeam() == rmm->team_2.teamName && rmm->team2Count <= 1) return;
  network().playerProperties().set(key::TeamName, rmm->team_1.teamName);
  rmm->SpawnPlayer(rmm->team_1.teamName);
  rmm->object().send("PlayerJoinedTeam", rmm->team_1.teamName);
}

void DisableAfterXSeconds::describe(Type<DisableAfterXSeconds>& type) {
  type.field("lifeTime", &DisableAfterXSeconds::lifeTime);
}

void DisableAfterXSeconds::onEnable() {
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
  if (alpha_ <= 0) return;
  alpha_ = std::max(alpha_ - kBarrierFadePerSecond * frameTime(), 0.0f);
  paint();
}

void SpawnProtection::paint() {
  if (Ref<MeshRenderer> surface = get<MeshRenderer>()) surface->setColor(Color(ProtectionColor).withAlpha(alpha_));
}

void SpawnProtection::GetHit() {
  alpha_ = 1;
  paint();
  if (Ref<Audio> audio = Audio::instance) audio->PlaySound(HitClip, 1, object().position());
}

}  // namespace kelvard
