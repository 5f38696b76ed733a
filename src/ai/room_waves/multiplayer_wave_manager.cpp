/*
 * Runs the wave mode from two sides: the master's physics step spawns enemies and decides when a
 * wave is over, and remote calls write the outcome into the same fields on each client. Awake2
 * sends the start time; after that onPhysicsStep tells break from wave by the network clock and
 * lastTimeWaveEnded, and firedOnce lets startWave run once per wave. With nothing left to spawn
 * and nobody alive, waveCleared sends the next wave number and break time, or GameOver. The master
 * removes cleared waves from zombieWaves while the others keep theirs whole, so indexes and totals
 * are worked out differently for the two.
 */
#include "ai/room_waves/multiplayer_wave_manager.h"

#include <cmath>

#include "ai/offline/ai_spawner.h"
#include "ai/offline/single_player_game_manager.h"
#include "ai/room/multiplayer_ai.h"
#include "ai/room/room_enemies.h"
#include "ai/room/room_enemy_calls.h"
#include "ai/room_waves/call_names.h"
#include "ai/room_waves/spectators.h"
#include "core/game_data/game_resources.h"
#include "match/connect/connect_menu.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "match/scoreboard/boards.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/type.h"

namespace kelvard {
namespace {

using enum RemoteCallTarget;

constexpr float kWavePopupSeconds = 2;  // real seconds
constexpr double kStaleResult = 5;      // a result older than this is a joiner's replay
constexpr int kWaveCountLimit = 10000;  // a wave number beyond it comes from a faulty peer

// Unlike setLine this also switches the object on, because startWave and HideWavePopupMessage
// switch these lines off between uses.
void showLine(const Ref<Text>& text, const std::string& line) {
  if (!text) return;
  text->object().setActive(true);
  text->setText(line);
}

void setLine(const Ref<Text>& text, const std::string& line) {
  if (text) text->setText(line);
}

double now() { return network().time(); }

}  // namespace

void MultiplayerWaveManager::describe(Type<MultiplayerWaveManager>& type) {
  type.field("spawnPoints", &MultiplayerWaveManager::spawnPoints)
      .field("MoneyText", &MultiplayerWaveManager::MoneyText)
      .field("BackroundMoneyText", &MultiplayerWaveManager::BackroundMoneyText)
      .field("timeBetweenWaves", &MultiplayerWaveManager::timeBetweenWaves)
      .field("timeBetweenWavesCountdownText", &MultiplayerWaveManager::timeBetweenWavesCountdownText)
      .field("waveMessagePopupText", &MultiplayerWaveManager::waveMessagePopupText)
      .field("waveHud", &MultiplayerWaveManager::waveHud)
      .field("maxAi", &MultiplayerWaveManager::maxAi)
      .field("zombieWaves", &MultiplayerWaveManager::zombieWaves)
      .field("startWaveSound", &MultiplayerWaveManager::startWaveSound)
      .field("currentWaveText", &MultiplayerWaveManager::currentWaveText)
      .field("aiRemainingText", &MultiplayerWaveManager::aiRemainingText)
      .field("survivorsAliveText", &MultiplayerWaveManager::survivorsAliveText)
      .field("spectatorsText", &MultiplayerWaveManager::spectatorsText)
      .field("maxAILimit", &MultiplayerWaveManager::maxAILimit)
      .field("popup", &MultiplayerWaveManager::popup)
      .field("popupSeconds", &MultiplayerWaveManager::popupSeconds);
  type.state("aiSpawned", &MultiplayerWaveManager::aiSpawned)
      .state("currentWave", &MultiplayerWaveManager::currentWave)
      .state("lastTimeWaveEnded", &MultiplayerWaveManager::lastTimeWaveEnded)
      .state("aiRemaining", &MultiplayerWaveManager::aiRemaining)
      .state("firedOnce", &MultiplayerWaveManager::firedOnce);
  type.method("HideWavePopupMessage", &MultiplayerWaveManager::HideWavePopupMessage);
  // Only the master runs the waves.
  type.remoteCall(calls::WaveInit, &MultiplayerWaveManager::init, Caller::Master)
      .remoteCall(calls::Respawn, &MultiplayerWaveManager::Respawn, Caller::Master)
      .remoteCall(calls::SetCurrentWave, &MultiplayerWaveManager::SetCurrentWave, Caller::Master)
      .remoteCall(calls::WaveStarted, &MultiplayerWaveManager::WaveStarted, Caller::Master)
      .remoteCall(calls::SetAiRemaining, &MultiplayerWaveManager::SetAiRemaining, Caller::Master)
      .remoteCall(calls::AiSpawned, &MultiplayerWaveManager::AiSpawned, Caller::Master)
      .remoteCall(calls::WaveGameOver, &MultiplayerWaveManager::GameOver, Caller::Master);
}

// With a limit of 25 and 4 per player, 3 players allow 12 enemies; 7 players would give 28 and are
// held at 25.
int MultiplayerWaveManager::enemyCap(int limit, int perPlayer, int players) {
  return std::min(limit, perPlayer * players);
}

// The first property above zero decides: a MaxAiPerPlayer of 0 with a Zombies of 6 gives 6.
int MultiplayerWaveManager::wavePerPlayer(const RoomProperties& room) {
  for (const std::string_view name : {key::MaxAiPerPlayer, key::Zombies}) {
    if (const int perPlayer = room.getInt(name); perPlayer > 0) return perPlayer;
  }
  return kDefaultPerPlayer;
}

void MultiplayerWaveManager::onWake() {
  if (!network().inRoom()) {
    setEnabled(false);
    return;
  }
  instance = this;
  // Replaces any points a wave already had; spawnOne reads the wave's own list, not the manager's.
  for (Wave& wave : zombieWaves) wave.spawnPoints = spawnPoints;
  start(Awake2());
}

// Waits until the network clock rounds to something other than 0, because onPhysicsStep reads a
// lastTimeWaveEnded of 0 as "no start time yet"; a WaveInit sent with 0 would leave the waves
// standing still.
TimedSequence MultiplayerWaveManager::Awake2() {
  while (nearestSecond(now()) == 0) co_await seconds(1);
  if (network().roomProperties().getString(key::GameMode) != modes::WaveZombies) {
    setEnabled(false);  // the list of living enemies stays in use
    co_return;
  }
  if (Ref<GameResources> data = GameResources::instance) data->setCursorLocked(false);
  if (network().isMasterClient()) view().call(calls::WaveInit, AllBuffered, nearestSecond(now()));
  for (const Ref<SceneObject>& shown : {MoneyText, BackroundMoneyText, waveHud}) {
    if (shown) shown->setActive(true);
  }
  // Opens onPhysicsStep and onMasterClientSwitched, which both return at once before this; a room
  // in another mode has left above.
  running_ = true;
}

// Runs on every client in the mode. The phase is recomputed each step from the clock, so a client
// that joins or stalls lands in the right one without counting steps itself.
void MultiplayerWaveManager::onPhysicsStep() {
  // Until the master's start time arrives, a joiner knows nothing of the waves.
  if (!running_ || lastTimeWaveEnded == 0) return;
  showCounts();
  const bool master = network().isMasterClient();
  // Whole seconds since the break began: with a break of 10 that began at 100, a clock of 103.4
  // gives 3 and the countdown shows 7.
  const double t = nearestSecond(now() - lastTimeWaveEnded);
  if (t < timeBetweenWaves) {
    showLine(timeBetweenWavesCountdownText, waveCountdownText(static_cast<int>(timeBetweenWaves - t)));
    // The master stops here during a break, so nothing spawns until it is over. The others fall
    // through to refresh their counters below.
    if (master) {
      // The master's list has lost its cleared waves, so the total is rebuilt: on wave 3 of 5 it
      // holds 3 entries, and 3 + 3 - 1 gives 5. The others can use the size of their full list.
      setLine(currentWaveText, waveCounterText(currentWave, currentWave + static_cast<int>(zombieWaves.size()) - 1));
      return;
    }
  } else if (!firedOnce) {
    // Played and told once a wave, even when a slow frame skips the wave's first second; a joiner who comes in
    // later only takes the wave as it stands.
    startWave(master, t <= timeBetweenWaves + 1);
  }
  if (!master) {
    setLine(aiRemainingText, kelvard::aiRemainingText(aiRemaining));
    setLine(currentWaveText, waveCounterText(currentWave, static_cast<int>(zombieWaves.size())));
    return;
  }
  masterStep();
}

void MultiplayerWaveManager::showCounts() {
  // Without a registry, as when the match is over and none can be made, the survivors count as 0.
  Ref<WaveHumanSpectatorManager> humans = WaveHumanSpectatorManager::instance();
  const int survivors = humans ? static_cast<int>(humans->players.size()) : 0;
  setLine(survivorsAliveText, fmt::format("Survivors alive: {}", survivors));
  // Whoever has no living body watches: the fallen, and those who have not joined yet.
  const int watching = std::max(0, static_cast<int>(network().players().size()) - survivors);
  // The registry and the room's player list change independently, so the difference is held at 0
  // or above.
  setLine(spectatorsText, fmt::format("Spectators alive: {}", watching));
}

// Wave 3 is entry 2 on an ordinary client but entry 0 on the master. Null when the list has no
// such entry, which callers must check.
const Wave* MultiplayerWaveManager::startingWave(bool master) const {
  const size_t index = master ? 0 : static_cast<size_t>(currentWave - 1);
  return index < zombieWaves.size() ? &zombieWaves[index] : nullptr;
}

void MultiplayerWaveManager::startWave(bool master, bool announce) {
  // Set before anything else so that the next physics step does not start the wave again; init and
  // SetCurrentWave clear it.
  firedOnce = true;
  // Only the first wave brings the players in from here; for later ones waveCleared has already
  // sent Respawn when the break began.
  if (master && currentWave == 1) view().call(calls::Respawn, All);
  if (timeBetweenWavesCountdownText) timeBetweenWavesCountdownText->object().setActive(false);
  const int last =
      master ? currentWave + static_cast<int>(zombieWaves.size()) - 1 : static_cast<int>(zombieWaves.size());
  setLine(currentWaveText, waveCounterText(currentWave, last));
  if (master) view().call(calls::WaveStarted, AllBufferedViaServer, currentWave);
  if (!announce) return;
  // Without a matching entry there is no message, but the horn still sounds.
  if (const Wave* wave = startingWave(master)) {
    showLine(waveMessagePopupText, wave->msg);
    start(SinglePlayerGameManager::WaitForSecondsRealtime(kWavePopupSeconds, [this] { HideWavePopupMessage(); }));
  }
  playHorn();
}

void MultiplayerWaveManager::playHorn() {
  // Heard alike wherever the player is, over the wave's music.
  if (Ref<AudioSource> music = get<AudioSource>()) music->playOneShot(startWaveSound);
}

void MultiplayerWaveManager::HideWavePopupMessage() {
  if (waveMessagePopupText) waveMessagePopupText->object().setActive(false);
}

// One step of the master's wave: refresh the cap, report the count left, then either spawn one
// enemy or test whether the wave is cleared.
void MultiplayerWaveManager::masterStep() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  // A positive number in the connect menu goes before the room's own properties.
  const int perPlayer = settings && settings->maxAi > 0 ? settings->maxAi : wavePerPlayer(network().roomProperties());
  maxAi = enemyCap(maxAILimit, perPlayer, static_cast<int>(network().players().size()));
  const std::vector<Ref<SceneObject>>& alive = aliveRoomEnemies();
  // At the cap the step ends before the count and the cleared test; both resume once a death
  // brings the list below it.
  if (static_cast<int>(alive.size()) >= maxAi || zombieWaves.empty()) return;
  Wave& head = zombieWaves.front();
  const int left = head.enemiesToCome() + static_cast<int>(alive.size());
  // Sent only on a change, since this runs every physics step and each buffered call is also kept
  // for joiners.
  if (left != aiRemaining) {
    setLine(aiRemainingText, kelvard::aiRemainingText(left));
    view().call(calls::SetAiRemaining, AllBuffered, left);
  }
  // spawnOne erases a kind when its number is used up, so an empty list means nothing is left to
  // spawn. The wave still lasts until the last living enemy is gone.
  if (head.Ai.empty()) {
    if (alive.empty()) waveCleared();
    return;
  }
  spawnOne(head);
}

