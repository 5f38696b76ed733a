#pragma once

#include <string>
#include <vector>

#include "platform/scene/objects.h"
#include "platform/ui/pointer.h"
#include "platform/ui/text.h"

namespace kelvard {

template <class T>
class Type;

/// A mode or an enemy type of the menu, with its button and the marks that show it chosen or locked.
struct SingleplayerGameMode {
  std::string name;
  Ref<SceneObject> button;
  Ref<SceneObject> check;
  Ref<SceneObject> padlock;
  bool selectedOnStart = false;  // the last choice: it is applied when the menu opens

  static void describe(Type<SingleplayerGameMode>& type);
};

/// The scene "Singleplayer menu": an enemy type, a mode, a map and the mode's value, built from the unlock lists in
/// the preferences and written into the match settings, which carry them into the map.
class SingleplayerCreateMenu final : public Component {
 public:
  enum class SingleplayerCreateMenuScreens { Main, Maps };

  static inline Static<Ref<SingleplayerCreateMenu>> Instance;

  std::string defaultUnlockedMap;
  std::string defaultUnlockedMode = "SpFind Object;";
  std::string defaultUnlockedEnemy = "Zombies;";
  std::string gameMode;
  std::string selectedMap;
  Ref<SceneObject> Main, Maps;
  Ref<SceneObject> FindObjectModText, GetNumberOfKillsModText, TimeModText, WaveModText;
  Ref<Text> objectsToFindText, zombiesToKillText, matchTimeText, maxAiPerPlayerText, maxHAiPerPlayerText;
  std::vector<std::string> unlockedGameModes, unlockedEnemys;
  std::vector<SingleplayerGameMode> singleplayerGameModes;  // "SpFind Object", then kills, time and waves
  std::vector<SingleplayerGameMode> singlePlayerEnemys;     // "Zombies", "Humans", "ImZombie"

  static void describe(Type<SingleplayerCreateMenu>& type);

  void SetScreen(int screen);
  void SetGameMode(std::string mode);
  void SetEnemy(std::string enemy);
  void SetMatchValues();
  void SetMatchValuesInit();

  // The menu's buttons.
  void ChooseEnemy(std::string enemy);
  void ChooseMode(std::string mode);
  void Play();

 private:
  void onWake() override;
  void onFirstFrame() override;

  void setUp();
  void seedMaps();
  void markLastChoices();
  void showLocks();
  bool reloads_ = false;  // a choice made by a player, not by the menu applying the last one
};

/// One map of the menu: locked until the maps before it are won in the chosen mode.
class SingleplayerMapSlot final : public Component, public PointerListener {
 public:
  bool setSelectedOnStart = false;
  std::string mapName;
  Ref<SceneObject> lockIcon, tickIcon;
  bool isLocked = false;
  std::vector<std::string> unlockedMaps;

  static void describe(Type<SingleplayerMapSlot>& type);
  void Choose();

 private:
  void onWake() override;
  void onPointerClick(const PointerEvent&) override { Choose(); }
};

/// Steps through a list of numbers (the lobby has a picker of its own): one value of the offline menu, such as the
/// objects to find, the kills or the minutes. The enemy counts below are pickers of this kind.
class SpListHandler : public Component {
 public:
  Ref<Text> text;
  std::vector<int> numbers;
  int index = 0;
  int startIndex = -1;  // where an enemy count starts; -1 is the first number

  SpListHandler() = default;
  static void describe(Type<SpListHandler>& type);
  void Next();
  void Previous();
  int value() const;

 protected:
  /// An enemy count writes the match settings, and the soldiers' and zombies' counts are kept for the next visit.
  enum class EnemyCount { None, OfMatch, Soldiers, Zombies };
  explicit SpListHandler(EnemyCount counts) : counts_(counts) {}

 private:
  void onWake() override;
  void onEnable() override;
  TimedSequence afterWake();
  void show();
  void stepped();
  void storeEnemyCount();

  EnemyCount counts_ = EnemyCount::None;
};

/// Enemies at once in a match whose count is not kept, such as a wave's.
class ListHandlerMaxAi final : public SpListHandler {
 public:
  ListHandlerMaxAi() : SpListHandler(EnemyCount::OfMatch) {}
  static void describe(Type<ListHandlerMaxAi>& type);
};

/// Soldiers at once.
class ListHandlerMaxAiH final : public SpListHandler {
 public:
  ListHandlerMaxAiH() : SpListHandler(EnemyCount::Soldiers) {}
  static void describe(Type<ListHandlerMaxAiH>& type);
};

/// Zombies at once.
class ListHandlerMaxAiZ final : public SpListHandler {
 public:
  ListHandlerMaxAiZ() : SpListHandler(EnemyCount::Zombies) {}
  static void describe(Type<ListHandlerMaxAiZ>& type);
};

/// The main menu's way into the offline game: the session is closed, so the offline side starts as fresh.
class SingleplayerEntry final : public Component {
 public:
  static void describe(Type<SingleplayerEntry>& type);
  void OpenSingleplayer();
  void OpenCampaign();

 private:
  void open(const std::string& scene);
};

}  // namespace kelvard
