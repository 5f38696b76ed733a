#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/type.h"
#include "platform/ui/image.h"
#include "player/loadout/weapon.h"

namespace kelvard {

class PlayerNetworkController;

/// A rank and its icon.
struct GameRank {
  int level = 1;  // 1..50
  Sprite rankIco;

  static void describe(Type<GameRank>& type) {
    type.field("level", &GameRank::level).field("rankIco", &GameRank::rankIco);
  }
};

/// A playable character of a shop list. Only content reads these.
struct Character {
  std::string Name;
  int LevelRequired = 0;
  bool IsUnlocked = false;
  Sprite Icon;
  ::kelvard::Template Template;
  bool AddOnStart = false;

  static void describe(Type<Character>& type);
};

struct CharacterList {
  std::vector<Character> teamA, teamB;

  static void describe(Type<CharacterList>& type) {
    type.field("teamA", &CharacterList::teamA).field("teamB", &CharacterList::teamB);
  }
};

struct DMCharacterList {
  std::vector<Character> characters;

  static void describe(Type<DMCharacterList>& type) { type.field("characters", &DMCharacterList::characters); }
};

/// The game's data for the whole run: the weapon catalogue, the ranks, experience and kill sprees, and the control
/// settings. The main menu brings it; a later copy takes over `instance` and the earlier ones stay unaddressed.
class GameResources final : public Component {
 public:
  static constexpr int kTopLevel = 50;
  static constexpr float kKillSpreeWindow = 40;  // seconds between kills that keep a spree going

  static inline Static<Ref<GameResources>> instance;
  /// Seconds of held forward input before running starts by itself; the stored choice from the start on.
  static inline Static<int> runTime{1};
  /// In-match money as it was when the data woke.
  static inline Static<int> money;
  static inline Static<bool> autoFire;
  static inline Static<bool> autoRun;

  int _runTime = 1;
  /// Its content value is the first run's money.
  int _money = 0;
  ::kelvard::Template zombieTeamCharacter;
  ::kelvard::Template propTeamCharacter;
  /// Weapons that a loadout may hold besides knife and grenade.
  int maxGuns = 5;
  /// Every live player body, the local one too.
  std::vector<Ref<PlayerNetworkController>> PlayerActors;
  /// Reaching level L + 1 takes a total of `baseExp` times L.
  float baseExp = 1.5f;
  float ExpForKill = 0;
  /// The catalogue; a weapon's id is its place here.
  std::vector<Weapon> GameWeapons;
  DMCharacterList propCharacters;
  std::vector<::kelvard::Template> GameVehicles;
  /// Levels 1 to 50, with the icons "icons/1" onwards.
  std::vector<GameRank> Ranks;
  float KillingSpreeTimer = 0;  // seconds since the last credited kill
  int killingSpreeMultiplier = 0;
  float OutOfPerimeterSeconds = 10;
  Asset<AudioClip> levelUpClip;
  /// One for each spree step, 0 to 9.
  std::vector<Asset<AudioClip>> KillSpreeClips;

  void SetRunTime(class MinMaxIntegerSetting& value);
  void SetAutoFire(bool value);
  void SetAutoRun(bool value);
  bool GetAutoFire() const;
  bool GetAutoRun() const;

  bool CursorLocked() const { return _CursorLocked; }
  /// Ignored offline once the match is over, for a lock.
  void setCursorLocked(bool locked);

  /// Credits one kill worth `exp`: experience, perhaps a rank-up, and a step of the kill spree.
  void GetExp(float exp);
  /// The icon of that level, or of the first rank.
  Sprite GetRankSpriteByLevel(int level) const;

  static void describe(Type<GameResources>& type);

 private:
  void onWake() override;
  void onFrame() override { KillingSpreeTimer += frameTime(); }

  void addExperience(float amount);
  void rankUp();
  void killSpreeStep();
  void playSpreeSound(int step);

  bool _CursorLocked = false;
};

/// The announcements of a kill spree, one a step.
extern const std::array<const char*, 10> kKillSpreeAnnouncements;

}  // namespace kelvard