// A wave without spawn points returns before counting down, so its kinds stay in the list.
void MultiplayerWaveManager::spawnOne(Wave& head) {
  if (head.spawnPoints.empty()) return;
  const Ref<SceneObject>& point =
      head.spawnPoints.at(waveSpawnPointIndex(static_cast<int>(head.spawnPoints.size()), dice()));
  const int kindIndex = freshKindIndex(static_cast<int>(head.Ai.size()));
  WaveAi& kind = head.Ai.at(kindIndex);
  // A kind without a template, or a point that is gone, still counts down, so that the wave can end.
  if (kind.prefab && point) {
    // spawnRoomEnemy itself enters the enemy in the live list that masterStep counts. The view id
    // sent below lets each client find its own copy for the spectators.
    if (const Ref<SceneObject> enemy = spawnRoomEnemy(kind.prefab.path(), point->position())) {
      aiSpawned += 1;
      if (Ref<NetworkView> enemyView = enemy->get<NetworkView>()) {
        view().call(calls::AiSpawned, AllBuffered, enemyView->viewId);
      }
    }
  }
  kind.numberToSpawn -= 1;
  // Must come last: the erase ends the life of the reference `kind`.
  if (kind.numberToSpawn <= 0) head.Ai.erase(head.Ai.begin() + kindIndex);
}

