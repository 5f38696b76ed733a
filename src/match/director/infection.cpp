/*
 * Drives the round in Zombies and PropHunt. clockStep turns network time into the time left and
 * asks infectionClockRuns whether the round goes on, which also makes the master pick a zombie or
 * seeker. The chosen player's own client changes its team in Zombify. Flags such as
 * zombifyNextSpawner and isNoHumans are sent to the other clients, so the spawning and countdown
 * code agree on them. The round ends through timeUp or _EndPropHunt, and both set roundEnded and
 * start Restart.
 */
#include <cmath>

#include "core/account/authentication.h"
#include "core/services/audio.h"
#include "core/services/sequences.h"
#include "match/director/call_names.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "match/scoreboard/boards.h"

// "Zombies" and "PropHunt": the warm-up, the master's choice of patient zero or of the seeker, the conversion of the
// chosen player, the zombies' wait for a human, and when the clock of these two modes stops.

namespace kelvard {
namespace {

/// Seconds after the warm-up before the master picks again a side that has emptied.
constexpr float kRepickDelay = 5;

bool infectionOrHunt(std::string_view mode) { return mode == modes::Zombies || mode == modes::PropHunt; }

// Inactive children are included because the text is often set while its holder is still hidden.
Ref<Text> firstText(const Ref<SceneObject>& holder) {
  return holder ? holder->inChildren<Text>(Inactive::Include) : Ref<Text>();
}

}  // namespace

void RoomMultiplayerMenu::clockStep() {
  // A zero means the network time or the round's start is not known yet, and the elapsed time
  // would be meaningless.
  if (delayAction || network().time() == 0 || referenceTime == 0) return;
  if (!infectionOrHunt(gameMode)) return;
  const float elapsed = static_cast<float>(network().time()) - referenceTime;
  const float warmup = soldierZmBegin * 60;
  // Counts down the warm-up first and then the round. With a warm-up of 1 minute and a round of 5,
  // 40 seconds in gives 20 left, and 90 seconds in gives 60 - 90 + 300 = 270.
  float left = warmup - elapsed;
  if (elapsed > warmup) {
    warmupJustEnded = true;
    if (objectInteractionText) objectInteractionText->setActive(false);
    left += static_cast<float>(roundDuration) * 60;
  } else if (gameMode == modes::PropHunt && niceTime.starts_with("Match") && objectInteractionText) {
    objectInteractionText->setActive(true);
    if (Ref<Text> text = firstText(objectInteractionText)) text->setText("Props Hiding " + niceTime);
  }
  // More than a question: the call may pick a player, send calls and start the zombies' countdown,
  // so it belongs here once a step.
  if (infectionClockRuns(left, elapsed, warmup)) {
    // The round may outlast its time while it waits for players, so a negative remainder is shown
    // as zero.
    currentRoundTime = std::max(left, 0.0f);
    return;
  }
  if (elapsed <= warmup) return;
  currentRoundTime = 0;
  // roundEnded keeps the end from being run again at later steps.
  if (!roundEnded) timeUp();
}

// Returns whether the round goes on. The branches are tried in order: both sides present in
// Zombies, the first choice after the warm-up, the warm-up itself, then a side that has emptied.
bool RoomMultiplayerMenu::infectionClockRuns(float left, float elapsed, float warmup) {
  bool humans = false, zombies = false;
  for (const NetworkPlayer& player : network().players()) {
    const std::string& team = player.properties().getString(key::TeamName);
    humans = humans || team == team::Humans;
    zombies = zombies || team == team::Zombies;
  }
  // With a zombie present, a later loss of the whole side may be answered by a new pick.
  if (zombies) y = false;
  const bool infection = gameMode == modes::Zombies;
  const bool master = network().isMasterClient();
  const int players = static_cast<int>(network().players().size());
  const float sinceWarmup = elapsed - warmup;
  bool runs = true;
  if (infection && humans && zombies) {
    runs = left > 0;
  } else if (!chooseNewZombieOnce && elapsed > warmup) {
    // Only the master chooses, and not if Zombies already has one. A lone player is not converted;
    // the flag instead leaves the role to a later spawn.
    if (master && !(infection && zombies)) {
      if (players >= 2) {
        zombifyRandomPlayer();
      } else {
        view().call(calls::ZombifyNext, RemoteCallTarget::AllBuffered, true);
      }
      SetChooseZombie(true);
    }
  } else if (elapsed <= warmup) {
    runs = true;
  } else if (infection) {
    // Picks again once the zombies are all gone. The delay gives a chosen player time to change
    // sides: after a warm-up of 60 seconds this waits until 65 have passed.
    if (master && team2Count == 0 && team1Count == players && !zombifyNextSpawner && sinceWarmup > kRepickDelay &&
        players > 1 && !y) {
      y = true;
      zombifyRandomPlayer();
    }
    if (isNoHumans) {
      // The humans' absence replaces the normal clock: if they were gone at 200 seconds and
      // zombieLastTime is 1, the round runs to 260.
      runs = elapsed <= doomsday + zombieLastTime * 60;
    } else if (zombies && !humans) {
      view().call(calls::ShowPopup, RemoteCallTarget::All);
      UpdateDoomsday(true, elapsed);
    }
  } else {
    // In PropHunt the seeker is on team one, so that side being empty calls for a new pick. `x`
    // allows one pick until the side is filled again.
    const bool noSeeker = master && team1Count == 0 && team2Count == players && !zombifyNextSpawner;
    if (noSeeker && sinceWarmup > kRepickDelay && players > 1) {
      if (!x) {
        x = true;
        zombifyRandomPlayer();
      }
    } else if (!noSeeker) {
      x = false;
    }
    runs = left > 0;
  }
  // Waiting for a joiner keeps the clock going, but not past the zombies' wait once no human is left: the last-human
  // notice has promised them the match by then.
  if (infection && zombifyNextSpawner && !isNoHumans) runs = left > 0;
  return runs;
}

// Converts by having the chosen player's own client run Zombify, since that method changes the
// local player's properties. The local player needs no network call.
void RoomMultiplayerMenu::zombifyRandomPlayer() {
  const std::vector<NetworkPlayer>& players = network().players();
  if (players.size() < 2) return;
  // The last player of the list is never drawn.
  const NetworkPlayer& chosen = players.at(dice().range(0, static_cast<int>(players.size()) - 1));
  if (chosen.isLocal()) {
    Zombify();
  } else {
    view().call(calls::Zombify, chosen);
  }
}

void RoomMultiplayerMenu::Zombify() {
  if (!infectionOrHunt(gameMode) || roundEnded) return;
  PlayerProperties& own = network().playerProperties();
  // The seeker joins team one, whereas a zombie joins team two below.
  if (gameMode == modes::PropHunt) {
    own.set(key::TeamName, team_1.teamName);
    JoinTeam(team_1.teamName);
    showSeekerNotice();
    return;
  }
  own.set(key::TeamName, team_2.teamName);
  // The body falls and its owner comes back as a zombie; without one, the player joins the zombies at once.
  if (!Player || !Player->send("SwapTeams")) ContinueAsZombie();
  object().send("PlayerBecamePatientZero", network().localPlayer().nickName());
}

void RoomMultiplayerMenu::ZombifyNext(bool value) { zombifyNextSpawner = value; }

void RoomMultiplayerMenu::SetChooseZombie(bool value) {
  view().call(calls::SetChooseZombie, RemoteCallTarget::AllBuffered, value);
}

void RoomMultiplayerMenu::_SetChooseZombie(bool value) { chooseNewZombieOnce = value; }

void RoomMultiplayerMenu::UpdateDoomsday(bool noHumans, std::optional<float> since) {
  // The optional time travels as a flag and a number; the 0 sent without a time is not read at the
  // other end.
  view().call(calls::UpdateDoomsday, RemoteCallTarget::AllBuffered, noHumans, since.has_value(), since.value_or(0));
}

void RoomMultiplayerMenu::_UpdateDoomsday(bool noHumans, bool hasSince, float since) {
  isNoHumans = noHumans;
  if (hasSince) {
    // A time that is not a number would fail the comparison in infectionClockRuns and end the
    // round at once, and an infinite one would never end it, so the old value is kept.
    if (std::isfinite(since)) doomsday = since;
    return;
  }
  // A call without a time withdraws the notice.
  if (!popup) return;
  popup->setActive(false);
  if (Ref<Text> text = firstText(popup)) text->setText("");
}

void RoomMultiplayerMenu::ShowPopup() {
  if (!popup || gameMode != modes::Zombies) return;
  popup->setActive(true);
  // The countdown starts now unless an earlier call has started it.
  const float elapsed = static_cast<float>(network().time()) - referenceTime;
  if (!isNoHumans) doomsday = elapsed;
  if (Ref<Text> text = firstText(popup)) text->setText(lastHumanText(elapsed));
}

std::string RoomMultiplayerMenu::lastHumanText(float elapsed) const {
  // Rounds up, so 00:00 appears only when the wait is over. With zombieLastTime 2, doomsday 200
  // and 230 elapsed, 90 seconds remain, shown as 01:30.
  const int left = std::max(0, static_cast<int>(std::ceil(zombieLastTime * 60 - (elapsed - doomsday))));
  return fmt::format("All humans have perished! If none return in {:02}:{:02} minutes the game will end.",
                     left / 60 % 60, left % 60);
}

void RoomMultiplayerMenu::showLastHumanCountdown() {
  if (!popup) return;
  if (gameOver) {
    popup->setActive(false);
    return;
  }
  if (!isNoHumans || roundEnded) return;
  if (Ref<Text> text = firstText(popup))
    text->setText(lastHumanText(static_cast<float>(network().time()) - referenceTime));
}

// The other modes have no warm-up here and count as past it.
bool RoomMultiplayerMenu::WarmupSwitch() const { return !infectionOrHunt(gameMode) || warmupJustEnded; }

std::string RoomMultiplayerMenu::SideOnResume() {
  // The flag means opposite sides in the two modes: team one, the seeker, in PropHunt, and team
  // two, the zombies, in Zombies. PropHunt also gives team one to whoever resumes after the
  // warm-up.
  const bool toOne = gameMode == modes::PropHunt ? zombifyNextSpawner || warmupJustEnded : !zombifyNextSpawner;
  // In Zombies this uses up the flag, so the next player to resume is not made a zombie as well.
  if (!toOne) view().call(calls::ZombifyNext, RemoteCallTarget::AllBuffered, false);
  return toOne ? team_1.teamName : team_2.teamName;
}

TimedSequence RoomMultiplayerMenu::propHuntFirstSpawn() {
  co_await nextFrame();
  // The round may have ended during the frame just waited.
  if (roundEnded || gameOver) co_return;
  if (zombifyNextSpawner) {
    SpawnPlayer(team_1.teamName);
    // Tested again because spawning may already have cleared the flag.
    if (zombifyNextSpawner) view().call(calls::ZombifyNext, RemoteCallTarget::AllBuffered, false);
    object().send("PlayerJoinedTeam", team_1.teamName);
    if (!Player) SwapTeams(team_1.teamName);
    showSeekerNotice();
  } else {
    JoinTeam(team_2.teamName);
  }
}

void RoomMultiplayerMenu::showSeekerNotice() {
  if (!humanPopup) return;
  humanPopup->object().setActive(true);
  // Called by hand so that the timer starts anew even if the notice was already showing.
  if (Ref<WaitForSecondsEvent> timer = humanPopup->get<WaitForSecondsEvent>()) timer->onEnable();
}

void RoomMultiplayerMenu::timeUp() {
  Ref<IngameInterface> screens = IngameInterface::instance;
  if (screens) {
    screens->SetScreen(IngameInterface::Result);
    if (screens->Scores) screens->Scores->setActive(false);
    if (screens->ScoresDM) screens->ScoresDM->setActive(false);
  }
  const auto anyOn = [](const std::string& teamName) {
    return std::ranges::any_of(network().players(), [&](const NetworkPlayer& player) {
      return player.properties().getString(key::TeamName) == teamName;
    });
  };
  if (gameMode == modes::Zombies) {
    // Written before the master check, so the other clients show the leading player while they
    // wait.
    if (screens && screens->BestPlayerScore) screens->BestPlayerScore->setPlainText(leadingPlayer);
    // The master decides and tells the others; they wait for its "End".
    if (!network().isMasterClient()) return;
    view().call(calls::End, RemoteCallTarget::OthersBuffered, network().time());
    view().call(calls::ZombifyNext, RemoteCallTarget::AllBuffered, false);
    // The humans win if at least one is still on team one when time runs out.
    showTeamResult(anyOn(team_1.teamName));
  } else {
    // Every client decides on the same rule, so that all show the same winner.
    showTeamResult(!anyOn(team_2.teamName));
  }
  gameOver = true;
  isPaused = false;
  roundEnded = true;
  start(Restart(5));
}

void RoomMultiplayerMenu::EndPropHunt() {
  // Sends the moment of the end, from which each receiver works out how late the call reached it.
  view().call(calls::EndPropHunt, RemoteCallTarget::AllBufferedViaServer, network().time());
}

void RoomMultiplayerMenu::_EndPropHunt(double time) {
  const double age = network().time() - time;
  // A call older than the five-second result screen belongs to an end that is already over, and a
  // second call in the same round is ignored.
  if (gameOver || age > 5) return;
  gameOver = true;
  Ref<IngameInterface> screens = IngameInterface::instance;
  if (screens) screens->SetScreen(IngameInterface::Result);
  showTeamResult(true);
  isPaused = false;
  roundEnded = true;
  // Both are reset so that the next round can pick again.
  x = y = false;
  Ref<InGameWinScreen> panel = screens ? screens->WinScreen : nullptr;
  if (panel) {
    // The delay is shortened by the call's age, so clients restart together: a call 1.5 seconds
    // old leaves 3.5.
    panel->start(Restart(static_cast<float>(5 - age)));
  } else {
    start(Restart(static_cast<float>(5 - age)));
  }
}

}  // namespace kelvard
