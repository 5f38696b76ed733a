/*
 * Takes a finished match to the next one, or back to the lobby after the campaign's last map.
 * Restart runs on each client as a timed sequence: it clears the field, waits, resets the
 * properties and loads the scene. The master client writes the room's new start time, scores and
 * map, and the other clients wait for that start time before they go on.
 */
#include "core/services/scene_names.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/scene/scenes.h"
#include "player/control/fps_controller.h"
#include "player/control/fps_input.h"
#include "vehicles/network/vehicle_spawn.h"

namespace kelvard {

TimedSequence RoomMultiplayerMenu::Restart(float time) {
  const bool campaign = gameMode == modes::ClearArea;
  if (campaign && restartingMapText) {
    restartingMapText->object().setActive(true);
    restartingMapText->setText(nextMap.empty() ? "Game Over! You Win!" : "Loading The Next Map...");
  }
  if (network().isMasterClient()) network().room().setVisible(false);
  VehicleHandler::GetOutAtTheEnd();
  if (campaign) {
    // The squad stays where it stood, frozen, until the next map.
    freezeLocalBody();
  } else {
    // The body is destroyed through the network, and the pointer is cleared because other code,
    // such as onPhysicsStep, tests Player to see whether there is a body. The room camera then
    // takes over the view.
    if (Player) network().destroy(Player);
    Player = nullptr;
    if (roomCamera) roomCamera->setActive(true);
  }
  SetCursorLocked(false);
  co_await seconds(time);
  VehicleHandler::ClearForNextMatch();
  // An empty nextMap in the campaign means that no map is left, so the sequence ends in the lobby
  // and the resets below are skipped.
  if (campaign && nextMap.empty()) {
    network().leaveRoom();
    scenes().load(scene_names::Lobby);
    co_return;
  }

  PlayerProperties& own = network().playerProperties();
  own.set(key::Kills, 0);
  own.set(key::Deaths, 0);
  RoomProperties& room = network().roomProperties();
  if (network().isMasterClient()) {
    referenceTime = static_cast<float>(network().time());
    room.set(key::RefTime, referenceTime);
    room.set(key::Team1Score, 0);
    room.set(key::Team2Score, 0);
    if (campaign && !nextMap.empty()) {
      logInfo("NOT FOR DM");
      room.set(key::MapName, nextMap);
    } else if (!nextMap.empty()) {
      if (DoesNextMapExist(nextMap)) {
        logInfo("Next Map Exists ----> Proceeding");
      } else {
        logInfo("Next Map Doesnt Exist");
        // DoesNextMapExist accepts only the loaded scene, so with "A" loaded a nextMap of "B"
        // falls back to "A".
        nextMap = scenes().current();
        logInfo("Resetting  Next Map  [ {} ]", nextMap);
      }
      room.set(key::MapName, nextMap);
    }
  } else {
    // A RefTime that differs from the one held here shows that the master has begun the new match.
    // The other two conditions end the wait when this client leaves the room or becomes master
    // itself, as the old master may then never write it.
    co_await until([&] {
      return room.getFloat(key::RefTime) != referenceTime || !network().inRoom() || network().isMasterClient();
    });
    referenceTime = room.getFloat(key::RefTime);
  }
  own.set(key::TeamName, std::string(team::Spectators));
  // Cleared before the load, because GameOverRMM and showFreeForAllResult ignore a result while
  // gameOver is set.
  gameOver = roundEnded = false;
  chooseNewZombieOnce = warmupJustEnded = false;
  co_await seconds(0.2);
  scenes().load(campaign ? nextMap : scenes().current());
}

bool RoomMultiplayerMenu::DoesNextMapExist(const std::string& sceneName) const {
  logInfo("SCENE NAME {}", sceneName);
  // Outside the campaign a room plays on in the scene it has loaded.
  return !sceneName.empty() && sceneName == scenes().current();
}

void RoomMultiplayerMenu::freezeLocalBody() {
  if (!Player) return;
  if (Ref<FPScontroller> motor = Player->get<FPScontroller>()) motor->setEnabled(false);
  if (Ref<FPSinput> input = Player->get<FPSinput>()) input->setEnabled(false);
}

// The name is taken by value because the sequence goes on after the caller's string may be gone.
TimedSequence RoomMultiplayerMenu::LoadMap(std::string sceneName) {
  network().pauseQueue();
  co_await seconds(1);
  scenes().loadAsync(sceneName);
}

}  // namespace kelvard