// Erases the front wave, so the caller's reference to it is dead afterwards; masterStep returns
// straight after this call.
void MultiplayerWaveManager::waveCleared() {
  zombieWaves.erase(zombieWaves.begin());
  if (zombieWaves.empty()) {
    view().call(calls::WaveGameOver, AllBuffered, now());
    return;
  }
  // The number and the break's start travel in one call, so no client can pair a new wave with the
  // old time.
  view().call(calls::SetCurrentWave, AllBuffered, currentWave + 1, nearestSecond(now()));
  view().call(calls::Respawn, AllViaServer);
  playHorn();
}

// Every client in the mode shows the popup, but only the new master goes on to rebuild the state.
void MultiplayerWaveManager::onMasterClientSwitched(const NetworkPlayer&) {
  if (!running_) return;
  if (popup) {
    popup->setActive(true);
    start(hidePopupLater());
  }
  if (!network().isMasterClient()) return;
  // The enemies that the old master ran go with it, and the current wave begins again in full.
  for (const Ref<MultiplayerAi>& enemy : findAll<MultiplayerAi>()) network().destroy(Ref<SceneObject>(enemy->object()));
  aliveRoomEnemies().clear();
  // This client never spawned from its list, so its current wave is whole again: it runs it afresh after a break.
  const size_t done = std::min(zombieWaves.size(), static_cast<size_t>(std::max(currentWave - 1, 0)));
  // On wave 3 this drops two entries, so the list begins with wave 3 as masterStep expects. The
  // minimum keeps the range inside the list when the number exceeds its length.
  zombieWaves.erase(zombieWaves.begin(), zombieWaves.begin() + static_cast<std::ptrdiff_t>(done));
  // The number stays the same but the time is new: SetCurrentWave clears firedOnce, so everybody
  // goes through the break and the wave's start again.
  view().call(calls::SetCurrentWave, AllBuffered, currentWave, nearestSecond(now()));
}

