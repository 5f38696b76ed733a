/*
 * Works out names for the offline unlocks from the strings it is given and keeps no changing state
 * of its own. One constant table supplies both the next mode and its announcement, so the two stay
 * in step, while the key builders join names into preference keys and listHas tests a list the
 * caller passes in.
 */
#include "ai/offline/unlocks.h"

#include <array>
#include <utility>

#include "match/connect/game_modes.h"

namespace kelvard::unlocks {
namespace {

struct Step {
  std::string_view finished, next, announcement;
};

constexpr std::array kChain{
    Step{offline_modes::SpFind, offline_modes::SpKill,
         "Congratulations you have completed every map for find object mode and have unlocked the number survival "
         "mode!"},
    Step{offline_modes::SpKill, offline_modes::SpTime,
         "Congratulations you have completed every map for the number survival mode and have unlocked the time "
         "survival mode!"},
    Step{offline_modes::SpTime, offline_modes::SpWave,
         "Congratulations you have completed every map for the time survival mode and have unlocked the wave "
         "survival mode!"},
};

// The result points into the constant table, so it stays valid; null means that nothing follows
// the mode, and the callers turn it into an empty string.
const Step* stepAfter(std::string_view mode) {
  for (const Step& step : kChain) {
    if (step.finished == mode) return &step;
  }
  return nullptr;
}

}  // namespace

bool listHas(std::string_view list, std::string_view name) {
  // A closing ";" leaves an empty last piece, which an empty name would otherwise match.
  if (name.empty()) return false;
  size_t start = 0;
  while (start <= list.size()) {
    // After the last piece find gives npos, and clamping it to the size moves start past the end,
    // which stops the loop; unclamped, npos + 1 would wrap to 0 and begin again. "A;B" is cut into
    // "A" (start 0, end 1) and "B" (start 2, end 3).
    const size_t end = std::min(list.find(';', start), list.size());
    if (list.substr(start, end - start) == name) return true;
    start = end + 1;
  }
  return false;
}

std::string nextMode(std::string_view mode) {
  const Step* step = stepAfter(mode);
  return step ? std::string(step->next) : std::string();
}

std::string modeAnnouncement(std::string_view finishedMode) {
  const Step* step = stepAfter(finishedMode);
  return step ? std::string(step->announcement) : std::string();
}

std::string modesKey(std::string_view enemyType) { return std::string(enemyType) + "UnlockedGameModes"; }

std::string mapsKey(std::string_view enemyType, std::string_view mode) {
  return std::string(enemyType) + std::string(mode) + "UnlockedMaps";
}

bool keepsBestTime(std::string_view mode) {
  return mode == offline_modes::SpFind || mode == offline_modes::SpKill || mode == offline_modes::SpWave;
}

std::string bestTimeKey(std::string_view mode) { return std::string(mode) + " best time"; }

}  // namespace kelvard::unlocks
