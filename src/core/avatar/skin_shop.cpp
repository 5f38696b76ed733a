/*
 * Builds the character shop's buttons and handles choosing and buying. CharacterShop runs the
 * shared cycle: refresh starts build, which clears the lists, asks for each side's items and gives
 * each button its look and click handler; a click reaches selectOrBuy, which stores the choice and
 * refreshes again. CharacterSlotManager sells skins one by one, while CharacterSlotManager1 sells
 * whole characters. Purchases and selections live in m_PrefsHandler and prices are paid from the
 * account's experience, so the buttons hold no state that a rebuild would lose.
 */
#include "core/avatar/skin_shop.h"

#include <fmt/format.h>

#include "core/account/authentication.h"
#include "core/avatar/character_data.h"
#include "core/services/feedback.h"
#include "core/services/prefs_handler.h"
#include "platform/content/asset.h"
#include "platform/scene/log.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace kelvard {
namespace {

constexpr float kNoticeSeconds = 3;

std::string folderOf(int team) { return team == 1 ? "Characters/Team1" : "Characters/Team2"; }

/// The default decimal text, without its sign.
std::string shortfallText(float shortfall) {
  // CompareExperience gives experience minus price, which is negative when the player is short:
  // 250.5 against 1000 gives -749.5, shown as "749.5".
  std::string text = fmt::format("{}", shortfall);
  std::erase(text, '-');
  return text;
}

}  // namespace

namespace character_keys {
// These strings are the storage format: changing one makes saved selections or purchases
// unreadable. Any team other than 1 maps to the second key.
std::string selected(int team) { return team == 1 ? "Player1" : "Player2"; }
std::string skin(const std::string& character) { return character + "Skin"; }
// Skin 2 of "Soldier0" is stored under "Bought: Soldier0Skin2". Whole characters use the separate
// form "Char2: Soldier0", so a purchase in one shop is not recorded for the other.
std::string bought(const std::string& character, int skin) { return fmt::format("Bought: {}Skin{}", character, skin); }
std::string boughtCharacter(int team, const std::string& character) {
  return fmt::format("Char{}: {}", team, character);
}
}  // namespace character_keys

// Zero or more means the price can be paid. Authentication::instance must exist.
float CharacterShop::CompareExperience(float value) const {
  return Authentication::instance->MyAccount.experience - value;
}

std::string CharacterShop::shortfall(float price) const { return shortfallText(CompareExperience(price)); }

void CharacterShop::refresh() {
  // Drops a build that is still waiting for its frame, so repeated refreshes lead to one rebuild.
  stopSequences();
  start(build());
}

TimedSequence CharacterShop::build() {
  // A refresh often starts inside the click handler of a button that is about to be destroyed.
  // Waiting a frame lets that handler return before destroyNow removes the button and the item
  // captured with it.
  co_await nextFrame();
  if (loadingPan) loadingPan->setActive(true);
  for (const Ref<SceneObject>& content : {team1_content, team2_content}) {
    if (!content) continue;
    for (const Ref<SceneObject>& button : content->children()) destroyNow(*button);
  }
  for (int team : {1, 2}) {
    // A shop of one side only, as in the match's character panels, leaves the other's list out.
    if (!(team == 1 ? team1_content : team2_content)) continue;
    for (const Item& item : itemsOf(team)) addButton(item);
  }
  if (loadingPan) loadingPan->setActive(false);
}

void CharacterShop::addButton(const Item& item) {
  const Ref<SceneObject> button =
      instantiate(team_template, {.parent = item.team == 1 ? team1_content : team2_content});
  // The order of the template's children matters: child 0 carries the icon and child 2 the mark of
  // the chosen item. Either may be missing, but the Button on the root is required.
  const std::vector<Ref<SceneObject>> parts = button->children();
  if (!parts.empty()) {
    if (const Ref<Image> icon = parts[0]->get<Image>()) icon->sprite = item.icon;
  }
  const Look look = lookOf(item);
  if (parts.size() > 2) parts[2]->setActive(look.marked);
  if (const Ref<Text> text = button->inChildren<Text>(Inactive::Include)) text->setPlainText(look.label);
  // The item is captured by copy, because the list from itemsOf is gone once build has finished.
  button->get<Button>()->onClick.listen(*this, [this, item](const Value&) { selectOrBuy(item); });
}

std::vector<CharacterShop::Item> CharacterSlotManager::itemsOf(int team) const {
  std::vector<Item> items;
  for (const Template& character : Template::inFolder(folderOf(team))) {
    const Ref<m_CharacterData> data = character.prototype().inChildren<m_CharacterData>(Inactive::Include);
    if (!data || character.name() == "Example" || data->textureIconBone.empty()) continue;
    const r_Texture& first = data->textureIconBone.front();
    for (size_t skin = 0; skin < first.costumePlayer.size(); ++skin) {
      Sprite icon = skin < first.iconPlayer.size() ? first.iconPlayer[skin] : Sprite();
      // Without icons of its own, a skin shows its portrait.
      if (!icon) icon = findAsset<Texture>(fmt::format("portraits/{}/{}", character.name(), skin));
      // items.empty() is evaluated before the item is added, so it is true just for the first skin
      // found. The list is built per team, which gives each side one free skin.
      items.push_back({team, character.name(), static_cast<int>(skin), data->Price, icon, items.empty()});
    }
  }
  return items;
}