TimedSequence MultiplayerWaveManager::hidePopupLater() {
  co_await seconds(popupSeconds);
  if (popup) popup->setActive(false);
}

// What the master tells everybody.

void MultiplayerWaveManager::init(double t) {
  // A NaN would fail the break test in onPhysicsStep and start the wave at once; an infinite time
  // would hold the break for ever.
  if (!std::isfinite(t)) return;
  currentWave = 1;
  lastTimeWaveEnded = t;
  firedOnce = false;
}

// Does nothing for a client that still has a player or whose match is over, so repeating the call
// spawns no second body.
void MultiplayerWaveManager::Respawn() {
  Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  if (!director || director->Player || director->gameOver) return;
  director->SpawnPlayer(director->team_1.teamName);
  director->object().send("PlayerJoinedTeam", director->team_1.teamName);
}

// A number outside 1 to the limit or a non-finite time leaves the current wave untouched. An
// accepted call begins a break even when the number is unchanged, which the change of master
// relies on.
void MultiplayerWaveManager::SetCurrentWave(int wave, double t) {
  if (wave < 1 || wave > kWaveCountLimit || !std::isfinite(t)) return;
  currentWave = wave;
  lastTimeWaveEnded = t;
  firedOnce = false;
  if (Ref<AudioSource> music = get<AudioSource>()) music->stop();
}

