/*
 * Takes the spawner through a list of waves that is used up from the front. setUpWaves settles
 * where the list begins, from a restart or a saved game, and switches the spawner to the wave
 * state. waveStep measures the time since `lastTimeWaveEnded` and, once the break is over, either
 * brings in an enemy through spawnFromWave or, with none to come or alive, calls clearedWave. That
 * drops the head and restarts the clock, or ends the match. The counter text is worked out from
 * `currentWave` and the list together, so both must change in step.
 */
#include "ai/offline/ai_spawner.h"
#include "ai/offline/enemy_types.h"
#include "ai/offline/single_player_game_manager.h"
#include "ai/saves/saving.h"
#include "core/services/audio.h"
#include "match/connect/connect_menu.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/audio/audio_source.h"

// The wave mode: breaks of `timeBetweenWaves` seconds, then the head wave's enemies one a physics step, until the
// last wave is cleared.

namespace kelvard {
namespace {

constexpr float kWavePopupSeconds = 2;

// The music plays through the audio source on the room director's object; without one the result
// is null, and callers skip the music.
Ref<AudioSource> waveMusic() {
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  return director ? director->get<AudioSource>() : Ref<AudioSource>();
}

void show(const Ref<Text>& text, const std::string& line) {
  if (!text) return;
  text->object().setActive(true);
  text->setPlainText(line);
}

}  // namespace

void AiSpawner::setUpWaves() {
  lastTimeWaveEnded = refTime;
  std::vector<Wave>& list = waves();
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  if (settings && settings->isRoomRestarting) {
    const auto stored = settings->lastSpMatchDetail.find(std::string(kCurrentWaveDetail));
    int wave = 1;
    if (stored != settings->lastSpMatchDetail.end()) {
      try {
        // stoi throws on text that is no number or is out of range; the match then starts from
        // wave 1.
        wave = std::stoi(stored->second);
      } catch (const std::exception&) {
        wave = 1;
      }
    }
    // At least 1, because `currentWave - 1` becomes an unsigned size below: a 0 would wrap to a
    // huge number and erase the whole list. Wave 3 of 5 erases two waves and leaves three.
    currentWave = std::max(wave, 1);
    list.erase(list.begin(), list.begin() + std::min<size_t>(currentWave - 1, list.size()));
  }
  // Comes after the restart step, so a saved game's wave number and waves replace what the restart
  // set.
  if (const Ref<Save> record = Save::Instance) restoreWaves(*record, list);
  // The last wave's number is the current one plus the waves left, less one, as the head is itself
  // the current wave: wave 3 with three left shows 3/5.
  if (currentWaveText)
    currentWaveText->setPlainText(waveCounterText(currentWave, currentWave + static_cast<int>(list.size()) - 1));
  if (waveUI) waveUI->setActive(true);
  if (aiRemainingText && !list.empty())
    aiRemainingText->setPlainText(kelvard::aiRemainingText(list.front().enemiesToCome()));
  _state = AiSpawnerStates::SpWave;
}

void AiSpawner::restoreWaves(const Save& record, std::vector<Wave>& list) {
  currentWave = std::max(record.saved.currentWave, 1);
  if (!record.waves) return;
  std::vector<Wave> restored;
  for (size_t i = 0; i < record.waves->xsw.size(); ++i) {
    Wave wave(record.waves->xsw[i].msg, record.waves->xsw[i].Ai);
    // The saved entry gives only the message and kinds here, so the points come from the scene's
    // wave at the same index, or from the common points when the saved list is longer.
    wave.spawnPoints = i < list.size() ? list[i].spawnPoints : waveSpawnPoints;
    restored.push_back(std::move(wave));
  }
  list = std::move(restored);
}

void AiSpawner::waveStep() {
  std::vector<Wave>& list = waves();
  // Rounding to whole seconds lets the equality test below hold for about a second instead of
  // needing an exact hit. In a break of 10, 6.7 seconds gone count as 7 and the text shows 3.
  const double t = nearestSecond(localSeconds() - lastTimeWaveEnded);
  if (t < timeBetweenWaves) {
    show(timeBetweenWavesCountdownText, waveCountdownText(static_cast<int>(timeBetweenWaves - t)));
    return;
  }
  if (t == timeBetweenWaves) {
    if (timeBetweenWavesCountdownText) timeBetweenWavesCountdownText->object().setActive(false);
    if (currentWaveText)
      currentWaveText->setPlainText(waveCounterText(currentWave, currentWave + static_cast<int>(list.size()) - 1));
    if (!list.empty()) {
      show(waveMessagePopupText, list.front().msg);
      start(SinglePlayerGameManager::WaitForSecondsRealtime(kWavePopupSeconds, [this] { HideWavePopupMessage(); }));
      if (const Ref<AudioSource> music = waveMusic()) music->play(list.front().sound);
    }
    // The steps of that whole second pass through here, so `firedOnce` limits the sound to the
    // first; the branch below rearms it for the next wave.
    if (!firedOnce && Audio::instance) {
      Audio::instance->PlaySound(startWaveSound, 1, object().position());
      firedOnce = true;
    }
  } else {
    firedOnce = false;
  }
  // A full field stops the spawning, and the remaining count also keeps its old text until there
  // is room again.
  if (static_cast<int>(aiAlive.size()) == maxAi || list.empty()) return;
  Wave& head = list.front();
  if (aiRemainingText)
    aiRemainingText->setPlainText(kelvard::aiRemainingText(head.enemiesToCome() + static_cast<int>(aiAlive.size())));
  // The call erases the wave that `head` refers to, so the step must end here.
  if (aiAlive.empty() && head.Ai.empty()) return clearedWave();
  if (!head.Ai.empty()) spawnFromWave(head);
}

void AiSpawner::clearedWave() {
  std::vector<Wave>& list = waves();
  list.erase(list.begin());
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  if (list.empty()) {
    // The sequence is started on the match driver, not on the spawner.
    if (driver) driver->start(driver->IeEndGame(true));
    return;
  }
  currentWave += 1;
  if (enemyType != enemy_types::Zombies) {
    lastTimeWaveEnded = localSeconds();
    return;
  }
  // Zombie waves count the break from a whole second, sound the signal at the clearing itself and
  // silence the wave's music.
  lastTimeWaveEnded = nearestSecond(localSeconds());
  if (Audio::instance) Audio::instance->PlaySound(startWaveSound, 1, object().position());
  if (const Ref<AudioSource> music = waveMusic()) music->stop();
}

void AiSpawner::spawnFromWave(Wave& head) {
  // Points are used up as enemies arrive, so an emptied list is filled again from the common ones.
  // With no points at all nothing spawns and the counts stay as they are.
  if (head.spawnPoints.empty())
    head.spawnPoints.insert(head.spawnPoints.end(), waveSpawnPoints.begin(), waveSpawnPoints.end());
  if (head.spawnPoints.empty()) return;
  const int points = static_cast<int>(head.spawnPoints.size());
  const int pointIndex = waveSpawnPointIndex(points, dice());
  const int kinds = static_cast<int>(head.Ai.size());
  int kindIndex = 0;
  if (enemyType == enemy_types::Zombies) {
    kindIndex = freshKindIndex(kinds);
  } else {
    // As with the points, the last of several kinds is left out, so its turn comes when the others
    // are used up; the zombies' draw above covers all kinds.
    kindIndex = dice().range(0, std::max(kinds - 1, 1));
  }
  WaveAi& kind = head.Ai.at(kindIndex);
  const Ref<SceneObject> point = head.spawnPoints.at(pointIndex);
  if (point && kind.prefab) {
    if (const Ref<SceneObject> enemy = instantiate(kind.prefab, point->position(), Quat{})) {
      aiAlive.push_back(enemy);
      kindOfEnemy[enemy.get()] = kind.prefab;
      aiSpawned += 1;
    }
  }
  // Counted down even when no enemy could be made, so a missing point or prefab can't keep the
  // wave from ending.
  kind.numberToSpawn -= 1;
  head.spawnPoints.erase(head.spawnPoints.begin() + pointIndex);
  // Must come last, since erasing the entry invalidates `kind`.
  if (kind.numberToSpawn <= 0) head.Ai.erase(head.Ai.begin() + kindIndex);
}

}  // namespace kelvard
