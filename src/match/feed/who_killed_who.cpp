/*
 * Writes the match's message feed and applies what each message means to the player rows, the team
 * counts and the end of the match. Events such as a kill, a join or a leave are sent as
 * networkAddMessage calls, and each client that receives one adds a line and then acts on the
 * middle text. Kill and death totals on the rows come instead from the players' own properties,
 * through onPlayerPropertiesChanged. The rows belong to RoomMultiplayerMenu and are keyed by nick,
 * so nicks are made unique before the first message goes out. Recounting the teams and ending a
 * match whose side has emptied are left to the master.
 */
#include "match/feed/who_killed_who.h"

#include "core/account/account.h"
#include "core/services/audio.h"
#include "match/director/call_names.h"
#include "match/director/mode_rules.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "match/interface/line_list.h"
#include "platform/scene/type.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/markup.h"
#include "platform/ui/rectangle.h"

namespace kelvard {
namespace {

using enum RemoteCallTarget;

// These texts are both shown and compared: networkAddMessage decides what a message does by
// matching its middle text against them. A changed word changes what clients send each other, so
// sender and receiver must agree on it.
constexpr std::string_view kConnected = "connected", kKilled = "killed", kEaten = "was eaten alive by",
                           kFellDown = "fell down", kBecameZombie = "became the zombie!", kLeft = "left";

const std::string& nick() { return network().localPlayer().nickName(); }
std::string localTeam() { return network().playerProperties().getString(key::TeamName); }

// Gives a pointer into the director's own table, or null for a nick without a row, so callers test
// it before use.
PlayerData* rowOf(RoomMultiplayerMenu& rmm, const std::string& name) {
  const auto found = rmm.playerData.find(name);
  return found == rmm.playerData.end() ? nullptr : &found->second;
}

/// A join reads with the team's shown name, or with none where there are no sides.
std::string shownMiddleText(std::string_view gameMode, const std::string& middleText) {
  // The prefix is seven characters long, hence the substr(7) below: "joined Red" leaves "Red" to
  // be turned into the shown name.
  if (!middleText.starts_with("joined ")) return middleText;
  if (isSingleListMode(gameMode)) return "joined the match";
  return fmt::format("joined {}", shownTeamName(gameMode, std::string_view(middleText).substr(7)));
}

/// What became of a player whom the room's enemies killed: only the rooms that bring soldiers can have shot them.
std::string_view enemyKillText(std::string_view gameMode) {
  // Each text starts with a space because DiedByZombies puts it straight after the nick.
  if (gameMode == modes::YouVsSoldier) return " WAS SHOT DOWN BY A SOLDIER!";
  if (gameMode == modes::TDM || gameMode == modes::DM || gameMode == modes::FindObject)
    return " WAS KILLED BY AN ENEMY!";
  return " WAS EATEN ALIVE!";
}

}  // namespace

// Methods and calls are registered under fixed names. RoomMultiplayerMenu sends "PlayerJoinedTeam"
// as a string, so renaming that entry would cut the join message off from its sender.
void WhoKilledWho::describe(Type<WhoKilledWho>& type) {
  type.field("notificationsScrollRect", &WhoKilledWho::notificationsScrollRect)
      .field("notificationMessageTemplate", &WhoKilledWho::notificationMessageTemplate)
      .field("team1Kills", &WhoKilledWho::team1Kills)
      .field("team2Kills", &WhoKilledWho::team2Kills)
      .field("zombiesInfoMessage", &WhoKilledWho::zombiesInfoMessage);
  type.method("AddKillNotification", &WhoKilledWho::AddKillNotification)
      .method("PlayerFellDown", &WhoKilledWho::PlayerFellDown)
      .method("PlayedDiedByAi", &WhoKilledWho::PlayedDiedByAi)
      .method("PlayerJoinedTeam", &WhoKilledWho::PlayerJoinedTeam)
      .method("PlayerLeftRoom", &WhoKilledWho::PlayerLeftRoom)
      .method("PlayerBecamePatientZero", &WhoKilledWho::PlayerBecamePatientZero)
      .method("DisableZombiesInfoPopupAfterSeconds", &WhoKilledWho::DisableZombiesInfoPopupAfterSeconds);
  // Open to any caller because players report their own kills and joins; they do not go through
  // the master.
  type.remoteCall(calls::networkAddMessage, &WhoKilledWho::networkAddMessage, Caller::Anyone)
      .remoteCall(calls::DiedByZombies, &WhoKilledWho::DiedByZombies, Caller::Anyone);
}

// Nicks are escaped so that tags typed into one show as plain characters and cannot restyle the
// line. The middle text is inserted as it is.
std::string WhoKilledWho::feedLine(const std::string& killer, Color killerColor, const std::string& middle,
                                   const std::string& victim, Color victimColor) {
  return fmt::format("<color=#{}>{} </color><color=white>{} </color><color=#{}>{}</color>", killerColor.hex(),
                     escapeTags(killer), middle, victimColor.hex(), escapeTags(victim));
}

void WhoKilledWho::onFirstFrame() {
  rmm = RoomMultiplayerMenu::instance;
  if (!network().inRoom()) return;
  // Must come before the join message, which carries the nick that other clients will file this
  // player under.
  makeNickUnique();
  PlayerJoinedRoom();
  // The labels are the team strip's own, which the other team modes fill with their scores: only "TDM" shows kills.
  if (!rmm || rmm->gameMode != modes::TDM) return;
  for (const Ref<Text>& label : {team1Kills, team2Kills}) {
    if (label) label->object().setActive(true);
  }
  writeTeamKills();
}

// Each rename is checked against everybody again, so the nick that it ends with is free.
void WhoKilledWho::makeNickUnique() {
  // The local player is skipped, or its own nick would always count as taken.
  const auto taken = [](const std::string& name) {
    return std::ranges::any_of(network().players(), [&](const NetworkPlayer& player) {
      return !player.isLocal() && player.nickName() == name;
    });
  };
  const std::string original = nick();
  std::string candidate = original;
  for (int attempt = 0; taken(candidate); ++attempt) {
    // The suffix is added to the original nick each time, so a second try gives "Sam(7)" and not
    // "Sam(4)(7)". The first nine tries draw a digit; from then on the attempt number is used,
    // giving "Sam(9)", "Sam(10)" and so on. Those never repeat, so the loop ends even when all the
    // digits are taken.
    const int digit = attempt < 9 ? dice().range(0, 9) : attempt;
    candidate = fmt::format("{}({})", original, digit);
  }
  if (candidate != original) network().setNickName(candidate);
}

void WhoKilledWho::PlayerJoinedRoom() { view().call(calls::networkAddMessage, All, nick(), "", kConnected, ""); }

// Runs on the killer's client: the stored total, the team and the nick used here are the local
// player's. It may end the match before it sends the feed line.
void WhoKilledWho::AddKillNotification(std::string victim) {
  killsSave = preferences().getInt(account_keys::Kills);
  preferences().setInt(account_keys::Kills, killsSave + 1);
  if (rmm) {
    const ModeRule& rule = modeRule(rmm->gameMode);
    if (rule.hasKillLimit && rule.isTeamMode) {
      // With a limit of 50, a team score of 49 is enough here, since this kill makes it 50.
      const int score = rmm->isTeamOne(localTeam()) ? rmm->team1Score : rmm->team2Score;
      // The score has not been raised for this kill yet.
      if (score >= rmm->maxKills() - 1) view().call(calls::NewGameOver, All, true);
    } else if (rule.hasKillLimit) {
      // Without teams, the leader is refreshed first, then the local player's own count is tested.
      // The added one stands for this kill: with a limit of 20, a published count of 19 ends the
      // match.
      rmm->allPlayers = network().players();
      std::ranges::stable_sort(rmm->allPlayers, [](auto& a, auto& b) { return SortPlayers(a, b) < 0; });
      rmm->leadingPlayer = rmm->allPlayers.empty() ? std::string() : rmm->allPlayers.front().nickName();
      if (network().playerProperties().getInt(key::Kills) + 1 >= rmm->maxKills()) {
        view().call(calls::NewGameOver, All, true);
      }
    }
  }
  const std::string team = localTeam();
  view().call(calls::networkAddMessage, All, nick(), victim, team == team::Zombies ? kEaten : kKilled, team);
}

// The new zombie travels in the killer's place with no victim, and networkAddMessage reads it from
// there when it moves the row to team two.
void WhoKilledWho::PlayerBecamePatientZero(std::string name) {
  view().call(calls::networkAddMessage, All, name, "", kBecameZombie, rmm ? rmm->team_2.teamName : std::string());
}

void WhoKilledWho::PlayerFellDown(std::string name) {
  view().call(calls::networkAddMessage, All, name, "", kFellDown, "");
}

void WhoKilledWho::PlayedDiedByAi(std::string name) { view().call(calls::DiedByZombies, All, name); }

// The team name is sent twice: inside the middle text, from which noteJoin cuts it out again, and
// as the team that sets the line's colour.
void WhoKilledWho::PlayerJoinedTeam(std::string teamName) {
  view().call(calls::networkAddMessage, All, nick(), "", "joined " + teamName, teamName);
}

void WhoKilledWho::PlayerLeftRoom(std::string name) { view().call(calls::networkAddMessage, All, name, "", kLeft, ""); }

// The rows count what each player's own client counted, so that a message lost to a join, a leave or a restart, or
// replayed to a late joiner, never sets one client's board apart from the others'.
void WhoKilledWho::onPlayerPropertiesChanged(const NetworkPlayer& player, const Value::Map& changes) {
  if (!rmm) return;
  PlayerData* row = rowOf(*rmm, player.nickName());
  // A player without a row is passed over; noteJoin later builds the row from the properties as
  // they stand then.
  if (!row) return;
  const PlayerProperties& properties = player.properties();
  if (properties.getInt(key::Kills) != row->kills()) row->setKills(properties.getInt(key::Kills));
  if (properties.getInt(key::Deaths) != row->deaths()) row->setDeaths(properties.getInt(key::Deaths));
  // A side taken without a join line, as an infection's is, still moves the row; "Spectators" between matches does not.
  const std::string& team = properties.getString(key::TeamName);
  const bool onASide = team == rmm->team_1.teamName || team == rmm->team_2.teamName;
  if (changes.contains(std::string(key::TeamName)) && onASide && team != row->teamName()) row->setTeamName(team);
}

void WhoKilledWho::onPlayerLeft(const NetworkPlayer& player) {
  // Each client drops the row itself: the master that would tell of the leave may have gone silent at the same time.
  if (rmm) noteLeave(player.nickName());
  if (network().isMasterClient()) PlayerLeftRoom(player.nickName());
}

// Orders by kills, highest first: 7 against 4 gives 4 - 7 = -3, which puts the first player ahead.
// If either has no count yet the two are treated as equal.
int WhoKilledWho::SortPlayers(const NetworkPlayer& a, const NetworkPlayer& b) {
  const PlayerProperties &first = a.properties(), &second = b.properties();
  if (!first.contains(key::Kills) || !second.contains(key::Kills)) return 0;
  return second.getInt(key::Kills) - first.getInt(key::Kills);
}

TimedSequence WhoKilledWho::DisableZombiesInfoPopupAfterSeconds(int seconds) {
  // Qualified because the parameter `seconds` hides the function of that name.
  co_await kelvard::seconds(seconds);
  // Tested after the wait, since the label may have gone in the meantime.
  if (!zombiesInfoMessage) co_return;
  zombiesInfoMessage->object().setActive(false);
  zombiesInfoMessage->setText("");
}

void WhoKilledWho::networkAddMessage(std::string killer, std::string killed, std::string middleText,
                                     std::string teamName) {
  // A message can arrive before onFirstFrame has stored the director, so it is looked up here as
  // well.
  if (!rmm) rmm = RoomMultiplayerMenu::instance;
  if (!rmm) return;
  if ((middleText == kBecameZombie || middleText == kEaten) && zombiesInfoMessage) {
    zombiesInfoMessage->object().setActive(true);
    zombiesInfoMessage->setPlainText(middleText == kEaten ? fmt::format("{} {} {}", killed, middleText, killer)
                                                          : fmt::format("{} {}", killer, middleText));
    start(DisableZombiesInfoPopupAfterSeconds(3));
  }
  // Outside Zombies and TDM both names keep team one's colour.
  Color killerColor = rmm->team_1_Color, victimColor = rmm->team_1_Color;
  if (rmm->gameMode == modes::Zombies) {
    // The zombies' side wears team two's colour.
    killerColor = middleText == kEaten || middleText == kBecameZombie ? rmm->team_2_Color : rmm->team_1_Color;
    victimColor = middleText == kEaten ? rmm->team_1_Color : rmm->team_2_Color;
  }
  if (rmm->gameMode == modes::TDM) {
    // teamName is the killer's side, so the victim gets the opposite colour. A message without a
    // team, such as "connected" or "left", is white.
    const bool one = rmm->isTeamOne(teamName);
    killerColor = teamName.empty() ? kWhite : one ? rmm->team_1_Color : rmm->team_2_Color;
    victimColor = teamName.empty() ? kWhite : one ? rmm->team_2_Color : rmm->team_1_Color;
  }
  // "was eaten alive by" reads from the victim to the zombie.
  const std::string shown = shownMiddleText(rmm->gameMode, middleText);
  // For an eaten player names and colours swap together, so each nick keeps its own colour.
  addLine(middleText == kEaten ? feedLine(killed, victimColor, shown, killer, killerColor)
                               : feedLine(killer, killerColor, shown, killed, victimColor));

  // The tests use the raw middle text, not `shown`, whose team name may have been replaced for
  // display.
  if (middleText == kKilled || middleText == kEaten) {
    creditKillOnRows(killer, killed, middleText == kEaten);
  } else if (middleText == kBecameZombie) {
    if (PlayerData* row = rowOf(*rmm, killer)) row->setTeamName(rmm->team_2.teamName);
  } else if (middleText.starts_with("joined ")) {
    noteJoin(killer, middleText);
  } else if (middleText == kLeft) {
    noteLeave(killer);
  }
}

// Adds no kills to the rows; those arrive with the players' properties. It refreshes the TDM
// labels, moves a Zombies victim to team two and steps the weapon ladder.
void WhoKilledWho::creditKillOnRows(const std::string& killer, const std::string& killed, bool eaten) {
  if (rmm->gameMode == modes::TDM) writeTeamKills();
  if (rmm->gameMode == modes::Zombies) {
    if (PlayerData* row = rowOf(*rmm, killed)) row->setTeamName(rmm->team_2.teamName);
  }
  stepLadder(killer, killed);
  if (eaten) {
    if (Ref<IngameInterface> screens = IngameInterface::instance; screens && Audio::instance) {
      Audio::instance->PlaySound(screens->firstZombieSound, 1, Vec3(0));
    }
  }
}

// Every client gets the kill, but each changes only its own ladder: the killer's goes up, the
// victim's goes down.
void WhoKilledWho::stepLadder(const std::string& killer, const std::string& killed) {
  if (network().roomProperties().getString(key::GameMode) != modes::GunGame) return;
  const int last = static_cast<int>(rmm->gunGameWeapons.size()) - 1;
  if (killer == nick()) {
    rmm->currentGun += 1;
    // Reaching the last index wins at once. With ten weapons `last` is 9, so the kill that takes
    // currentGun from 8 to 9 ends the game.
    if (rmm->currentGun >= last) {
      rmm->GameOverGunGame();
    } else {
      rmm->applyLadderStep();
      rmm->reloadWeapons();
    }
  } else if (killed == nick() && rmm->currentGun != 0) {
    // A death costs one step, but the guard above keeps the index from falling below 0.
    rmm->currentGun -= 1;
    rmm->applyLadderStep();  // the next body takes it up
  }
}

void WhoKilledWho::noteJoin(const std::string& player, const std::string& middleText) {
  const std::string joined = middleText.substr(std::string_view("joined ").size());
  const auto same = [&](const std::string& name) {
    return std::ranges::equal(joined, name, [](char a, char b) { return std::tolower(a) == std::tolower(b); });
  };
  // Matched without regard to case, then replaced by the director's own spelling, because rows and
  // properties are compared exactly elsewhere. An unknown name gives an empty team, which leaves
  // an existing row's side alone.
  const std::string team = same(rmm->team_1.teamName)   ? rmm->team_1.teamName
                           : same(rmm->team_2.teamName) ? rmm->team_2.teamName
                                                        : std::string();
  if (PlayerData* row = rowOf(*rmm, player)) {
    if (!team.empty()) row->setTeamName(team);
  } else {
    for (const NetworkPlayer& other : network().players()) {
      if (other.nickName() != player) continue;
      const PlayerProperties& properties = other.properties();
      // A new row starts from the player's published totals, so someone who already has 5 kills is
      // not shown with 0. If the player is no longer in the room's list, no row is made.
      rmm->playerData.try_emplace(player, player, team, properties.getInt(key::Kills), properties.getInt(key::Deaths),
                                  properties.getInt(key::Level, 1), properties.getInt(key::Ping));
      break;
    }
  }
  if (network().isMasterClient()) recountTeams();
}

// Needs rmm to be set; both callers check it first.
void WhoKilledWho::noteLeave(const std::string& player) {
  if (PlayerData* row = rowOf(*rmm, player)) {
    // Copied before the row is handed to PlayerLeft, so the check on the side does not depend on
    // what becomes of the row.
    const std::string team = row->teamName();
    if (Ref<IngameInterface> screens = IngameInterface::instance) screens->PlayerLeft(*row);
    endIfSideEmptied(team);
  }
  if (network().isMasterClient()) recountTeams();
}

// With more than one human left the infection goes on: the director picks a new patient zero.
void WhoKilledWho::endIfSideEmptied(const std::string& leaverTeam) {
  // Only the master goes on, so the end is sent once, and only a leaver from team two can have
  // emptied that side.
  if (!network().isMasterClient() || rmm->gameOver || leaverTeam != rmm->team_2.teamName) return;
  int sideOne = 0, sideTwo = 0;
  for (const NetworkPlayer& player : network().players()) {
    const std::string& team = player.properties().getString(key::TeamName);
    sideOne += team == rmm->team_1.teamName;
    sideTwo += team == rmm->team_2.teamName;
  }
  if (sideTwo > 0) return;
  // With no zombie left and one human or none, the match ends. With two humans nothing is sent
  // from here.
  if (rmm->gameMode == modes::Zombies && sideOne <= 1) {
    view().call(calls::End, AllBufferedViaServer, network().time());
    view().call(calls::ZombifyNext, AllBufferedViaServer, false);
  } else if (rmm->gameMode == modes::PropHunt) {
    rmm->EndPropHunt();  // the seekers have found them all
  }
}

// Counts afresh from the published teams, replacing the totals that _RequestSpawnPlayer raises one
// by one, so players who left drop out. Someone on neither side counts for neither.
void WhoKilledWho::recountTeams() {
  rmm->_team1Count = rmm->_team2Count = 0;
  for (const NetworkPlayer& player : network().players()) {
    const std::string& team = player.properties().getString(key::TeamName);
    rmm->_team1Count += team == rmm->team_1.teamName;
    rmm->_team2Count += team == rmm->team_2.teamName;
  }
  rmm->SyncTeamCountValues();
}

// The name is that of a player killed by the room's enemies, shown in team one's colour. Only the
// feed changes; no row is touched.
void WhoKilledWho::DiedByZombies(std::string name) {
  if (!rmm) return;
  addLine(fmt::format("<color=#{}>{}</color><color=white>{}</color>", rmm->team_1_Color.hex(), escapeTags(name),
                      enemyKillText(network().roomProperties().getString(key::GameMode))));
}

// Shows each side's score against the limit, for example "Red  12/50". Either label may be absent.
void WhoKilledWho::writeTeamKills() {
  if (!rmm) return;
  const int limit = rmm->maxKills();
  if (team1Kills)
    team1Kills->setText(fmt::format("{}  {}/{}", escapeTags(rmm->team_1.teamName), rmm->team1Score, limit));
  if (team2Kills)
    team2Kills->setText(fmt::format("{}  {}/{}", escapeTags(rmm->team_2.teamName), rmm->team2Score, limit));
}

// Without the scroll area or the template the line is dropped, while networkAddMessage still
// updates rows and counts.
void WhoKilledWho::addLine(const std::string& line) {
  if (notificationsScrollRect && notificationMessageTemplate) {
    appendLine(*notificationsScrollRect, *notificationMessageTemplate, line);
  }
}

}  // namespace kelvard
