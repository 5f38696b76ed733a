#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/offline/random_texture.h"
#include "ai/room/multiplayer_ai.h"
#include "ai/room/room_enemies.h"
#include "ai/room/room_enemy_calls.h"
#include "ai/room_waves/spectators.h"
#include "match/director/call_names.h"
#include "match/director/room_multiplayer_menu.h"

// A room enemy's health, death and the kill credit that depends on who killed it.

namespace kelvard {

void MultiplayerAi::_ApplyDamage(double damage, NetworkPlayer sender) {
  // Peers send whole hit points; anything that would heal, or is no number, is no hit.
  if (!std::isfinite(damage) || damage < 0) return;
  // The credit goes to the one who sent it, whatever the call claims.
  if (const NetworkPlayer stamped = network().currentCall().sender) sender = stamped;
  ApplyDamage(static_cast<int>(std::min(damage, 1e9)), sender);
}

void MultiplayerAi::ApplyDamage(int damage, NetworkPlayer sender) {
  if (health <= 0 || damage < 0) return;
  const bool survives = health - damage > 0;
  if (survives) {
    if (simulates()) start(React());
    health -= damage;
    return;
  }
  iKilled = true;
  health -= damage;
  if (sender && sender.isLocal()) creditKill();
  if (const Ref<WaveZombieSpectatorManager> watchers = WaveZombieSpectatorManager::instance())
    watchers->ZombieDied(object().root());
  if (simulates()) die();
}

// On the killer's client: the team's score, and the end of the match when the kill reaches the limit.
void MultiplayerAi::creditKill() {
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  if (!director) return;
  const std::string& mode = director->gameMode;
  RoomProperties& room = network().roomProperties();
  int reached = 0;
  if (mode == modes::TDM) {
    const std::string_view scoreKey = director->isTeamOne(director->localTeam()) ? key::Team1Score : key::Team2Score;
    reached = room.getInt(scoreKey) + 1;
    room.add(scoreKey);
  } else if (modeRule(mode).hasKillLimit) {
    // The hit code raises "Kills" only after this call, so this kill is counted here.
    reached = network().playerProperties().getInt(key::Kills) + 1;
  } else {
    return;
  }
  if (director->maxKills() > 0 && reached >= director->maxKills()) {
    director->view().call(calls::NewGameOver, RemoteCallTarget::All, true);
  }
}

// An enemy that goes in a zone without a death seen here (its owner cleared it, or this client joined late) still
// counts toward the zone's kills.
void MultiplayerAi::onDestroy() {
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  if (!iKilled && director && network().inRoom() && director->gameMode == modes::ClearArea) {
    // The master's word may have set the count at the top of its range already.
    director->kills = std::min(director->kills, std::numeric_limits<int>::max() - 1) + 1;
  }
}

// On the enemy's owner: the body gives way to its corpse on every client.
void MultiplayerAi::die() {
  // The wave's living enemies are the room's.
  std::erase(aliveRoomEnemies(), Ref<SceneObject>(&object()));
  const Ref<randomTexture> looks = get<randomTexture>();
  const int texture = looks ? looks->activeTexture : 0;
  const Vec3 position = object().position();
  const Quat rotation = object().rotation();
  network().destroy(object());
  if (!ragdoll) return;
  const Ref<SceneObject> corpse = network().instantiateRoomObject(ragdoll, position, rotation);
  // Every client's copy of the corpse, and a late joiner's, wears what the enemy wore.
  const Ref<randomTexture> body = corpse ? corpse->get<randomTexture>() : Ref<randomTexture>();
  if (body && body->findView()) body->view().call(calls::ApplyNewTexture, RemoteCallTarget::AllBuffered, texture);
}

}  // namespace kelvard
