/*
 * Runs the three part carousels of one garage car: shows one part per slot, sells locked parts for
 * wallet cash and remembers the choice under the car's name. Public calls that take a flag per
 * slot or a direction end in private methods that take a slot number, 0 for head, 1 for body and 2
 * for legs, and work on the Slot that slot() puts together. onWake has to gather the parts first,
 * since stepping, checking and buying index those lists. A choice travels from step through
 * checkSlot to saveSlot, and LoadSelected reads it back from the preferences.
 */
#include "vehicles/racing/parts_store.h"

#include <fmt/format.h>

#include "platform/render/mesh_renderer.h"
#include "platform/scene/objects.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"
#include "vehicles/racing/garage_store.h"
#include "vehicles/racing/racing_keys.h"
#include "vehicles/racing/wallet.h"

namespace kelvard {
namespace {

constexpr std::string_view kPartsScene = "02_CharacterSelection";
constexpr std::string_view kChooserLabel = "Canvas Character Chooser/Canvas Character Chooser";
constexpr float kPopupSeconds = 1;

// The order of the children matters: a part's place in this list is the number saved as the
// choice, and place 0 is the free one. A child with no mesh in it takes no number, so of A, an
// empty node and B, B is part 1. A null parent gives an empty list.
std::vector<Ref<SceneObject>> partsUnder(const Ref<SceneObject>& parent) {
  std::vector<Ref<SceneObject>> parts;
  if (!parent) return parts;
  // Parts that are not on show are switched off, so inactive meshes have to count too.
  for (const Ref<SceneObject>& child : parent->children())
    if (child->inChildren<MeshRenderer>(Inactive::Include)) parts.push_back(child);
  return parts;
}

// Skips a button that is not set, so onWake can list them all without checks of its own.
void bind(const Ref<Button>& button, Component& owner, std::function<void()> action) {
  if (button) button->onClick.listen(owner, [action = std::move(action)](const Value&) { action(); });
}

}  // namespace

void r_MenuCostume::describe(Type<r_MenuCostume>& type) {
  // HeadParts, BodyParts and LegParts are not registered, as onWake rebuilds them from the
  // parents.
  type.field("buyHead", &r_MenuCostume::buyHead)
      .field("buyBody", &r_MenuCostume::buyBody)
      .field("buyLegs", &r_MenuCostume::buyLegs)
      .field("txtHead", &r_MenuCostume::txtHead)
      .field("txtBody", &r_MenuCostume::txtBody)
      .field("txtLegs", &r_MenuCostume::txtLegs)
      .field("ChangeHeadRight", &r_MenuCostume::ChangeHeadRight)
      .field("ChangeHeadLeft", &r_MenuCostume::ChangeHeadLeft)
      .field("ChangeBodyRight", &r_MenuCostume::ChangeBodyRight)
      .field("ChangeBodyLeft", &r_MenuCostume::ChangeBodyLeft)
      .field("ChangeLegsRight", &r_MenuCostume::ChangeLegsRight)
      .field("ChangeLegsLeft", &r_MenuCostume::ChangeLegsLeft)
      .field("HeadParent", &r_MenuCostume::HeadParent)
      .field("BodyParent", &r_MenuCostume::BodyParent)
      .field("LegsParent", &r_MenuCostume::LegsParent)
      .state("HeadIndex", &r_MenuCostume::HeadIndex)
      .state("BodyIndex", &r_MenuCostume::BodyIndex)
      .state("LegIndex", &r_MenuCostume::LegIndex)
      .field("PlayerName", &r_MenuCostume::PlayerName)
      .field("Canvas", &r_MenuCostume::Canvas)
      .field("txtRewardAmount", &r_MenuCostume::txtRewardAmount)
      .field("HeadPrices", &r_MenuCostume::HeadPrices)
      .field("BodyPrices", &r_MenuCostume::BodyPrices)
      .field("LegPrices", &r_MenuCostume::LegPrices)
      .field("popupBuy", &r_MenuCostume::popupBuy)
      .field("valueHead", &r_MenuCostume::valueHead)
      .field("valueBody", &r_MenuCostume::valueBody)
      .field("valueLegs", &r_MenuCostume::valueLegs)
      .field("txtPopupBuy", &r_MenuCostume::txtPopupBuy)
      .field("m_DefaultCash", &r_MenuCostume::m_DefaultCash)
      .method("ChangeHead", &r_MenuCostume::ChangeHead)
      .method("ChangeBody", &r_MenuCostume::ChangeBody)
      .method("ChangeLegs", &r_MenuCostume::ChangeLegs)
      .method("PurchaseItem", &r_MenuCostume::PurchaseItem);
}

// parts and index refer to the members themselves, so writing s.index changes HeadIndex, BodyIndex
// or LegIndex even through a const Slot. The price is a copy taken on each call. fitChosenParts in
// race_start.cpp reads the choices back under the same three keys, so they have to change
// together.
r_MenuCostume::Slot r_MenuCostume::slot(int which) {
  switch (which) {
    case 0: return {HeadParts, HeadIndex, HeadPrices, buyHead, txtHead, valueHead, "_Head"};
    case 1: return {BodyParts, BodyIndex, BodyPrices, buyBody, txtBody, valueBody, "_Body"};
    default: return {LegParts, LegIndex, LegPrices, buyLegs, txtLegs, valueLegs, "_Legs"};
  }
}

void r_MenuCostume::onWake() {
  // The label found by its path is taken only when txtRewardAmount is unset or still empty; one
  // that already carries text is kept.
  if (const Ref<SceneObject> chooser = findObject(kChooserLabel);
      chooser && (!txtRewardAmount || txtRewardAmount->text().empty()))
    if (Ref<Text> label = chooser->get<Text>()) txtRewardAmount = label;
  HeadParts = partsUnder(HeadParent);
  BodyParts = partsUnder(BodyParent);
  LegParts = partsUnder(LegsParent);
  for (int which = 0; which < 3; ++which) {
    const Slot s = slot(which);
    // checkSlot and purchaseSlot count on each part having this store item. At a slot price of 50,
    // part 0 costs 0 and each later part costs 50.
    for (size_t i = 0; i < s.parts.size(); ++i)
      s.parts[i]->add<r_StoreItem>([&](r_StoreItem& item) { item.CustomAwake(i == 0 ? 0 : s.price); });
  }
  LoadSelected();
  // Without the arrows there is no panel to run: the car keeps the parts just restored, and no
  // button is bound.
  if (!ChangeHeadRight) return;
  bind(ChangeHeadRight, *this, [this] { ChangeHead(true); });
  bind(ChangeHeadLeft, *this, [this] { ChangeHead(false); });
  bind(ChangeBodyRight, *this, [this] { ChangeBody(true); });
  bind(ChangeBodyLeft, *this, [this] { ChangeBody(false); });
  bind(ChangeLegsRight, *this, [this] { ChangeLegs(true); });
  bind(ChangeLegsLeft, *this, [this] { ChangeLegs(false); });
  DisableUI(scenes().current() == kPartsScene);
  bind(buyHead, *this, [this] { PurchaseItem(true, false, false); });
  bind(buyBody, *this, [this] { PurchaseItem(false, true, false); });
  bind(buyLegs, *this, [this] { PurchaseItem(false, false, true); });
  // Has to follow LoadSelected: checkSlot saves an unlocked part at once, so with the index still
  // at 0 it would overwrite the stored choice with the free first part.
  for (int which = 0; which < 3; ++which) checkSlot(which);
}

void r_MenuCostume::onFirstFrame() {
  if (txtRewardAmount) SetCash();
  LoadSelected();
}

// m_DefaultCash only starts a new wallet; one that exists keeps its amount. The wallet is created
// even when there is no label to show it.
void r_MenuCostume::SetCash() {
  if (!wallet::exists()) wallet::setCash(m_DefaultCash);
  if (txtRewardAmount) txtRewardAmount->setText(fmt::format("{} XP", wallet::cash()));
}

int r_MenuCostume::GetCash() const { return wallet::cash(); }

// Shows the stored choice but writes nothing back, so a fallback to part 0 stays unsaved until
// checkSlot or SaveSelected runs. With 3 parts a stored 3 is out of range and gives 0.
void r_MenuCostume::LoadSelected() {
  for (int which = 0; which < 3; ++which) {
    const Slot s = slot(which);
    if (s.parts.empty()) continue;
    if (s.index >= 0 && s.index < static_cast<int>(s.parts.size()))
      s.parts[static_cast<size_t>(s.index)]->setActive(false);
    const int stored = preferences().getInt(racing_keys::partChosen(PlayerName, s.key));
    // A part that the car no longer has falls back to the first.
    s.index = stored >= 0 && stored < static_cast<int>(s.parts.size()) ? stored : 0;
    // Sets all the parts, not just the chosen one, since more than one may be switched on in the
    // scene.
    for (size_t i = 0; i < s.parts.size(); ++i) s.parts[i]->setActive(static_cast<int>(i) == s.index);
    showValue(which);
    // Logs at the body's turn, by which time the head's index has already been restored.
    if (which == 1)
      logInfo("OUTPUT LOAD {} : ({}/{})", PlayerName, HeadIndex,
              preferences().getInt(racing_keys::partChosen(PlayerName, "_Head")));
  }
  if (txtRewardAmount) SetCash();
}

void r_MenuCostume::step(int which, bool right) {
  const Slot s = slot(which);
  if (s.parts.empty()) return;
  const int count = static_cast<int>(s.parts.size());
  s.parts[static_cast<size_t>(s.index)]->setActive(false);
  // Adding count keeps the sum from going negative: with 3 parts, left from 0 gives (0 - 1 + 3) %
  // 3 = 2, and right from 2 gives (2 + 1 + 3) % 3 = 0.
  s.index = (s.index + (right ? 1 : -1) + count) % count;
  s.parts[static_cast<size_t>(s.index)]->setActive(true);
  checkSlot(which);
}

// When several flags are set, the first in the order head, body, legs wins; with none set nothing
// happens. PurchaseItem follows the same rule.
void r_MenuCostume::CheckUnlocked(bool head, bool body, bool legs) {
  if (const int which = firstFlagged(head, body, legs); which >= 0) checkSlot(which);
}

// Brings the wallet line, the part label, the buy button and the price line in step with the part
// on show. An unlocked part becomes the saved choice at once; a locked one is only tried on, so
// the next LoadSelected goes back to the stored part.
void r_MenuCostume::checkSlot(int which) {
  if (txtRewardAmount) SetCash();
  const Slot s = slot(which);
  if (s.parts.empty()) return;
  showValue(which);
  const Ref<r_StoreItem> item = s.parts[static_cast<size_t>(s.index)]->get<r_StoreItem>();
  const bool unlocked = item->IsUnlocked(PlayerName);
  if (s.buy) s.buy->object().setActive(!unlocked);
  if (s.priceLine) s.priceLine->object().setActive(!unlocked);
  if (unlocked) return saveSlot(which);
  if (s.priceLine) s.priceLine->setText(fmt::format("Unlock For :XP {}", item->ItemPrice));
}

void r_MenuCostume::showValue(int which) {
  const Slot s = slot(which);
  if (!s.value || s.parts.empty()) return;
  const SceneObject& part = *s.parts[static_cast<size_t>(s.index)];
  // The place is counted from 1: index 1 of 4 parts reads "2/4" after the part's name.
  s.value->setPlainText(fmt::format("{}  {}/{}", part.name(), s.index + 1, s.parts.size()));
}

// Acts on each flag that is set, where PurchaseItem stops at the first.
void r_MenuCostume::SaveSelected(bool head, bool body, bool legs) {
  if (head) saveSlot(0);
  if (body) saveSlot(1);
  if (legs) saveSlot(2);
}

void r_MenuCostume::saveSlot(int which) {
  const Slot s = slot(which);
  preferences().setInt(racing_keys::partChosen(PlayerName, s.key), s.index);
}

void r_MenuCostume::PurchaseItem(bool head, bool body, bool legs) {
  if (const int which = firstFlagged(head, body, legs); which >= 0) purchaseSlot(which);
}

void r_MenuCostume::purchaseSlot(int which) {
  const Slot s = slot(which);
  if (s.parts.empty()) return;
  if (txtRewardAmount) txtRewardAmount->setText(fmt::format("{} XP", wallet::cash()));
  const Ref<r_StoreItem> item = s.parts[static_cast<size_t>(s.index)]->get<r_StoreItem>();
  // A refused purchase leaves the stored choice and the buttons as they were.
  if (!item->Purchase(GetCash(), PlayerName)) return TriggerPopupText("You Dont Have Enough Money");
  saveSlot(which);
  // Reads the wallet and the lock again after the purchase, so that the panel shows their new
  // state.
  checkSlot(which);
  TriggerPopupText("You Have Successfully Purchased!");
}

// Reads the children afresh instead of the cached lists, so it does not depend on onWake having
// run.
std::vector<Ref<SceneObject>> r_MenuCostume::GetParts(bool head, bool body, bool legs) const {
  switch (firstFlagged(head, body, legs)) {
    case 0: return partsUnder(HeadParent);
    case 1: return partsUnder(BodyParent);
    case 2: return partsUnder(LegsParent);
    default: return {};
  }
}

void r_MenuCostume::TriggerPopupText(const std::string& text) {
  // A popup still counting down would otherwise hide the new message early: with one shown at 0 s
  // and the next at 0.6 s, the panel would close at 1 s instead of 1.6 s.
  stopSequences();
  start(popup(text));
}

// Takes the text by value, because the coroutine keeps its own copy across the wait, while a
// reference could be left dangling once the caller has returned.
TimedSequence r_MenuCostume::popup(std::string text) {
  if (!popupBuy) co_return;
  popupBuy->setActive(true);
  if (txtPopupBuy) txtPopupBuy->setText(text);
  co_await seconds(kPopupSeconds);
  popupBuy->setActive(false);
}

// True shows the canvas and false hides it.
void r_MenuCostume::DisableUI(bool enabled) {
  if (Canvas) Canvas->setActive(enabled);
}

}  // namespace kelvard
