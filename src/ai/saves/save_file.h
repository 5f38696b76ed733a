#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/vector.h"

// The file of saved offline games, "Saves.data": one XML document, at most twenty games, oldest first.

namespace kelvard {

/// One saved game. The fields of one mode stay 0, or absent for texts, in the others.
struct XmlSaveData {
  std::string levelName;
  std::string spGameMode;
  std::string enemyType;
  std::string saveTime;  // local date and time, as XML Schema writes it
  double spanTime = 0;   // whole seconds played
  int maxAi = 0;
  int kills = 0;
  std::vector<int> loadout;  // indexes into the weapon catalogue
  int nadeCount = 0;
  int gunOneBullets = 0, gunOneClips = 0;
  int gunTwoBullets = 0, gunTwoClips = 0;
  std::vector<float> pos;
  Vec3 playerPos{0};
  int playerHealth = 0;
  int upgradePoints = 0;
  int currentWave = 0;
  std::optional<std::string> waves;  // the remaining waves as JSON
  int numberOfCollectibleObjectsToSpawn = 0;
  int remainingObjects = 0;  // collected so far
  int matchTimeInSeconds = 0;
  int aiToKill = 0;
  int killRemain = 0;  // kills made so far
  int currentZone = 0;
  bool goToNextArea = false;
  std::optional<std::string> missions;  // the campaign's missions as JSON
  std::optional<std::string> currentMissionID;
  std::optional<std::string> NextMissionID;
};

/// A kind of enemy still to come in a saved wave.
struct XmlWaveAi {
  std::string prefab;
  int numberToSpawn = 0;
};

/// A saved wave: its message, and each kind as the JSON of an `XmlWaveAi`.
struct XmlSaveWaves {
  std::string msg;
  std::vector<std::string> Ai;
};

struct XmlSaveWavesContainer {
  std::vector<XmlSaveWaves> xsw;

  std::string toJson() const;
  /// None for an empty or unreadable text.
  static std::optional<XmlSaveWavesContainer> fromJson(const std::string& text);
};

std::string waveAiJson(const XmlWaveAi& kind);

/// All saved games, oldest first.
struct SaveContainer {
  std::vector<XmlSaveData> XmlSaveDatas;

  /// The file holds the old document or the new one, never a part. False when it could not be written.
  [[nodiscard]] bool Save(const std::filesystem::path& path) const;
  /// None for a missing file; a file that cannot be read as saved games is set aside and gives none too.
  static std::optional<SaveContainer> Load(const std::filesystem::path& path);
  static std::optional<SaveContainer> LoadFromText(const std::string& text);
  std::string document() const;
};

inline constexpr int kMostSavedGames = 20;
/// "Saves.data" in the player's data folder.
std::filesystem::path savesFile();

}  // namespace kelvard