// The number sent is ignored; the wave comes from this client's own list and currentWave.
void MultiplayerWaveManager::WaveStarted(int) {
  const Wave* wave = startingWave(network().isMasterClient());
  Ref<AudioSource> music = get<AudioSource>();
  if (wave && music && wave->sound) music->play(wave->sound);
}

void MultiplayerWaveManager::SetAiRemaining(int n) {
  if (n >= 0) aiRemaining = n;
}

void MultiplayerWaveManager::AiSpawned(int viewId) {
  if (Ref<WaveZombieSpectatorManager> enemies = WaveZombieSpectatorManager::instance()) enemies->ZombieSpawned(viewId);
}

// Ends the match as won. The call is buffered, so its age decides whether this is news or a replay
// to a joiner.
void MultiplayerWaveManager::GameOver(double t) {
  Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  const double age = now() - t;
  // The finite test is needed beside the age test, because a NaN age compares false and would pass
  // as fresh.
  if (!director || director->gameOver || !std::isfinite(t) || age > kStaleResult) return;
  if (Ref<IngameInterface> screens = IngameInterface::instance; screens && screens->WinScreen) {
    screens->SetScreen(IngameInterface::Result);
    screens->WinScreen->Show();
  }
  if (Ref<AudioSource> music = get<AudioSource>()) music->stop();
  // Set before endBoth, so that a later instance() finds no running match and makes no new
  // spectator manager.
  director->gameOver = true;
  RoomSpectator::endBoth();
  if (Ref<AudioSource> music = get<AudioSource>()) music->playOneShot(director->waveMultiplayerWinSound);
  // The transit time is taken off so that clients restart together: a result 1.5 seconds old
  // leaves 3.5 of the 5.
  director->start(director->Restart(static_cast<float>(kStaleResult - age)));
  director->ShowGameOverUIWave(true);
  running_ = false;
  setEnabled(false);
}

void MultiplayerObjectMover::describe(Type<MultiplayerObjectMover>& type) {
  type.field("spawns", &MultiplayerObjectMover::spawns).field("obj", &MultiplayerObjectMover::obj);
}

// Only the master picks the spot, so the clients do not each roll a different one. A chosen spot
// that is gone leaves the object where it was.
void MultiplayerObjectMover::onWake() {
  if (!network().isMasterClient() || !obj || spawns.empty()) return;
  if (network().roomProperties().getString(key::GameMode) != modes::WaveZombies) return;
  const Ref<SceneObject>& spot = spawns.at(waveSpawnPointIndex(static_cast<int>(spawns.size()), dice()));
  if (spot) obj->setPosition(spot->position());
}

}  // namespace kelvard
