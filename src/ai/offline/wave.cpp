/*
 * Builds waves from saved JSON and holds the small sums, texts and draws that go with them. The
 * constructor merges entries by template, so a kind has a single count that can be run down, and
 * the index functions return positions the caller uses in its own lists.
 */
#include "ai/offline/wave.h"

#include <chrono>

#include <nlohmann/json.hpp>

#include "platform/scene/clock.h"
#include "platform/scene/type.h"

namespace kelvard {

void WaveAi::describe(Type<WaveAi>& type) {
  type.field("prefab", &WaveAi::prefab).field("numberToSpawn", &WaveAi::numberToSpawn);
}

void Wave::describe(Type<Wave>& type) {
  type.field("msg", &Wave::msg)
      .field("Ai", &Wave::Ai)
      .field("spawnPoints", &Wave::spawnPoints)
      .field("sound", &Wave::sound);
}

Wave::Wave(std::string message, const std::vector<std::string>& ai) : msg(std::move(message)) {
  for (const std::string& text : ai) {
    // With exceptions turned off, broken text parses to a discarded value, which is not an object
    // and so fails the next check.
    const nlohmann::json kind = nlohmann::json::parse(text, nullptr, false);
    if (!kind.is_object() || !kind.contains("prefab") || !kind["prefab"].is_string()) continue;
    const Template enemy = Template::find(kind["prefab"].get<std::string>());
    // A missing count reads as 0, and the entry is dropped below, so a restored kind starts with
    // at least one enemy to come.
    const int count = kind.value("numberToSpawn", 0);
    if (!enemy || count <= 0) continue;
    const auto same = std::find_if(Ai.begin(), Ai.end(), [&](const WaveAi& entry) { return entry.prefab == enemy; });
    if (same != Ai.end()) {
      // Entries of 3 and 2 for one template become a single kind of 5, at the place of the first.
      same->numberToSpawn += count;
    } else {
      Ai.emplace_back(enemy, count);
    }
  }
}

int Wave::enemiesToCome() const {
  int count = 0;
  for (const WaveAi& kind : Ai) count += kind.numberToSpawn;
  return count;
}

std::string waveCounterText(int wave, int lastWave) { return fmt::format("Wave#: {}/{}", wave, lastWave); }

std::string waveCountdownText(int secondsLeft) {
  return fmt::format("The next wave begins in {} seconds.", secondsLeft);
}

std::string aiRemainingText(int remaining) { return fmt::format("Ai remaining: {}", remaining); }

// The upper bound is left out of the draw: 4 points give 0 to 2, and 1 point gives 0. A count of 0
// also gives 0, so the caller must rule out an empty list first.
int waveSpawnPointIndex(int count, Random& dice) { return dice.range(0, std::max(count - 1, 1)); }

int freshKindIndex(int kinds) {
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(wallClock().time_since_epoch()).count();
  // The seed is 0 to 999, so two draws within the same millisecond over equally many kinds give
  // the same index.
  Random fresh(static_cast<uint64_t>(now % 1000));
  return fresh.range(0, kinds);
}

}  // namespace kelvard
