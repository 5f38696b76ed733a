/*
 * Decides how a match ends, shows the outcome and hands over to Restart. A result comes in either
 * through NewGameOver, which starts resultSequence on this client, or through a remote call that
 * carries the network time of its sending. The remote results drop messages older than
 * kStaleResult and shorten the wait before Restart by the message's age, so that clients restart
 * together. The flags resultStarted_, gameOver and roundEnded keep these paths from showing one
 * ending twice.
 */
#include <cmath>

#include "ai/menus/singleplayer_screens.h"
#include "ai/room_waves/spectators.h"
#include "core/services/audio.h"
#include "core/services/feedback.h"
#include "match/director/call_names.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "match/scoreboard/boards.h"
#include "platform/audio/audio_source.h"
#include "player/body/player_network_controller.h"

namespace kelvard {
namespace {

/// Results that a joiner gets from the buffer long after they were decided are stale.
constexpr double kStaleResult = 5;

// Both times are on the network's clock, so a time sent by one client can be compared on another.
double ageOf(double sentAt) { return network().time() - sentAt; }

void playAtOrigin(const Asset<AudioClip>& clip) {
  if (Ref<Audio> audio = Audio::instance) return audio->PlaySound(clip, 1, Vec3(0));
  // A map without the sound service plays the result on the match object's own source, heard everywhere.
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  if (const Ref<AudioSource> source = director ? director->get<AudioSource>() : nullptr) source->playOneShot(clip);
}

/// The boards, and a notice that would lie across the result's title, make way for the result.
void hideBoards() {
  // Stands before the test of the interface, so the notice closes even where there are no boards
  // to hide.
  Feedback::ClosePopup();
  Ref<IngameInterface> screens = IngameInterface::instance;
  if (!screens) return;
  if (screens->Scores) screens->Scores->setActive(false);
  if (screens->ScoresDM) screens->ScoresDM->setActive(false);
}

}  // namespace

void RoomMultiplayerMenu::NewGameOver(bool won) {
  // Later word of a decided match, such as the repeats that follow the last zone, changes nothing.
  if (resultStarted_) return;
  if (gameMode == modes::ClearArea) {
    // A client that spotted the clear late tells of a zone that this one has already left behind. A loss still
    // ends the match while the squad moves on.
    if (won && (goToNextZone || zoneClearHandled_)) return;
    // Leaves before resultStarted_ is set, so the zones that follow can still report their own
    // clear.
    if (won && !isLastZone()) return zoneCleared();
    SetCurrentZone(1);
  }
  // Set here and not in the sequence, which waits a second before it sets gameOver; a second call
  // within that time would otherwise start another one.
  resultStarted_ = true;
  start(resultSequence());
}

// The call is buffered, so a later joiner gets it too; the time it carries lets GameOverRMM drop
// it there.
void RoomMultiplayerMenu::GameOver() {
  view().call(calls::GameOverRMM, RemoteCallTarget::AllBufferedViaServer, network().time());
}

void RoomMultiplayerMenu::PlayerDied() {
  if (!network().isMasterClient() || gameOver) return;
  // The match goes on while findAll still finds a player's body, so the one that died must be gone
  // from the scene before this runs. Only the master decides, which keeps the clients from each
  // sending the call.
  if (findAll<PlayerNetworkController>().empty())
    view().call(calls::GameOverRMM, RemoteCallTarget::AllBuffered, network().time());
}

void RoomMultiplayerMenu::GameOverRMM(double time) {
  const double age = ageOf(time);
  // Finiteness needs its own test, because a NaN age compares false with the limit and would pass
  // as fresh.
  if (gameOver || !std::isfinite(time) || age > kStaleResult) return;
  hideBoards();
  if (Ref<AudioSource> music = get<AudioSource>()) music->stop();
  Ref<IngameInterface> screens = IngameInterface::instance;
  Ref<InGameWinScreen> panel = screens ? screens->WinScreen : nullptr;
  // Outside WaveZombies a player who still has a body does not get the result screen and sound
  // here.
  if (!Player || gameMode == modes::WaveZombies) {
    if (screens) screens->SetScreen(IngameInterface::Result);
    if (panel) {
      panel->ConfigureFFAWinScreen();
      panel->Show();
    }
    playAtOrigin(waveMultiplayerLoseSound);
  }
  gameOver = true;
  RoomSpectator::endBoth();
  isPaused = false;
  // A resultSequence still in its first second finds this set and stops, so Restart is not started
  // a second time.
  roundEnded = true;
  // What is left of the five seconds: sent at 100 and handled at 101.5, the age is 1.5 and the
  // wait 3.5, so the restart comes at 105 on the network's clock. A slower client that handles it
  // at 103 waits 2 and meets the same moment.
  const float wait = static_cast<float>(kStaleResult - age);
  // The panel runs the sequence when there is one, but Restart works on the director's state
  // either way.
  panel ? panel->start(Restart(wait)) : start(Restart(wait));
  ShowGameOverUIWave(false);
}

void RoomMultiplayerMenu::ShowGameOverUIWave(bool won) {
  Ref<IngameInterface> screens = IngameInterface::instance;
  if (Ref<InGameWinScreen> panel = screens ? screens->WinScreen : nullptr) {
    won ? panel->ConfigureTeamOneVictoryAndCurrentPlayerOnTeamOne()
        : panel->ConfigureTeamOneVictoryAndCurrentPlayerOnTeamTwo();
    panel->NameWinner(won ? "The survivors" : "The horde");
  }
  // Stands outside the panel's block, so the game is counted even on a map without a win screen.
  countGame(won);
}

TimedSequence RoomMultiplayerMenu::resultSequence() {
  co_await seconds(1);
  gameOver = true;
  currentRoundTime = 0;
  // During the wait a remote call may already have shown a result and started Restart; this one
  // then gives way.
  if (roundEnded) co_return;
  Ref<IngameInterface> screens = IngameInterface::instance;
  // A cleared campaign map shows its own win screen over the frozen match.
  if (screens && gameMode != modes::ClearArea) screens->SetScreen(IngameInterface::Result);
  hideBoards();
  const std::string& own = localTeam();
  Ref<InGameWinScreen> panel = screens ? screens->WinScreen : nullptr;
  if (gameMode == modes::ClearArea) {
    showCampaignWin();
  } else if (gameMode == modes::WaveZombies) {
    if (panel) {
      panel->Show();
      panel->ConfigureFFAWinScreen();
    }
    playAtOrigin(waveMultiplayerWinSound);
    countGame(true);
  } else if (gameMode == modes::YouVsZombie || gameMode == modes::YouVsSoldier) {
    // The players together beat the enemies: everybody has won.
    if (panel) {
      panel->ConfigureTeamOneVictoryAndCurrentPlayerOnTeamOne();
      panel->NameWinner(team_1.teamName);
    }
    playAtOrigin(waveMultiplayerWinSound);
    countGame(true);
  } else if (gameMode == modes::TDM) {
    // showLeader leaves this field alone in TDM, which is not a single-list mode, so the best
    // player's name is written here.
    if (screens && screens->BestPlayerScore) screens->BestPlayerScore->setPlainText(leadingPlayer);
    // Comparing two truths covers both teams: at 10 to 12 a player of team two has false == false
    // and wins. At 12 to 12 the first test fails, so nobody wins and no winner is named.
    const bool won = team1Score != team2Score && isTeamOne(own) == (team1Score > team2Score);
    if (panel)
      panel->NameWinner(team1Score == team2Score ? "" : team1Score > team2Score ? team_1.teamName : team_2.teamName);
    if (screens) playAtOrigin(won || team1Score == team2Score ? screens->WinSound : screens->LoseSound);
    countGame(won);
  } else if (gameMode == modes::DM) {
    if (panel) {
      panel->ConfigureFFAWinScreen();
      panel->NameWinner(leadingPlayer);
    }
    // Won by nickname: leadingPlayer is the name that findLeader put first in its last ranking.
    const bool won = network().localPlayer().nickName() == leadingPlayer;
    if (screens) playAtOrigin(won ? screens->WinSound : screens->LoseSound);
    countGame(won);
  }
  isPaused = false;
  roundEnded = true;
  // This path has no sending time to measure from, so it waits the full five seconds.
  start(Restart(5));
}

// Prefers the campaign's own screen and falls back to the room's panel, which needs its vote
// hidden and its caption rewritten. With nextMap "Harbor" the caption reads "On to Harbor in a
// moment"; an empty nextMap means that the campaign is won.
void RoomMultiplayerMenu::showCampaignWin() {
  Ref<IngameInterface> screens = IngameInterface::instance;
  if (Ref<SingleplayerWinScreen> win = SingleplayerWinScreen::Instance) {
    win->object().setActive(true);
    if (nextMap.empty() && win->explination)
      win->explination->setText("Congratulations you have completed the campaign!");
  } else if (Ref<InGameWinScreen> panel = screens ? screens->WinScreen : nullptr) {
    // A map without the campaign's screen shows the room's, over the frozen match.
    if (screens) screens->SetScreen(IngameInterface::Result);
    panel->Show();
    panel->Won();
    panel->NameWinner("The squad");
    // The campaign goes on to its next map whatever a vote says.
    if (const Ref<SceneObject> vote = panel->object().find("**/Vote")) vote->setActive(false);
    if (const Ref<SceneObject> next = panel->object().find("**/Next"))
      if (const Ref<Text> caption = next->get<Text>())
        caption->setPlainText(nextMap.empty() ? "The campaign is won" : "On to " + nextMap + " in a moment");
  }
  playAtOrigin(waveMultiplayerWinSound);
  countGame(true);
}

// The sender names itself as the winner by its user id, so this must be called on the winner's own
// client.
void RoomMultiplayerMenu::GameOverGunGame() {
  view().call(calls::GameOverGunGameRPC, RemoteCallTarget::AllBufferedViaServer, network().time(),
              network().localPlayer().userId());
}

void RoomMultiplayerMenu::GameOverFindObject() {
  if (gameOver) return;
  view().call(calls::GameOverFindObjectRPC, RemoteCallTarget::AllBufferedViaServer, network().time(),
              network().localPlayer().userId(), network().localPlayer().nickName());
}

void RoomMultiplayerMenu::GameOverGunGameRPC(double time, std::string winnerUID) {
  showFreeForAllResult(time, winnerUID);
}

// The nickname has no parameter name because the winner is found by id; it stays in the signature
// to match the three values that GameOverFindObject sends.
void RoomMultiplayerMenu::GameOverFindObjectRPC(double time, std::string winnerUID, std::string) {
  // The menu has to close before showFreeForAllResult sets gameOver, as this test would fail
  // afterwards.
  if (Ref<IngameInterface> screens = IngameInterface::instance; screens && screens->Menu && !gameOver) {
    screens->Menu->setActive(false);
  }
  showFreeForAllResult(time, winnerUID);
}

void RoomMultiplayerMenu::showFreeForAllResult(double time, const std::string& winnerUID) {
  const double age = ageOf(time);
  if (gameOver || age > kStaleResult) return;
  gameOver = true;
  Ref<IngameInterface> screens = IngameInterface::instance;
  if (screens) screens->SetScreen(IngameInterface::Result);
  hideBoards();
  // The user id decides and not the nickname, so two players with the same name are not confused.
  const bool won = winnerUID == network().localPlayer().userId();
  playAtOrigin(won ? waveMultiplayerWinSound : waveMultiplayerLoseSound);
  countGame(won);
  // The winner is the one that the message names, whoever leads by kills.
  Ref<InGameWinScreen> panel = screens ? screens->WinScreen : nullptr;
  if (!panel) {
    start(Restart(static_cast<float>(kStaleResult - age)));
    return;
  }
  won ? panel->Won() : panel->Lost();
  for (const NetworkPlayer& player : network().players()) {
    // A winner who has already left the room is not in the list, and then no name is set.
    if (player.userId() == winnerUID) panel->NameWinner(player.nickName());
  }
  panel->Show();
  isPaused = false;
  roundEnded = true;
  panel->start(Restart(static_cast<float>(kStaleResult - age)));
}

void RoomMultiplayerMenu::End(double time) {
  const double age = ageOf(time);
  if (age > kStaleResult) return;
  Ref<IngameInterface> screens = IngameInterface::instance;
  if (screens) screens->SetScreen(IngameInterface::Result);
  // Team one wins if at least one player is still on it when the message arrives; otherwise team
  // two does. Each client works this out from the players' team properties, as the message brings
  // only its time.
  bool anyHuman = false;
  for (const NetworkPlayer& player : network().players()) {
    anyHuman = anyHuman || isTeamOne(player.properties().getString(key::TeamName));
  }
  showTeamResult(anyHuman);
  gameOver = true;
  isPaused = false;
  roundEnded = true;
  x = y = false;
  Ref<InGameWinScreen> panel = screens ? screens->WinScreen : nullptr;
  if (panel) {
    panel->start(Restart(static_cast<float>(kStaleResult - age)));
  } else {
    start(Restart(static_cast<float>(kStaleResult - age)));
  }
}

void RoomMultiplayerMenu::showTeamResult(bool teamOneWon) {
  Feedback::ClosePopup();
  // Whoever is not on team one shares team two's outcome: with teamOneWon false, such a player has
  // false == false and wins.
  const bool won = isTeamOne(localTeam()) == teamOneWon;
  Ref<IngameInterface> screens = IngameInterface::instance;
  if (screens && screens->WinScreen) {
    screens->WinScreen->Show();
    won ? screens->WinScreen->Won() : screens->WinScreen->Lost();
    // The hunt's sides go by what they do there.
    const bool hunt = gameMode == modes::PropHunt;
    screens->WinScreen->NameWinner(teamOneWon ? (hunt ? "The seekers" : team_1.teamName)
                                              : (hunt ? "The props" : team_2.teamName));
  }
  if (screens) playAtOrigin(won ? screens->WinSound : screens->LoseSound);
  countGame(won);
}

}  // namespace kelvard