bool CharacterSlotManager::owns(const Item& item) const {
  return item.free || m_PrefsHandler::GetInt(character_keys::bought(item.character, item.skin)) == 1;
}

CharacterShop::Look CharacterSlotManager::lookOf(const Item& item) const {
  if (!owns(item)) {
    return {item.team == 1 ? fmt::format("Price {} XP", item.price) : fmt::format("Price: {}", item.price)};
  }
  // Both must match, since a character appears once per skin: with "Soldier0" selected and skin 2
  // stored, its button for skin 1 still says "NO".
  const bool chosen = m_PrefsHandler::GetString(character_keys::selected(item.team)) == item.character &&
                      m_PrefsHandler::GetInt(character_keys::skin(item.character)) == item.skin;
  return {chosen ? "YES" : "NO", chosen};
}

void CharacterSlotManager::selectOrBuy(const Item& item) {
  if (!owns(item)) {
    const float price = static_cast<float>(item.price);
    // Experience equal to the price is enough: 100 buys an item priced 100, while 99 brings up the
    // notice and changes nothing.
    if (Authentication::instance->MyAccount.experience < price) {
      Feedback::ShowPopup(fmt::format("You Need {} More XP To Buy!", shortfall(price)), kNoticeSeconds);
      return;
    }
    m_PrefsHandler::SetInt(character_keys::bought(item.character, item.skin), 1);
    AccountUtility::Spend(price);
    Feedback::ShowPopup("You just purchased a new character", kNoticeSeconds);
  }
  // Reached by owned items and fresh purchases alike, so buying also selects. The skin is stored
  // per character, and choosing another character later does not erase it.
  m_PrefsHandler::SetString(character_keys::selected(item.team), item.character);
  m_PrefsHandler::SetInt(character_keys::skin(item.character), item.skin);
  refresh();
}

std::vector<CharacterShop::Item> CharacterSlotManager1::itemsOf(int team) const {
  std::vector<Item> items;
  for (const Template& character : Template::inFolder(folderOf(team))) {
    if (character.name() == "Example") continue;
    SceneObject& body = character.prototype();
    const Ref<PlayerConfig> config = body.inChildren<PlayerConfig>(Inactive::Include);
    const Ref<m_CharacterData> data = body.inChildren<m_CharacterData>(Inactive::Include);
    // The bodies carry their price on their skins; a character's own setting, where it has one, comes first.
    if (!config && !data) continue;
    Sprite icon = config ? config->Icon : Sprite();
    if (!icon) icon = findAsset<Texture>(fmt::format("portraits/{}/0", character.name()));
    // One entry per character; skin and free are not given, so they keep their defaults. The
    // data->Price branch is sound because the check above skips bodies that have neither
    // component.
    items.push_back(
        {.team = team, .character = character.name(), .price = config ? config->Price : data->Price, .icon = icon});
  }
  return items;
}

std::string CharacterSlotManager1::selectedOf(int team) {
  return m_PrefsHandler::GetString(character_keys::selected(team), team == 1 ? "Mercenary0" : "Soldier0");
}

bool CharacterSlotManager1::owns(const Item& item) const {
  return m_PrefsHandler::GetInt(character_keys::boughtCharacter(item.team, item.character), 0) == 1;
}

CharacterShop::Look CharacterSlotManager1::lookOf(const Item& item) const {
  // Ownership comes first, so the fallback name from selectedOf is marked as chosen only when its
  // purchase is recorded.
  if (!owns(item)) return {fmt::format("{} XP", item.price)};
  const bool chosen = selectedOf(item.team) == item.character;
  if (item.team == 1) logInfo("{}", chosen ? "Equals" : "dont equal");
  return {chosen ? "YES" : "NO", chosen};
}

void CharacterSlotManager1::selectOrBuy(const Item& item) {
  if (!owns(item)) {
    const float price = static_cast<float>(item.price);
    if (Authentication::instance->MyAccount.experience < price) {
      Feedback::ShowPopup(fmt::format("You need {} more XP", shortfall(price)), kNoticeSeconds);
      return refresh();
    }
    AccountUtility::Spend(price);
    m_PrefsHandler::SetInt(character_keys::boughtCharacter(item.team, item.character), 1);
    Feedback::ShowPopup("You just purchased a new character", kNoticeSeconds);
  }
  // Only the character is stored. Its skin key is left alone, so a skin picked earlier for this
  // character remains in effect.
  m_PrefsHandler::SetString(character_keys::selected(item.team), item.character);
  refresh();
}

}  // namespace kelvard
