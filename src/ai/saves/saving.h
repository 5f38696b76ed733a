#pragma once

#include <optional>
#include <vector>

#include "ai/saves/save_file.h"
#include "core/services/singleton.h"
#include "platform/ui/text.h"
#include "player/loadout/weapon.h"

namespace kelvard {

/// The restore record of a loaded saved game, on the match settings' object, which outlives scene loads. While it
/// exists, an offline map restores from it; it ends when another match is started.
class Save final : public Component {
 public:
  static inline Static<Ref<Save>> Instance;

  XmlSaveData saved;
  std::vector<Weapon> loadout;  // at most four
  std::optional<XmlSaveWavesContainer> waves;

  static void describe(Type<Save>&) {}
  /// Ends the restore record, when there is one.
  static void end();

 private:
  void onWake() override;
};

class AiSpawner;
/// The spawner's remaining waves as a saved game keeps them, the running one with its living enemies counted back
/// in; none for an enemy type without waves.
std::optional<std::string> wavesJson(const AiSpawner& spawner);

/// Once the restored player holds its weapons: the saved grenades and the ammunition of the first two guns.
TimedSequence restoreWeapons(Ref<SceneObject> player, XmlSaveData saved);

/// The save button's side: a snapshot of the running offline match, kept with the others and written to the file.
class GameSaver final : public Component {
 public:
  static void describe(Type<GameSaver>& type);
  void SaveGame();
  TimedSequence save();

 private:
  XmlSaveData snapshot() const;
};

/// The list of saved games for the whole run, read from the file once, with one row each in the main menu.
class SaveGameHandler final : public Singleton<SaveGameHandler> {
 public:
  SaveContainer saves;
  Ref<SceneObject> RankingScrollRectContent;
  Template saveSlot;
  Ref<SceneObject> listBox;  // hidden while there is no saved game

  static void describe(Type<SaveGameHandler>& type);
  void showRows();

 private:
  void onWake() override;
  void onFirstFrame() override;
  bool read_ = false;
};

/// A row of the list of saved games: what and when, and the button that plays it on.
class SaveSlot final : public Component {
 public:
  XmlSaveData xsd;
  Ref<Text> enemy, mod, datetime;

  static void describe(Type<SaveSlot>& type);
  void Feed();
  void Load(int level);

 private:
  void afterFrame() override { object().setLocalScale(Vec3(1)); }
};

}  // namespace kelvard
