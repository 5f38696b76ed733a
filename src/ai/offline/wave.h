#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/math/random.h"
#include "platform/scene/objects.h"

namespace kelvard {

template <class T>
class Type;

/// One kind of enemy in a wave, and how many of it are still to come.
struct WaveAi {
  Template prefab;
  int numberToSpawn = 0;

  WaveAi() = default;
  WaveAi(Template enemy, int count) : prefab(std::move(enemy)), numberToSpawn(count) {}

  static void describe(Type<WaveAi>& type);
};

/// A wave of a wave mode: its message, the kinds still to come, where they come in and its music. The spawners use
/// it up in place.
struct Wave {
  std::string msg;
  std::vector<WaveAi> Ai;
  std::vector<Ref<SceneObject>> spawnPoints;
  Asset<AudioClip> sound;

  Wave() = default;
  /// From a saved game: each entry is a kind as JSON, {"prefab": template name, "numberToSpawn": n}. Entries of one
  /// template are merged; an unknown template or unreadable entry is left out.
  Wave(std::string message, const std::vector<std::string>& ai);

  static void describe(Type<Wave>& type);
  int enemiesToCome() const;
};

// What the offline and the room wave modes show and draw alike.

/// "Wave#: 2/5".
std::string waveCounterText(int wave, int lastWave);
/// The break's line, with the whole seconds left.
std::string waveCountdownText(int secondsLeft);
/// "Ai remaining: 7": enemies still to come and alive.
std::string aiRemainingText(int remaining);
/// The point of a wave's next enemy, of `count`: any but the last of several.
int waveSpawnPointIndex(int count, Random& dice);
/// The kind of a wave's next zombie, of `kinds`, drawn by a generator seeded with the wall clock's milliseconds.
int freshKindIndex(int kinds);

}  // namespace kelvard
