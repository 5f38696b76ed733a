/*
 * Sells and equips paints for the garage's shown car, changes scenes and turns the camera. A
 * button press goes through the static `ColorShop::instance` to `OnClick`, which buys or refuses,
 * updates the buttons, then paints the car and stores the choice. Bought and equipped paints are
 * looked up under the stored selected car's name, so that name must already match an unlocked car
 * when it is given to `OnCar`. The smaller components stand alone, acting each frame or when told
 * to load a scene.
 */
#include "vehicles/racing/paint_shop.h"

#include "platform/input/touch_input.h"
#include "platform/render/camera.h"
#include "platform/scene/objects.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"
#include "vehicles/racing/garage_store.h"
#include "vehicles/racing/race_cars.h"
#include "vehicles/racing/racing_keys.h"
#include "vehicles/racing/wallet.h"

namespace kelvard {

void ColorShopButton::describe(Type<ColorShopButton>& type) {
  type.field("cost", &ColorShopButton::cost)
      .field("colorImg", &ColorShopButton::colorImg)
      .field("lockedImg", &ColorShopButton::lockedImg)
      .field("equippedImg", &ColorShopButton::equippedImg)
      .field("costTxt", &ColorShopButton::costTxt)
      .state("col", &ColorShopButton::col)
      .method("OnBtnClick", &ColorShopButton::OnBtnClick);
}

void ColorShopButton::onWake() {
  // When there is a colour image, the press comes from that image's button; the object's own
  // button serves only without one.
  if (Ref<Button> button = colorImg ? colorImg->get<Button>() : get<Button>())
    button->onClick.listen(*this, [this](const Value&) { OnBtnClick(); });
  if (costTxt) costTxt->setText(std::to_string(cost));
}

void ColorShopButton::OnBtnClick() {
  if (ColorShop::instance && *ColorShop::instance) (*ColorShop::instance)->OnClick(col);
}

void ColorShopButton::Init(bool bought, bool equipped, int colId) {
  col = colId;
  if (lockedImg) lockedImg->setActive(!bought);
  if (equippedImg) equippedImg->setActive(equipped);
  if (costTxt) costTxt->object().setActive(!bought);
}

void ColorShop::describe(Type<ColorShop>& type) {
  type.field("sound", &ColorShop::sound)
      .field("clickClip", &ColorShop::clickClip)
      .field("equipClip", &ColorShop::equipClip)
      .field("buyClip", &ColorShop::buyClip)
      .field("cantClip", &ColorShop::cantClip)
      .state("colors", &ColorShop::colors)
      .state("shownCar", &ColorShop::shownCar)
      .method("OnClick", &ColorShop::OnClick);
}

void ColorShop::onWake() {
  instance = this;
  carStore = findFirst<r_Character>();
  // Includes inactive buttons, because `OnCar` hides the shop's first child for a locked car. The
  // order found here sets the paint numbers under which purchases are stored.
  colors = object().allInChildren<ColorShopButton>(Inactive::Include);
  for (size_t k = 0; k < colors.size(); ++k) colors[k]->col = static_cast<int>(k);
}

void ColorShop::onFirstFrame() {
  if (!RandomColorManager::instance || !*RandomColorManager::instance) return;
  std::vector<Color>& palette = (*RandomColorManager::instance)->colors;
  if (!palette.empty()) return;
  for (const Ref<ColorShopButton>& button : colors) palette.push_back(button->color());
}

void ColorShop::play(const Asset<AudioClip>& clip) {
  if (sound && clip) sound->play(clip);
}

std::string ColorShop::currentCarName() const { return preferences().getString(racing_keys::SelectedCar); }

int ColorShop::equipedColor() const {
  const int stored = preferences().getInt(racing_keys::paintEquipped(currentCarName()));
  // A paint that the shop no longer sells falls back to the first.
  return stored >= 0 && stored < static_cast<int>(colors.size()) ? stored : 0;
}

bool ColorShop::isBoughtColor(int col) const {
  return col == 0 || preferences().getInt(racing_keys::paintBought(currentCarName(), col)) == 1;
}

Color ColorShop::paint(int col) const {
  return col >= 0 && col < static_cast<int>(colors.size()) ? colors[static_cast<size_t>(col)]->color() : kWhite;
}

void ColorShop::OnCar(SceneObject& car, bool unlocked) {
  shownCar = car;
  const Ref<CarCustomization> look = car.get<CarCustomization>();
  // Emptied when the car names no body; otherwise `EquipColor` would go on painting the previous
  // car.
  carPaint = look ? look->carMaterial : Ref<MeshRenderer>();
  // A locked car shows paint 0, since the stored choice belongs to the selected car, which may be
  // another one.
  const Color colour = paint(unlocked ? equipedColor() : 0);
  carPaint ? paintBody(*carPaint, colour) : paintCar(car, colour);
  if (object().childCount() > 0) object().child(0).setActive(unlocked);
  if (unlocked) UpdateUI();
}

void ColorShop::UpdateUI() {
  const int equipped = equipedColor();
  for (size_t k = 0; k < colors.size(); ++k) {
    const int col = static_cast<int>(k);
    colors[k]->Init(isBoughtColor(col), equipped == col, col);
  }
}

void ColorShop::OnClick(int col) {
  if (col < 0 || col >= static_cast<int>(colors.size())) return;
  const int equipped = equipedColor();
  ColorShopButton& button = *colors[static_cast<size_t>(col)];
  if (!isBoughtColor(col)) {
    // Cash equal to the cost is enough: at a cost of 300, a wallet of 300 buys, while 299 is
    // refused and nothing is stored.
    if (wallet::cash() < button.cost) {
      ShopAlert::Alert("Cant buy");
      CantSound();
      button.Init(isBoughtColor(col), col == equipped, col);
      return;
    }
    BuyColor(col);
    BuySound();
  } else if (col != equipped) {
    EquipSound();
  }
  // The old button is reset before the new one is set. When the equipped paint is pressed both are
  // the same button, and the second call leaves it marked as equipped.
  colors[static_cast<size_t>(equipped)]->Init(true, false, equipped);
  button.Init(true, true, col);
  EquipColor(col);
}

// Checks neither cash nor ownership, which `OnClick` has done. The spending comes before the
// refresh so that the readouts show the new balance.
void ColorShop::BuyColor(int col) {
  ShopAlert::Alert("Color bought");
  wallet::spend(colors[static_cast<size_t>(col)]->cost);
  refreshWalletReadouts();
  preferences().setInt(racing_keys::paintBought(currentCarName(), col), 1);
}

void ColorShop::EquipColor(int col) {
  if (carPaint) {
    paintBody(*carPaint, paint(col));
  } else if (shownCar) {
    paintCar(*shownCar, paint(col));
  }
  preferences().setInt(racing_keys::paintEquipped(currentCarName()), col);
}

void LoadLevelBack::describe(Type<LoadLevelBack>& type) { type.method("LoadLevel", &LoadLevelBack::LoadLevel); }

void CarCustomization::describe(Type<CarCustomization>& type) {
  type.field("carMaterial", &CarCustomization::carMaterial).method("LoadLevel", &CarCustomization::LoadLevel);
}

void CarCustomization::LoadLevel(std::string thelevel) { start(saveThenLoad(std::move(thelevel))); }

// Takes the name by value, because the sequence still needs it after the wait, when the caller's
// string may be gone.
TimedSequence CarCustomization::saveThenLoad(std::string level) {
  preferences().save();
  logInfo("Saved the garage before loading {}", level);
  co_await seconds(0.2);
  scenes().load(level);
}

void CarCustomizationLoader::describe(Type<CarCustomizationLoader>& type) {
  type.field("carMaterial", &CarCustomizationLoader::carMaterial)
      .state("whichColor", &CarCustomizationLoader::whichColor)
      .field("color0", &CarCustomizationLoader::color0)
      .field("color1", &CarCustomizationLoader::color1)
      .field("color2", &CarCustomizationLoader::color2)
      .field("color3", &CarCustomizationLoader::color3)
      .field("color4", &CarCustomizationLoader::color4)
      .field("color5", &CarCustomizationLoader::color5)
      .field("color6", &CarCustomizationLoader::color6)
      .field("color7", &CarCustomizationLoader::color7);
}

void CarCustomizationLoader::onFirstFrame() { whichColor = preferences().getInt(racing_keys::CarColor); }

void CarCustomizationLoader::onFrame() {
  const Color colours[] = {color0, color1, color2, color3, color4, color5, color6, color7};
  // A stored number outside 0 to 7 leaves the body as it is. The limit must match the length of
  // `colours`.
  if (carMaterial && whichColor >= 0 && whichColor < 8) paintBody(*carMaterial, colours[whichColor]);
}

void SetChildPosition::describe(Type<SetChildPosition>& type) { type.field("pos", &SetChildPosition::pos); }

void SetChildPosition::onFrame() {
  // Set again each frame, so a child that is swapped or moved returns to `pos`.
  if (object().childCount() > 0) object().child(0).setLocalPosition(pos);
}

void RotateCamers::describe(Type<RotateCamers>& type) {
  type.field("cameraRotateSpeed", &RotateCamers::cameraRotateSpeed)
      .field("VehicleModels", &RotateCamers::VehicleModels)
      .state("x", &RotateCamers::x);
}

void RotateCamers::onFrame() {
  const auto touches = TouchInput::touches();
  // About 0.05 at 60 frames a second; the clamp keeps a long frame from overshooting the target.
  const float ease = clamp01(3 * frameTime());
  if (touches.size() == 1 && touches[0].delta != Vec2(0)) {
    // At speed 5 a delta of 2 or more aims at 10 degrees a frame, and from rest the first frame
    // reaches about 0.5. A single finger held still matches neither branch, so the last `x` goes
    // on turning the camera.
    x += (cameraRotateSpeed * std::clamp(touches[0].delta.x, -2.f, 2.f) - x) * ease;
    if (const Ref<Camera> camera = get<Camera>()) {
      camera->fieldOfView = std::clamp(camera->fieldOfView, 50.f, 60.f);
      camera->fieldOfView += (50 - camera->fieldOfView) * clamp01(frameTime());
    }
  } else if (touches.size() != 1) {
    // With no finger or several, the turn eases to 5 * 0.02 = 0.1 degrees a frame at the default
    // speed.
    x += (cameraRotateSpeed * 0.02f - x) * ease;
  }
  if (VehicleModels) object().rotateAround(VehicleModels->position(), kUp, x);
}

// Loads at once, without the save and the wait of `CarCustomization::LoadLevel`.
void LoadLevelBack::LoadLevel(std::string levelToLoad) { scenes().load(levelToLoad); }

}  // namespace kelvard
