#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/type.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace kelvard {

/// The mode that the lobby's mode buttons last chose; the lobby opens on it.
inline constexpr std::string_view kLastSelectedGameMode = "LastSelectedGameMode";

/// Chooses the game mode of the room to create, and shows that mode's option rows.
class SetGameModeButton final : public Component {
 public:
  std::string ModeToSet = "TDM";
  /// The mark of the chosen mode.
  Ref<SceneObject> check;

  void Click();

  static void describe(Type<SetGameModeButton>& type);
};

enum class SettingType { RoundTime, MaxPlayers };

/// Picks the round length (an index into the offered minutes) or the player limit.
class IntegerSettingController final : public Component {
 public:
  SettingType type = SettingType::RoundTime;
  Ref<Text> text;
  int i = 0;
  bool initOnEnable = false;
  /// The round-length picker of "Zombies".
  bool isYouVsZombie = false;
  std::string lastGameMode;

  void Next();
  void Previous();
  void Feed();
  /// Takes the round lengths of the mode now chosen.
  void SwitchMod();

  static void describe(Type<IntegerSettingController>& type);

 private:
  void onWake() override;
  void onEnable() override;
  void feedMaxPlayers();
};

/// A picker of numbers that writes the chosen one into one setting of the room to create.
class ListHandler : public Component {
 public:
  Ref<Text> text;
  std::vector<int> numbers;
  int startIndex = -1;
  int index = 0;

  void Next();
  void Previous();

  static void describe(Type<ListHandler>& type);

 protected:
  struct Behaviour {
    int& (*setting)();
    bool wakesOnFirstFrame = false;
    bool refreshesOnEnable = false;
  };
  explicit ListHandler(Behaviour behaviour) : behaviour_(behaviour) {}

 private:
  void onWake() override;
  void onFirstFrame() override;
  void onEnable() override;
  void begin();
  void show();
  void write() const;

  Behaviour behaviour_;
  bool begun_ = false;
};

/// The kill limit.
class ListHandlerMaxKills final : public ListHandler {
 public:
  ListHandlerMaxKills();
  static void describe(Type<ListHandlerMaxKills>& type) { type.base<ListHandler>(); }
};

/// The objects to find.
class ListHandlerMaxObject final : public ListHandler {
 public:
  ListHandlerMaxObject();
  static void describe(Type<ListHandlerMaxObject>& type) { type.base<ListHandler>(); }
};

/// The room's soldier enemies.
class ListHandlerSoldier final : public ListHandler {
 public:
  ListHandlerSoldier();
  static void describe(Type<ListHandlerSoldier>& type) { type.base<ListHandler>(); }
};

/// The room's zombies.
class ListHandlerZombies final : public ListHandler {
 public:
  ListHandlerZombies();
  static void describe(Type<ListHandlerZombies>& type) { type.base<ListHandler>(); }
};

/// The player limit, as the count itself.
class WaveZombieListHandlerMaxPlayer final : public ListHandler {
 public:
  WaveZombieListHandlerMaxPlayer();
  static void describe(Type<WaveZombieListHandlerMaxPlayer>& type) { type.base<ListHandler>(); }
};

/// Chooses a map without showing it.
class MapSlotButton final : public Component {
 public:
  int MapId = 0;

  void Click();

  static void describe(Type<MapSlotButton>& type);
};

/// Greys out the map choice while "ClearArea", which plays on the first map, is chosen.
class DisableImageIfClearArea final : public Component {
 private:
  void onFrame() override;
};

}  // namespace kelvard
