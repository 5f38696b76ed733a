#include "core/avatar/skin_shop.h"

#include <fmt/format.h>

#include "core/account/authentication.h"
#include "core/avatar/character_data.h"
#include "core/services/feedback.h"
#include "core/services/prefs_handler.h"
#include "platform/content/asset.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace kelvard {
namespace {

constexpr float kNoticeSeconds = 3;

std::string folderOf(int team) { return team == 1 ? "Characters/Team1" : "Characters/Team2"; }

/// The default decimal text, without its sign.
std::string shortfallText(float shortfall) {
  std::string text = fmt::format("{}", shortfall);
  std::erase(text, '-');
  return text;
}

}  // namespace

namespace character_keys {
std::string selected(int team) { return team == 1 ? "Player1" : "Player2"; }
std::string skin(const std::string& character) { return character + "Skin"; }
std::string bought(const std::string& character, int skin) { return fmt::format("Bought: {}Skin{}", character, skin); }
}  // namespace character_keys

void CharacterSlotManager::describe(Type<CharacterSlotManager>& type) {
  type.field("team1_content", &CharacterSlotManager::team1_content)
      .field("team2_content", &CharacterSlotManager::team2_content)
      .field("team_template", &CharacterSlotManager::team_template)
      .field("loadingPan", &CharacterSlotManager::loadingPan);
  type.method("refresh", &CharacterSlotManager::refresh);
}

float CharacterSlotManager::CompareExperience(float value) const {
  return Authentication::instance->MyAccount.experience - value;
}

void CharacterSlotManager::refresh() {
  stopSequences();
  start(build());
}

std::vector<CharacterSlotManager::Item> CharacterSlotManager::itemsOf(int team) const {
  std::vector<Item> items;
  for (const Template& character : Template::inFolder(folderOf(team))) {
    const Ref<m_CharacterData> data = character.prototype().inChildren<m_CharacterData>(Inactive::Include);
    if (!data || character.name() == "Example" || data->textureIconBone.empty()) continue;
    const r_Texture& first = data->textureIconBone.front();
    for (size_t skin = 0; skin < first.costumePlayer.size(); ++skin) {
      Sprite icon = skin < first.iconPlayer.size() ? first.iconPlayer[skin] : Sprite();
      // Without icons of its own, a skin shows its portrait.
      if (!icon) icon = findAsset<Texture>(fmt::format("portraits/{}/{}", character.name(), skin));
      items.push_back({team, character.name(), static_cast<int>(skin), data->Price, icon});
    }
  }
  return items;
}

TimedSequence CharacterSlotManager::build() {
  co_await nextFrame();
  if (loadingPan) loadingPan->setActive(true);
  for (const Ref<SceneObject>& content : {team1_content, team2_content}) {
    if (!content) continue;
    for (const Ref<SceneObject>& button : content->children()) destroyNow(*button);
  }
  for (int team : {1, 2}) {
    // A shop of one side only, as in the match's character panels, leaves the other's list out.
    if (!(team == 1 ? team1_content : team2_content)) continue;
    bool first = true;
    for (const Item& item : itemsOf(team)) {
      addButton(item, first);
      first = false;
    }
  }
  if (loadingPan) loadingPan->setActive(false);
}

void CharacterSlotManager::addButton(const Item& item, bool free) {
  const Ref<SceneObject> button =
      instantiate(team_template, {.parent = item.team == 1 ? team1_content : team2_content});
  const std::vector<Ref<SceneObject>> parts = button->children();
  if (!parts.empty()) {
    if (const Ref<Image> icon = parts[0]->get<Image>()) icon->sprite = item.icon;
  }
  const bool owned = free || m_PrefsHandler::GetInt(character_keys::bought(item.character, item.skin)) == 1;
  const bool chosen = owned && m_PrefsHandler::GetString(character_keys::selected(item.team)) == item.character &&
                      m_PrefsHandler::GetInt(character_keys::skin(item.character)) == item.skin;
  if (parts.size() > 2) parts[2]->setActive(chosen);
  const std::string label = owned            ? (chosen ? "YES" : "NO")
                            : item.team == 1 ? fmt::format("Price {} XP", item.price)
                                             : fmt::format("Price: {}", item.price);
  if (const Ref<Text> text = button->inChildren<Text>(Inactive::Include)) text->setPlainText(label);
  button->get<Button>()->onClick.listen(*this, [this, item, free](const Value&) { selectOrBuy(item, free); });
}

void CharacterSlotManager::selectOrBuy(const Item& item, bool free) {
  Account& account = Authentication::instance->MyAccount;
  const bool owned = free || m_PrefsHandler::GetInt(character_keys::bought(item.character, item.skin)) == 1;
  if (!owned) {
    const float price = static_cast<float>(item.price);
    if (account.experience < price) {
      Feedback::ShowPopup(fmt::format("You Need {} More XP To Buy!", shortfallText(CompareExperience(price))),
                          kNoticeSeconds);
      return;
    }
    m_PrefsHandler::SetInt(character_keys::bought(item.character, item.skin), 1);
    AccountUtility::Spend(price);
    Feedback::ShowPopup("You just purchased a new character", kNoticeSeconds);
  }
  m_PrefsHandler::SetString(character_keys::selected(item.team), item.character);
  m_PrefsHandler::SetInt(character_keys::skin(item.character), item.skin);
  refresh();
}

}  // namespace kelvard
