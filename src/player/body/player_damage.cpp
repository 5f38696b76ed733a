/*
 * Carries a hit from the client that caused it to every copy of the body, and settles the death.
 * The request methods light the hit marker and make a remote call; on each client the called
 * method lowers the health through `takeDamage` and, when that reports the drop to zero, leaves a
 * ragdoll. The owner then counts the death and removes the body, while the client of the player
 * named as damager credits the kill. In zombie rooms the owner also times the healing of a zombie
 * that stays unhurt.
 */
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
#include "player/body/call_names.h"
#include "player/body/player_network_controller.h"
#include "player/tags.h"

namespace kelvard {
namespace {

using enum RemoteCallTarget;

/// Peers send these: damage that heals or is no number is dropped.
bool isSoundDamage(float damage) { return std::isfinite(damage) && damage >= 0; }

// The team of the player at this client, also when a remote body's component asks.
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
  // Hits are sent by whoever caused them, on a body that mostly belongs to another, hence
  // `Anyone`; healing and swapping are the owner's. `DoDamageWithoutRagdoll` is registered twice,
  // and the arguments sent tell the two apart: damage alone, or damage and a player.
  type.remoteCall(calls::DoDamage, &PlayerDamage::DoDamage, Caller::Anyone)
      .remoteCall(calls::DoDamageWithoutRagdoll, &PlayerDamage::DoDamageWithoutRagdoll, Caller::Anyone)
      .remoteCall(calls::DoDamageWithoutRagdoll, &PlayerDamage::DoDamageWithoutRagdollBy, Caller::Anyone)
      .remoteCall(calls::AiDoDamage, &PlayerDamage::AiDoDamage, Caller::Anyone)
      .remoteCall(calls::Heal, &PlayerDamage::Heal, Caller::Owner)
      .remoteCall(calls::DoSwapTeams, &PlayerDamage::DoSwapTeams, Caller::Owner);
}

void PlayerDamage::onWake() {
  currentHp = hp;
  networkObject = findWithTag(kNetworkTag);
  rmm = RoomMultiplayerMenu::instance;
  if (isMine()) {
    instance = this;
    // Kept so that `shakeCamera` has a rotation to return to.
    if (Ref<Camera> camera = Camera::main()) camDefaultRotation = camera->object().localRotation();
    // The owner's own parts are never shot at from here.
    for (const HitBoxes& part : hitBoxes) destroyNow(part.box);
    hitBoxes.clear();
    return;
  }
  // On a remote body each listed part gets a `HitBox` that points back here, which is how a hit on
  // a limb reaches `TotalDamage`. Entries without a collider are skipped.
  for (const HitBoxes& part : hitBoxes) {
    if (!part.box) continue;
    part.box->object().add<HitBox>([&](HitBox& box) {
      box.maxDamage = part.damage;
      box.playerDamage = this;
    });
    part.box->setTrigger(false);
  }
}

// Names the local player as the damager, so a kill is credited here. A team-mate's body drops the
// request, except among zombies while `zombiesMayClawEachOther` holds.
void PlayerDamage::TotalDamage(float damage) {
  if (disableDamage && !zombiesMayClawEachOther()) return;
  // `onFrame` shrinks this by twice its value per second and `onGui` caps the opacity at 1.
  // Starting from 2, the mark stays at full strength for about a third of a second before it
  // fades.
  fadeValue = 2;
  view().call(calls::DoDamage, All, damage, network().localPlayer());
}

void PlayerDamage::TotalDamage(float damage, const NetworkPlayer& damager) {
  if (disableDamage) return;
  fadeValue = 2;
  view().call(calls::DoDamage, All, damage, damager);
}

// With no player named, no client credits a kill; the overload below names one.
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

// Asks without the team-mate check, and names no player to credit.
void PlayerDamage::ICEDoDamage(float damage) {
  fadeValue = 2;
  view().call(calls::AiDoDamage, All, damage);
}

// Sent by the owner alone and in its own name, so a deadly fall counts as its own doing. While the
// controller's `vehicleTransitionTimer`, which counts up in seconds, is at 1 or less, a fall costs
// nothing.
void PlayerDamage::ApplyFallDamage(float damage) {
  Ref<PlayerNetworkController> body = get<PlayerNetworkController>();
  if (!isMine() || (body && body->vehicleTransitionTimer <= 1)) return;
  view().call(calls::DoDamage, All, damage, network().localPlayer());
}

// Both the local player and this body must be zombies. The room's clock is in seconds and the two
// settings are in minutes: with 1 and 4, clawing ends 300 seconds after the reference time.
bool PlayerDamage::zombiesMayClawEachOther() const {
  if (!rmm || !roomPlaysZombies()) return false;
  const Ref<PlayerNetworkController> body = get<PlayerNetworkController>();
  const std::string& zombies = rmm->team_2.teamName;
  if (!body || ownTeam() != zombies || body->playerTeam != zombies) return false;
  const float roundClock = static_cast<float>(network().time()) - rmm->referenceTime;
  return roundClock < (rmm->soldierZmBegin + rmm->zombieLastTime) * 60;
}

void PlayerDamage::SwapTeams() { view().call(calls::DoSwapTeams, All); }

// The last line finds the one hit that crosses zero. From 30, a hit of 50 leaves -20, and -20 + 50
// is above 0, so it returns true. Once a caller has set the health to 0, a further hit of 10 gives
// -10 and 0, so it returns false and the death is not settled twice.
bool PlayerDamage::takeDamage(float damage) {
  Ref<PlayerNetworkController> body = get<PlayerNetworkController>();
  if (!isSoundDamage(damage) || weKilled || (body && body->IsSpawnProtected)) return false;
  // Tested before the health is lowered, so that the deadly hit still shakes and reddens the view.
  if (isMine() && currentHp > 0) {
    start(shakeCamera());
    fadeValueB = 2;
  }
  currentHp -= damage;
  if (roomPlaysZombies()) restartZombieRegeneration();
  return currentHp <= 0 && currentHp + damage > 0;
}

// Runs on every client, the sender's included. The ragdoll comes first because `countOwnDeath`
// hands it the respawn message. An owner who is also the damager is reported as fallen and gets no
// kill.
void PlayerDamage::DoDamage(float damage, NetworkPlayer player) {
  if (!takeDamage(damage)) return;
  const Ref<SceneObject> dropped = dropRagdoll(true);
  if (isMine()) {
    countOwnDeath(dropped);
    if (player.isLocal()) networkObject->send("PlayerFellDown", network().localPlayer().nickName());
  } else if (player.isLocal()) {
    creditKill();
  }
  // Overkill is cut to 0, or the health line would show a negative number. `weKilled` then refuses
  // later hits and stops the shake.
  currentHp = 0;
  weKilled = true;
}

// A ragdoll is still made, with its children hidden, since its root has to take the respawn
// message.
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

// Removes the body as a death does, but counts no death and waits for no delay.
void PlayerDamage::DoSwapTeams() {
  const Ref<SceneObject> dropped = dropRagdoll(true);
  if (isMine()) {
    if (dropped) dropped->send("RespawnAfter");
    start(DestroyPlayer(0));
  }
}

// The body's parts are only hidden here, on every client; removing the body is left to the owner
// in `DestroyPlayer`. The result is empty when no ragdoll is set, so callers must test it.
Ref<SceneObject> PlayerDamage::dropRagdoll(bool visible) {
  if (Ref<WaveHumanSpectatorManager> humans = WaveHumanSpectatorManager::_instance) humans->PlayerDied(object().root());
  for (const Ref<SceneObject>& child : object().children()) child->setActive(false);
  if (!ragdoll) return {};
  Ref<SceneObject> dropped = instantiate(ragdoll, object().position(), object().rotation());
  if (Ref<PropRagdoll> remains = dropped->get<PropRagdoll>()) remains->isMe = isMine() && isProp();
  // Copied so that the remains wear the same skin as the body.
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

// Switching the countdown off and on makes one that is already showing start afresh.
void PlayerDamage::restartZombieRegeneration() {
  lastTimeTookDmg = localSeconds();
  if (rmm && rmm->healthRegenCountdown) {
    rmm->healthRegenCountdown->setActive(false);
    rmm->healthRegenCountdown->setActive(true);
  }
}

// Only the owner keeps this clock, so one client sends the heal. With a wait of 5, a hit at second
// 100 heals on the first frame after 105. Zeroing the time afterwards keeps the call from going
// out every frame.
void PlayerDamage::regenerateUnhurtZombie() {
  if (!isMine() || lastTimeTookDmg == 0 || !rmm || !roomPlaysZombies()) return;
  if (ownTeam() != rmm->team_2.teamName || localSeconds() - lastTimeTookDmg <= regenAfterSecondsIfZombie) return;
  view().call(calls::Heal, All);
  lastTimeTookDmg = 0;
}

// Tells of the local player, not of this body, so it has meaning only where `isMine()` holds; its
// callers test that first.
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
    // `rmm` is set here, because `isProp()` is false without it.
    if (!othersHide) rmm->EndPropHunt();
    co_return;
  }
  co_await seconds(delay);
  // Started on the director, because this component goes with its body on the next line.
  if (rmm) rmm->start(rmm->RespawnAfter30Seconds());
  network().destroy(object());
}

void PlayerDamage::onDestroy() {
  lastTimeTookDmg = 0;
  if (rmm && rmm->healthRegenCountdown) rmm->healthRegenCountdown->setActive(false);
  // A newer body may have taken the place already, so it is cleared only while it is still this
  // one.
  if (instance.get() == this) instance = nullptr;
}

void HitBox::describe(Type<HitBox>& type) {
  type.field("maxDamage", &HitBox::maxDamage).field("playerDamage", &HitBox::playerDamage);
  type.method("ApplyDamage", &HitBox::ApplyDamage);
}

// Despite its name, `maxDamage` is added and is no ceiling: a hit of 25 on a part worth 50 asks
// for 75.
void HitBox::ApplyDamage(float damage) {
  if (playerDamage) playerDamage->TotalDamage(maxDamage + damage);
}

}  // namespace kelvard
