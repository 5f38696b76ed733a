/*
 * Lets the player browse the garage's cars, buy locked ones from the wallet and keep an owned one
 * as the selection. On waking, the children of one parent object become store items, and a single
 * index says which of them is shown. Ownership and selection are stored under the player name from
 * the car's costume component, so a car without one stays locked and is not saved. Each switch or
 * purchase passes through CheckUnlocked, which sets the buy controls and saves an owned car, and
 * then informs the paint shop if there is one.
 */
#include "vehicles/racing/garage_store.h"

#include <fmt/format.h>

#include "platform/scene/objects.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"
#include "vehicles/racing/paint_shop.h"
#include "vehicles/racing/parts_store.h"
#include "vehicles/racing/race_cars.h"
#include "vehicles/racing/racing_keys.h"
#include "vehicles/racing/wallet.h"

namespace kelvard {
namespace {

constexpr std::string_view kFirstTrackScene = "Drift_RaceTrack";
constexpr float kPopupSeconds = 2;
constexpr float kAlertSeconds = 2;

void showIf(const Ref<Button>& button, bool shown) {
  if (button) button->object().setActive(shown);
}
void showIf(const Ref<Text>& text, bool shown) {
  if (text) text->object().setActive(shown);
}

}  // namespace

void r_StoreItem::describe(Type<r_StoreItem>& type) {
  type.state("ItemName", &r_StoreItem::ItemName).state("ItemPrice", &r_StoreItem::ItemPrice);
}

void r_StoreItem::CustomAwake(int itemPrice) {
  // The object's name goes into the ownership key, so renaming a car in the scene can part it from
  // an earlier purchase.
  ItemName = object().name();
  ItemPrice = itemPrice;
}

std::string r_StoreItem::GetKey(const std::string& playerName) const {
  return racing_keys::itemOwned(playerName, ItemName);
}

bool r_StoreItem::IsUnlocked(const std::string& playerName) const {
  // A price of 0 counts as owned without any stored record.
  return ItemPrice == 0 || preferences().getInt(GetKey(playerName)) == 1;
}

bool r_StoreItem::Purchase(int currentCash, const std::string& playerName) {
  if (currentCash < ItemPrice) return false;
  // Writes the wallet from the amount passed in, so the caller must have read it just before; an
  // older figure would undo changes made since.
  wallet::setCash(currentCash - ItemPrice);
  preferences().setInt(GetKey(playerName), 1);
  return true;
}

void ShopAlert::describe(Type<ShopAlert>& type) { type.field("txt", &ShopAlert::txt); }

void ShopAlert::onWake() {
  instance = this;
  animator = get<Animator>();
}

void ShopAlert::Alert(const std::string& msg) {
  if (!instance || !*instance) return;
  ShopAlert& alert = **instance;
  alert.object().setActive(true);
  if (alert.animator) alert.animator->setTrigger("show");
  if (alert.txt) alert.txt->setText(msg);
  // Ends the previous message's timer. Otherwise an alert shown 1.5 seconds after another would
  // lose its text after half a second.
  alert.stopSequences();
  alert.start(alert.hideLater());
}

TimedSequence ShopAlert::hideLater() {
  co_await seconds(kAlertSeconds);
  // Clears the text but leaves the object active.
  if (txt) txt->setText("");
}

void refreshWalletReadouts() {
  if (r_Character::instance && *r_Character::instance) (*r_Character::instance)->SetCash();
  for (const Ref<r_MenuCostume>& costume : findAll<r_MenuCostume>()) costume->SetCash();
}

void r_Character::describe(Type<r_Character>& type) {
  type.field("txtHead", &r_Character::txtHead)
      .field("buyHead", &r_Character::buyHead)
      .field("ChangeHeadRight", &r_Character::ChangeHeadRight)
      .field("ChangeHeadLeft", &r_Character::ChangeHeadLeft)
      .field("HeadParent", &r_Character::HeadParent)
      .state("HeadIndex", &r_Character::HeadIndex)
      .field("HeadPrices", &r_Character::HeadPrices)
      .field("popupBuy", &r_Character::popupBuy)
      .field("txtPopupBuy", &r_Character::txtPopupBuy)
      .field("txtRewardAmount", &r_Character::txtRewardAmount)
      .method("ChangeHead", &r_Character::ChangeHead)
      .method("PurchaseItem", &r_Character::PurchaseItem)
      .method("PlayButton", &r_Character::PlayButton);
}

void r_Character::onWake() {
  instance = this;
  if (HeadParent) HeadParts = HeadParent->children();
  // The first child is priced at 0 and so is open from the start; the others share one price.
  for (size_t i = 0; i < HeadParts.size(); ++i)
    HeadParts[i]->add<r_StoreItem>([&](r_StoreItem& item) { item.CustomAwake(i == 0 ? 0 : HeadPrices); });
  if (buyHead) buyHead->onClick.listen(*this, [this](const Value&) { PurchaseItem(); });
  if (ChangeHeadRight) {
    ChangeHeadRight->onClick.listen(*this, [this](const Value&) { ChangeHead(true); });
    if (ChangeHeadLeft) ChangeHeadLeft->onClick.listen(*this, [this](const Value&) { ChangeHead(false); });
  }
}

// Gives an empty reference for an index outside the list, which also covers a garage without cars.
Ref<SceneObject> r_Character::shownCar() const {
  if (HeadIndex < 0 || HeadIndex >= static_cast<int>(HeadParts.size())) return {};
  return HeadParts[static_cast<size_t>(HeadIndex)];
}

Ref<r_MenuCostume> r_Character::shownCostume() const {
  const Ref<SceneObject> car = shownCar();
  return car ? car->get<r_MenuCostume>() : Ref<r_MenuCostume>();
}

void r_Character::LoadSelected() {
  if (HeadParts.empty()) return;
  // Hides the car at the old index first, since after the index changes nothing here would switch
  // it off.
  if (Ref<SceneObject> car = shownCar()) car->setActive(false);
  const std::string selected = preferences().getString(racing_keys::SelectedCar);
  // A car that the garage no longer has falls back to the first.
  HeadIndex = 0;
  for (size_t i = 0; i < HeadParts.size(); ++i) {
    const Ref<r_MenuCostume> costume = HeadParts[i]->get<r_MenuCostume>();
    if (costume && costume->PlayerName == selected) HeadIndex = static_cast<int>(i);
  }
  shownCar()->setActive(true);
  SetCash();
  CheckUnlocked();
  if (ColorShop::instance && *ColorShop::instance) {
    (*ColorShop::instance)->OnCar(*shownCar(), true);
  } else if (const Ref<r_MenuCostume> costume = shownCostume()) {
    // Without the paint shop (the parts screen) the car still wears its paint.
    paintCar(*shownCar(), carPaint(costume->PlayerName));
  }
}

// Has a side effect: showing an owned car also makes it the stored selection, while a locked one
// leaves the earlier selection in place.
void r_Character::CheckUnlocked() {
  const Ref<SceneObject> car = shownCar();
  if (!car) return;
  const Ref<r_StoreItem> item = car->get<r_StoreItem>();
  const Ref<r_MenuCostume> costume = car->get<r_MenuCostume>();
  const bool unlocked = item && costume && item->IsUnlocked(costume->PlayerName);
  showIf(buyHead, !unlocked);
  showIf(txtHead, !unlocked);
  if (unlocked) return SaveSelected();
  if (txtHead) txtHead->setText(fmt::format("Unlock For XP {}", item ? item->ItemPrice : HeadPrices));
}

void r_Character::SaveSelected() {
  const Ref<r_MenuCostume> costume = shownCostume();
  if (!costume) return;
  preferences().setString(racing_keys::SelectedCar, costume->PlayerName);
  logInfo("Saved Character Selected [{}]", costume->PlayerName);
}

void r_Character::ChangeHead(bool right) {
  if (HeadParts.empty()) return;
  shownCar()->setActive(false);
  const int count = static_cast<int>(HeadParts.size());
  // Adding the count keeps the left step from going negative, as the remainder of a negative
  // number would: with 5 cars, left from 0 gives (0 - 1 + 5) % 5 = 4.
  HeadIndex = (HeadIndex + (right ? 1 : -1) + count) % count;
  SceneObject& car = *shownCar();
  car.setActive(true);
  const Ref<r_MenuCostume> costume = shownCostume();
  if (costume) costume->LoadSelected();
  CheckUnlocked();
  const Ref<r_StoreItem> item = car.get<r_StoreItem>();
  // Worked out again for the paint shop, because CheckUnlocked returns nothing.
  const bool unlocked = item && costume && item->IsUnlocked(costume->PlayerName);
  if (ColorShop::instance && *ColorShop::instance) (*ColorShop::instance)->OnCar(car, unlocked);
}

void r_Character::PurchaseItem() {
  const Ref<SceneObject> car = shownCar();
  const Ref<r_MenuCostume> costume = shownCostume();
  if (!car || !costume) return;
  const Ref<r_StoreItem> item = car->get<r_StoreItem>();
  // The item is used without a test because onWake adds one to every car in the list.
  if (item->Purchase(GetCash(), costume->PlayerName)) {
    SaveSelected();
    // Asks again after the sale so that the buy button and price disappear.
    CheckUnlocked();
    TriggerPopupText("You have successfully purchased!");
    if (ColorShop::instance && *ColorShop::instance) (*ColorShop::instance)->BuySound();
    if (ColorShop::instance && *ColorShop::instance) (*ColorShop::instance)->OnCar(*car, true);
  } else {
    TriggerPopupText("You dont have enough XP");
    if (ColorShop::instance && *ColorShop::instance) (*ColorShop::instance)->CantSound();
  }
  // Runs after a refusal as well as a sale, and reaches the readouts of all costumes, not just the
  // shown one.
  refreshWalletReadouts();
}

void r_Character::PlayButton() { scenes().load(kFirstTrackScene); }

int r_Character::GetCash() const { return wallet::cash(); }

void r_Character::SetCash() {
  // On the first run the wallet is created from the default cash of the car being shown, or 100
  // without a costume, so the index has to be set before this call.
  if (!wallet::exists()) {
    const Ref<r_MenuCostume> costume = shownCostume();
    wallet::setCash(costume ? costume->m_DefaultCash : 100);
  }
  if (txtRewardAmount) txtRewardAmount->setText(fmt::format("{} XP", wallet::cash()));
}

void r_Character::TriggerPopupText(const std::string& text) {
  // Stops the timer of an earlier popup, which would close the new one too soon.
  stopSequences();
  start(popup(text));
}

// Takes the text by value because the sequence can outlive the caller's string while it waits.
TimedSequence r_Character::popup(std::string text) {
  if (!popupBuy) co_return;
  popupBuy->setActive(true);
  if (txtPopupBuy) txtPopupBuy->setText(text);
  co_await seconds(kPopupSeconds);
  popupBuy->setActive(false);
}

}  // namespace kelvard
