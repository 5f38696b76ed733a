#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/services/singleton.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/objects.h"
#include "platform/ui/text.h"

// The buy stations of a map: one sells full health, a refill of ammunition and a set of hand grenades, one sells
// guns. The player looks at a station and presses E; its panel stands while the player chooses, and the held weapon
// does not fire meanwhile. Offline they take the match's money; in a room the in-match money, and only in the modes
// that charge.

namespace kelvard {

/// The health and ammunition station.
class MultiplayerBuyAmmoAndHp final : public Singleton<MultiplayerBuyAmmoAndHp> {
 public:
  Ref<SceneObject> buyMenu;
  Ref<Text> ammoPriceText, healthPriceText, nadesPriceText;
  int m_costOfHp = 300;
  int m_costOfAmmo = 400;
  int m_costOfNades = 500;
  Asset<AudioClip> m_buySound;
  int maxNades = 6;

  static void describe(Type<MultiplayerBuyAmmoAndHp>& type);
  void ShowMenu();
  void HideMenu();
  void BuyHp();
  void BuyAmmo();
  void BuyNades();

 private:
  void onFirstFrame() override;
  void onFrame() override;
};

/// The gun station.
class MultiplayerBuyGunMenu final : public Component {
 public:
  static inline Static<Ref<MultiplayerBuyGunMenu>> Instance;
  Ref<SceneObject> buyMenu;
  Asset<AudioClip> m_buySound;

  static void describe(Type<MultiplayerBuyGunMenu>& type);
  void ShowMenu();
  void HideMenu();

 private:
  void onWake() override { Instance = this; }
  void onFrame() override;
};

/// Free refills for a script of a scene to hand out: every weapon of the player's weapon manager is full again.
class SingleplayerBuyAmmo final : public Component {
 public:
  static void describe(Type<SingleplayerBuyAmmo>& type);
  void BuyAmmo(Ref<SceneObject> player);
};

/// Free health for a scene to hand out: the offline player is whole again; anything else it is handed is left alone.
class SingleplayerBuyHpObject final : public Component {
 public:
  static void describe(Type<SingleplayerBuyHpObject>& type);
  void BuyHp(Ref<SceneObject> player);
};

/// A weapon offered by a script of a scene; offline the gun station sells weapons, so this takes nothing.
class SingleplayerBuyWeapon final : public Component {
 public:
  static void describe(Type<SingleplayerBuyWeapon>& type);
  void BuyWeapon(int id);
};

/// The money that the stations take: the offline match's, or the room's in-match money.
int stationMoney();
void payStation(int price);
/// A room whose mode is not "WaveZombies" or "ClearArea" gives everything away.
bool stationsCharge();

/// The tags of the parts of a station that the player looks at to use it.
inline constexpr std::string_view kHealthAndAmmoStationTag = "BuyHealthAndAmmoObject";
inline constexpr std::string_view kGunStationTag = "BuyGunObject";
inline bool isStationTag(std::string_view tag) { return tag == kHealthAndAmmoStationTag || tag == kGunStationTag; }

/// What a station offers the player who looks at one of its parts.
struct StationOffer {
  const char* prompt;
  std::function<void()> open;  // stands the player still and shows the station's panel
};
/// None when `looked` is no part of a station, or the station's panel already stands.
std::optional<StationOffer> stationOffer(SceneObject& looked);

}  // namespace kelvard
