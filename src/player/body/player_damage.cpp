#include "player/body/player_damage.h"

#include <cmath>

#include "ai/room_waves/spectators.h"
#include "core/account/authentication.h"
#include "core/avatar/character_data.h"
#include "core/game_data/game_resources.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/gates/mode_gates.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/scene/clock.h"
#include "platform/scene/type.h"
#include "platform/ui/gui.h"
#include "player/body/call_names.h"
#include "player/body/player_network_controller.h"
#include "player/hud/ammo_display.h"
#include "vehicles/network/vehicle_damage.h"

namespace kelvard {
namespace {

using enum RemoteCallTarget;

/// How red the owner's screen turns at a hit when the body has no blood picture.
constexpr float kBloodWithoutPicture = 0.35f;

/// Peers send these: damage that heals or is no number is dropped.
bool isSoundDamage(float damage) { return std::isfinite(damage) && damage >= 0; }

std::string ownTeam() { return network().playerProperties().getString(key::TeamName); }

bool roomPlaysZombies() { return network().roomProperties().getString(room_keys::GameMode) == modes::Zombies; }

}  // namespace

void PlayerDamage::HitBoxes::describe(Type<HitBoxes>& type) {
  type.field("box", &HitBoxes::box).field("damage", &HitBoxes::damage);
}

void PlayerDamage::describe(Type<PlayerDamage>& type) {
  type.field("hp", &PlayerDamage::hp)
      .field("ragdoll", &PlayerDamage::ragdoll)
      .field("bloodyScreen", &PlayerDamage::bloodyScreen)
      .field("hitMarkTexture", &PlayerDamage::hitMarkTexture)
      .field("hitBoxes", &PlayerDamage::hitBoxes)
      .field("regenAfterSecondsIfZombie", &PlayerDamage::regenAfterSecondsIfZombie);
  type.state("currentHp", &PlayerDamage::currentHp)
      .state("disableDamage", &PlayerDamage::disableDamage)
      .state("weKilled", &PlayerDamage::weKilled)
      .state("fadeValueC", &PlayerDamage::fadeValueC);
  type.method("SwapTeams", static_cast<void (PlayerDamage::*)()>(&PlayerDamage::SwapTeams))
      .method("TotalDamage", static_cast<void (PlayerDamage::*)(float)>(&PlayerDamage::TotalDamage))
      .method("ApplyFallDamage", &PlayerDamage::ApplyFallDamage)
      .method("ICEDoDamage", &PlayerDamage::ICEDoDamage);
  type.remoteCall(calls::DoDamage, &PlayerDamage::DoDamage, Caller::Anyone)
      .remoteCall(calls::DoDamageWithoutRagdoll, &PlayerDamage::DoDamageWithoutRagdoll, Caller::Anyone)
      .remoteCall(calls::DoDamageWithoutRagdoll, &PlayerDamage::DoDamageWithoutRagdollBy, Caller::Anyone)
      .remoteCall(calls::AiDoDamage, &PlayerDamage::AiDoDamage, Caller::Anyone)
      .remoteCall(calls::Heal, &PlayerDamage::Heal, Caller::Owner)
      .remoteCall(calls::DoSwapTeams, &PlayerDamage::DoSwapTeams, Caller::Owner);
}

void PlayerDamage::onWake() {
  currentHp = hp;
  networkObject = findWithTag("Network");
  rmm = RoomMultiplayerMenu::instance;
  if (isMine()) {
    instance = this;
    if (Ref<Camera> camera = Camera::main()) camDefaultRotation = camera->object().localRotation();
    // The owner's own parts are never shot at from here.
    for (const HitBoxes& part : hitBoxes) destroyNow(part.box);
    hitBoxes.clear();
    return;
  }
  for (const HitBoxes& part : hitBoxes) {
    if (!part.box) continue;
    part.box->object().add<HitBox>([&](HitBox& box) {
      box.maxDamage = part.damage;
      box.playerDamage = this;
    });
    part.box->setTrigger(false);
  }
}

void PlayerDamage::TotalDamage(float damage) {
  if (disableDamage && !zombiesMayClawEachOther()) return;
  fadeValue = 2;
  view().call(calls::DoDamage, All, damage, network().localPlayer());
}

void PlayerDamage::TotalDamage(float damage, const NetworkPlayer& damager) {
  if (disableDamage) return;
  fadeValue = 2;
  view().call(calls::DoDamage, All, damage, damager);
}

void PlayerDamage::TotalDamageWithoutRagdoll(float damage) {
  if (disableDamage) return;
  fadeValue = 2;
  view().call(calls::DoDamageWithoutRagdoll, All, damage);
}

void PlayerDamage::TotalDamageWithoutRagdoll(float damage, const NetworkPlayer& damager) {
  if (disableDamage) return;
  fadeValue = 2;
  view().call(calls::DoDamageWithoutRagdoll, All, damage, damager);
}

void PlayerDamage::ICEDoDamage(float damage) {
  fadeValue = 2;
  view().call(calls::AiDoDamage, All, damage);
}

void PlayerDamage::ApplyFallDamage(float damage) {
  Ref<PlayerNetworkController> body = get<PlayerNetworkController>();
  if (!isMine() || (body && body->vehicleTransitionTimer <= 1)) return;
  view().call(calls::DoDamage, All, damage, network().localPlayer());
}

bool PlayerDamage::zombiesMayClawEachOther() const {
  if (!rmm || !roomPlaysZombies()) return false;
  const Ref<PlayerNetworkController> body = get<PlayerNetworkController>();
  const std::string& zombies = rmm->team_2.teamName;
  if (!body || ownTeam() != zombies || body->playerTeam != zombies) return false;
  const float roundClock = static_cast<float>(network().time()) - rmm->referenceTime;
  return roundClock < (rmm->soldierZmBegin + rmm->zombieLastTime) * 60;
}

void PlayerDamage::SwapTeams() { view().call(calls::DoSwapTeams, All); }

bool PlayerDamage::takeDamage(float damage) {
  Ref<PlayerNetworkController> body = get<PlayerNetworkController>();
  if (!isSoundDamage(damage) || weKilled || (body && body->IsSpawnProtected)) return false;
  if (isMine() && currentHp > 0) {
    start(shakeCamera());
    fadeValueB = 2;
  }
  currentHp -= damage;
  if (roomPlaysZombies()) restartZombieRegeneration();
  return currentHp <= 0 && currentHp + damage > 0;
}

void PlayerDamage::DoDamage(float damage, NetworkPlayer player) {
  if (!takeDamage(damage)) return;
  const Ref<SceneObject> dropped = dropRagdoll(true);
  if (isMine()) {
    countOwnDeath(dropped);
    if (player.isLocal()) networkObject->send("PlayerFellDown", network().localPlayer().nickName());
  } else if (player.isLocal()) {
    creditKill();
  }
  currentHp = 0;
  weKilled = true;
}

void PlayerDamage::DoDamageWithoutRagdoll(float damage) {
  fadeValueB = 2;
  if (!takeDamage(damage)) return;
  const Ref<SceneObject> dropped = dropRagdoll(false);
  logInfo("Did damage without ragdoll");
  if (isMine()) {
    countOwnDeath(dropped);
    if (networkObject) networkObject->send("PlayerFellDown", network().localPlayer().nickName());
  }
  currentHp = 0;
  weKilled = true;
}

void PlayerDamage::DoDamageWithoutRagdollBy(float damage, NetworkPlayer player) {
  fadeValueB = 2;
  if (!takeDamage(damage)) return;
  const Ref<SceneObject> dropped = dropRagdoll(false);
  if (isMine()) {
    countOwnDeath(dropped);
    if (player.isLocal() && networkObject) networkObject->send("PlayerFellDown", network().localPlayer().nickName());
  } else if (player.isLocal()) {
    creditKill();
  }
  currentHp = 0;
  weKilled = true;
}

void PlayerDamage::AiDoDamage(float damage) {
  if (!takeDamage(damage)) return;
  const Ref<SceneObject> dropped = dropRagdoll(true);
  if (isMine()) {
    countOwnDeath(dropped);
    if (networkObject) networkObject->send("PlayedDiedByAi", network().localPlayer().nickName());
  }
  currentHp = 0;
}

void PlayerDamage::DoSwapTeams() {
  const Ref<SceneObject> dropped = dropRagdoll(true);
  if (isMine()) {
    if (dropped) dropped->send("RespawnAfter");
    start(DestroyPlayer(0));
  }
}

Ref<SceneObject> PlayerDamage::dropRagdoll(bool visible) {
  if (Ref<WaveHumanSpectatorManager> humans = WaveHumanSpectatorManager::_instance) humans->PlayerDied(object().root());
  for (const Ref<SceneObject>& child : object().children()) child->setActive(false);
  if (!ragdoll) return {};
  Ref<SceneObject> dropped = instantiate(ragdoll, object().position(), object().rotation());
  if (Ref<PropRagdoll> remains = dropped->get<PropRagdoll>()) remains->isMe = isMine() && isProp();
  Ref<m_CharacterData> skin = get<m_CharacterData>(), ragdollSkin = dropped->get<m_CharacterData>();
  if (skin && ragdollSkin) ragdollSkin->skinId = skin->skinId;
  if (!visible) {
    for (const Ref<SceneObject>& child : dropped->children()) child->setActive(false);
  }
  if (!isMine()) {
    // Only the owner watches its death through the ragdoll's camera.
    if (Ref<AudioListener> ears = dropped->inChildren<AudioListener>()) ears->setEnabled(false);
    dropped->send("clearCamera");
  }
  return dropped;
}

void PlayerDamage::countOwnDeath(Ref<SceneObject> dropped) {
  if (dropped) dropped->send("RespawnAfter");
  PlayerProperties& own = network().playerProperties();
  own.set(key::Deaths, own.getInt(key::Deaths) + 1);
  if (Ref<Authentication> account = Authentication::instance) account->MyAccount.deaths += 1;
  start(DestroyPlayer(0.2f));
}

void PlayerDamage::creditKill() {
  if (networkObject) networkObject->send("AddKillNotification", object().name());
  PlayerProperties& own = network().playerProperties();
  const int kills = own.getInt(key::Kills);
  if (Ref<Authentication> account = Authentication::instance) account->MyAccount.kills += 1;
  if (Ref<GameResources> data = GameResources::instance) data->GetExp(data->ExpForKill);
  own.set(key::Kills, kills + 1);
  if (!rmm) return;
  // Kills of one side that cross on the way still all count.
  const std::string team = ownTeam();
  if (team == rmm->team_1.teamName) network().roomProperties().add(key::Team1Score);
  if (team == rmm->team_2.teamName) network().roomProperties().add(key::Team2Score);
}

void PlayerDamage::restartZombieRegeneration() {
  lastTimeTookDmg = localSeconds();
  if (rmm && rmm->healthRegenCountdown) {
    rmm->healthRegenCountdown->setActive(false);
    rmm->healthRegenCountdown->setActive(true);
  }
}

void PlayerDamage::regenerateUnhurtZombie() {
  if (!isMine() || lastTimeTookDmg == 0 || !rmm || !roomPlaysZombies()) return;
  if (ownTeam() != rmm->team_2.teamName || localSeconds() - lastTimeTookDmg <= regenAfterSecondsIfZombie) return;
  view().call(calls::Heal, All);
  lastTimeTookDmg = 0;
}

TimedSequence PlayerDamage::shakeCamera() {
  camRot = fromEuler(Vec3(dice().range(-10, 10), dice().range(-10, 10), 0));
  co_await seconds(0.1);
  camRot = camDefaultRotation;
}

bool PlayerDamage::isProp() const {
  return rmm && rmm->gameMode == modes::PropHunt && ownTeam() == rmm->team_2.teamName;
}

TimedSequence PlayerDamage::DestroyPlayer(float delay) {
  if (!isMine()) co_return;
  if (isProp()) {
    // A found prop stays where it fell; the last one ends the hunt.
    const bool othersHide = std::ranges::any_of(findAll<PlayerNetworkController>(), [&](const auto& body) {
      const Ref<PlayerDamage> health = body->playerDamage;
      return &body->object() != &object() && body->playerTeam == rmm->team_2.teamName && health &&
             health->currentHp > 0;
    });
    if (!othersHide) rmm->EndPropHunt();
    co_return;
  }
  co_await seconds(delay);
  if (rmm) rmm->start(rmm->RespawnAfter30Seconds());
  network().destroy(object());
}

void PlayerDamage::onFrame() {
  const float fade = std::clamp(2 * frameTime(), 0.0f, 1.0f);
  for (float* value : {&fadeValue, &fadeValueB, &fadeValueC}) *value -= *value * fade;
  regenerateUnhurtZombie();
  // The shake turns the view of the living body only, never the death camera that follows it.
  if (!camRot || weKilled || !isMine()) return;
  if (Ref<Camera> camera = Camera::main()) {
    SceneObject& eye = camera->object();
    eye.setLocalRotation(slerp(eye.localRotation(), *camRot, std::clamp(15 * frameTime(), 0.0f, 1.0f)));
  }
}

void PlayerDamage::onGui() {
  const Rect screen = Gui::screen();
  // Only the owner's own hits redden the screen; another body's fall or fire is no blood on it.
  if (isMine() && fadeValueB > 0.01f) {
    if (bloodyScreen) {
      Gui{.depth = 10, .color = kWhite.withAlpha(std::min(fadeValueB, 1.0f))}.drawTexture(screen, bloodyScreen);
    } else {
      Gui{.depth = 10, .color = Color{0.7f, 0, 0, std::min(fadeValueB, 1.0f) * kBloodWithoutPicture}}.fill(screen);
    }
  }
  float marker = fadeValue;
  if (isMine()) {
    marker = fadeValueC;
    showHealth();
  }
  if (marker < 0.01f) return;
  const Vec2 middle{std::floor(screen.width / 2), std::floor(screen.height / 2)};
  const Gui pen{.depth = 10, .color = kWhite.withAlpha(std::min(marker, 1.0f))};
  if (hitMarkTexture) {
    pen.drawTexture({middle.x - 13, middle.y - 13, 26, 26}, hitMarkTexture);
    return;
  }
  // Without a picture, four ticks round the middle.
  for (const Vec2& corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)}) {
    pen.fill({middle.x + corner.x * 10 - 3, middle.y + corner.y * 10 - 3, 6, 6});
  }
}

