#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/type.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace kelvard {

class r_Character;

/// One paint of the shop: its image is the button and shows the colour.
class ColorShopButton final : public Component {
 public:
  int cost = 0;  // experience
  Ref<Image> colorImg;
  Ref<SceneObject> lockedImg, equippedImg;
  Ref<Text> costTxt;
  int col = 0;

  void Init(bool bought, bool equipped, int colId);
  /// The button's press: the shop buys, equips or refuses this paint.
  void OnBtnClick();
  Color color() const { return colorImg ? Color(colorImg->color) : kWhite; }

  static void describe(Type<ColorShopButton>& type);

 private:
  void onWake() override;
};

/// The garage's paints for the shown car: paint 0 is free, the others are bought per car, and the equipped one is
/// stored per car and painted on. It also plays the garage's sounds and seeds the opponents' palette.
class ColorShop final : public Component {
 public:
  static inline Static<Ref<ColorShop>> instance;

  std::vector<Ref<ColorShopButton>> colors;  // button k sells paint k
  Ref<r_Character> carStore;
  Ref<AudioSource> sound;
  Asset<AudioClip> clickClip, equipClip, buyClip, cantClip;
  Ref<SceneObject> shownCar;
  Ref<MeshRenderer> carPaint;  // the shown car's body, from its `CarCustomization`

  void OnCar(SceneObject& car, bool unlocked);
  void OnClick(int col);
  void BuyColor(int col);
  void EquipColor(int col);
  void UpdateUI();
  bool isBoughtColor(int col) const;
  int equipedColor() const;
  std::string currentCarName() const;

  void ClickSound() { play(clickClip); }
  void EquipSound() { play(equipClip); }
  void BuySound() { play(buyClip); }
  void CantSound() { play(cantClip); }

  static void describe(Type<ColorShop>& type);

 private:
  void onWake() override;
  void onFirstFrame() override;
  void play(const Asset<AudioClip>& clip);
  Color paint(int col) const;
};

/// On each garage car: the renderer of its body, whose paint material the shop tints, and a scene change that stores
/// the preferences first.
class CarCustomization final : public Component {
 public:
  Ref<MeshRenderer> carMaterial;

  void LoadLevel(std::string thelevel);

  static void describe(Type<CarCustomization>& type);

 private:
  TimedSequence saveThenLoad(std::string level);
};

/// Paints its body in one of eight fixed colours, by the stored "CarColor".
class CarCustomizationLoader final : public Component {
 public:
  Ref<MeshRenderer> carMaterial;
  int whichColor = 0;
  Color color0, color1, color2, color3, color4, color5, color6, color7;

  static void describe(Type<CarCustomizationLoader>& type);

 private:
  void onFirstFrame() override;
  void onFrame() override;
};

/// Holds its first child at `pos`, as a display stand does.
class SetChildPosition final : public Component {
 public:
  Vec3 pos{0, 1.44f, 0};

  static void describe(Type<SetChildPosition>& type);

 private:
  void onFrame() override;
};

/// The garage's camera: a finger dragged across the screen swings it round the cars; left alone it turns slowly.
class RotateCamers final : public Component {
 public:
  float x = 0;  // degrees turned in this frame
  float y = 0;
  float cameraRotateSpeed = 5;
  Ref<SceneObject> VehicleModels;
  bool flag = true;

  static void describe(Type<RotateCamers>& type);

 private:
  void onFrame() override;
};

/// A button's scene change.
class LoadLevelBack final : public Component {
 public:
  void LoadLevel(std::string levelToLoad);

  static void describe(Type<LoadLevelBack>& type);
};

}  // namespace kelvard
