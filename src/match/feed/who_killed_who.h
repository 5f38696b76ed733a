#pragma once

#include <string>

#include "platform/net/network_component.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/text.h"

namespace kelvard {

class RoomMultiplayerMenu;

/// The room's event feed, on the director's object and view. Local events become "networkAddMessage" to all; every
/// client shows the line, keeps the scoreboard rows in step with each player's counts and steps its "GunGame" ladder.
/// The killer's client also checks the kill limit.
class WhoKilledWho final : public NetworkComponent {
 public:
  static inline Static<Ref<WhoKilledWho>> instance;
  /// The stored "Kills" before the last credited kill.
  static inline Static<int> killsSave;

  Ref<ScrollView> notificationsScrollRect;
  Ref<SceneObject> notificationMessageTemplate;  // one line: a text whose own height is the line's
  Ref<Text> team1Kills, team2Kills;
  Ref<Text> zombiesInfoMessage;

  static void describe(Type<WhoKilledWho>& type);

  // Local events, also reached as messages to the "Network" object.
  void AddKillNotification(std::string victim);
  void PlayerFellDown(std::string name);
  /// Announces the first zombie of an infection.
  void PlayerBecamePatientZero(std::string name);
  void PlayedDiedByAi(std::string name);
  void PlayerJoinedTeam(std::string teamName);
  void PlayerLeftRoom(std::string name);
  void PlayerJoinedRoom();

  /// By "Kills", highest first; players without one compare equal.
  static int SortPlayers(const NetworkPlayer& a, const NetworkPlayer& b);
  TimedSequence DisableZombiesInfoPopupAfterSeconds(int seconds);
  /// The "TDM" score labels.
  void writeTeamKills();

  /// The feed line: killer and victim in their colours, the middle text in white. Nicks never read as tags.
  static std::string feedLine(const std::string& killer, Color killerColor, const std::string& middle,
                              const std::string& victim, Color victimColor);

 private:
  void onWake() override { instance = this; }
  void onFirstFrame() override;
  void onJoinedRoom() override { setEnabled(true); }
  void onCreatedRoom() override { setEnabled(true); }
  void onLeftRoom() override { setEnabled(false); }
  void onPlayerLeft(const NetworkPlayer& player) override;
  void onPlayerPropertiesChanged(const NetworkPlayer& player, const Value::Map& changes) override;

  void networkAddMessage(std::string killer, std::string killed, std::string middleText, std::string teamName);
  void DiedByZombies(std::string name);

  void addLine(const std::string& line);
  void creditKillOnRows(const std::string& killer, const std::string& killed, bool eaten);
  void stepLadder(const std::string& killer, const std::string& killed);
  void noteJoin(const std::string& player, const std::string& middleText);
  void noteLeave(const std::string& player);
  /// The master ends a match whose other side has nobody left to play it.
  void endIfSideEmptied(const std::string& leaverTeam);
  void recountTeams();
  void makeNickUnique();

  Ref<RoomMultiplayerMenu> rmm;
};

}  // namespace kelvard