// On foot the body's health, riding the vehicle's; a prop's body has no weapon display.
void PlayerDamage::showHealth() const {
  if (!rmm || !rmm->healthText) return;
  std::optional<float> shown;
  if (const Ref<AmmoDisplay> display = AmmoDisplay::instance) {
    if (display->mode == AmmoDisplayMode::Player) {
      shown = currentHp;
    } else if (const Ref<VehicleDamage> vehicle =
                   display->CurrentVehicle ? display->CurrentVehicle->get<VehicleDamage>() : nullptr) {
      shown = vehicle->Health;
    }
  } else if (isProp()) {
    shown = currentHp;
  }
  if (shown) rmm->healthText->setText(fmt::format(": {}", static_cast<int>(*shown)));
}

void PlayerDamage::onDestroy() {
  lastTimeTookDmg = 0;
  if (rmm && rmm->healthRegenCountdown) rmm->healthRegenCountdown->setActive(false);
  if (instance.get() == this) instance = nullptr;
}

void HitBox::describe(Type<HitBox>& type) {
  type.field("maxDamage", &HitBox::maxDamage).field("playerDamage", &HitBox::playerDamage);
  type.method("ApplyDamage", &HitBox::ApplyDamage);
}

void HitBox::ApplyDamage(float damage) {
  if (playerDamage) playerDamage->TotalDamage(maxDamage + damage);
}

}  // namespace kelvard
