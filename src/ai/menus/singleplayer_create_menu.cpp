/*
 * Builds the offline menu from the unlock lists in the preferences and writes the player's choices
 * into the shared match settings. On waking, the menu reads which enemy types and modes are open;
 * on its first frame it applies the last choices. A new enemy type or mode is stored first and
 * then reloads the scene, so that menu and map slots wake with the matching lists. The number
 * pickers feed the settings in two ways: plain ones through their text, which the menu reads, and
 * enemy counts directly.
 */
#include "ai/menus/singleplayer_create_menu.h"

#include "ai/menus/mission_handler.h"
#include "ai/offline/enemy_types.h"
#include "ai/offline/unlocks.h"
#include "ai/saves/saving.h"
#include "core/account/account.h"
#include "core/game_data/game_resources.h"
#include "core/services/feedback.h"
#include "core/services/scene_names.h"
#include "match/connect/connect_menu.h"
#include "platform/net/network_session.h"
#include "platform/scene/scenes.h"
#include "platform/scene/type.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

constexpr std::string_view kLastEnemy = "LastSpEnemy";
constexpr std::string_view kLastMode = "LastSpMode";
// The enemy-count pickers' places in their lists, and the counts they stand at.
constexpr std::string_view kSoldierCountIndex = "MaxAIH";
// The counts are only written in these pickers; on the next visit the place in the list is read
// back and the count follows from it.
constexpr std::string_view kSoldierCount = "MaxAIIH";
constexpr std::string_view kZombieCountIndex = "MaxAIZ";
constexpr std::string_view kZombieCount = "MaxAIIZ";
constexpr float kLockedMapPopup = 4;  // seconds

// Splits at semicolons and keeps empty pieces: "Zombies;" gives "Zombies" and an empty string, and
// an empty text gives one empty string. Entries need a name, since an empty one would match that
// last piece.
std::vector<std::string> pieces(std::string_view list) {
  std::vector<std::string> found;
  size_t start = 0;
  while (start <= list.size()) {
    // Past the last semicolon find returns npos, which min brings down to the list's size. Without
    // that, end + 1 would wrap to 0 and the loop would start over for ever.
    const size_t end = std::min(list.find(';', start), list.size());
    found.emplace_back(list.substr(start, end - start));
    start = end + 1;
  }
  return found;
}

bool has(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

// Reads the number at the start of the text, so "12 kills" gives 12. A text without a leading
// number, or with one too large for an int, throws in stoi and counts as 0.
int shownNumber(const Ref<Text>& text) {
  if (!text) return 0;
  try {
    return std::stoi(text->text());
  } catch (const std::exception&) {
    return 0;
  }
}

void setActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->setActive(active);
}

bool inMenuScene() { return scenes().current() == scene_names::SingleplayerMenu; }

}  // namespace

void SingleplayerGameMode::describe(Type<SingleplayerGameMode>& type) {
  // selectedOnStart is not described here: markLastChoices sets it from the preferences.
  type.field("name", &SingleplayerGameMode::name)
      .field("button", &SingleplayerGameMode::button)
      .field("check", &SingleplayerGameMode::check)
      .field("padlock", &SingleplayerGameMode::padlock);
}

void SingleplayerCreateMenu::describe(Type<SingleplayerCreateMenu>& type) {
  type.field("Main", &SingleplayerCreateMenu::Main)
      .field("Maps", &SingleplayerCreateMenu::Maps)
      .field("FindObjectModText", &SingleplayerCreateMenu::FindObjectModText)
      .field("GetNumberOfKillsModText", &SingleplayerCreateMenu::GetNumberOfKillsModText)
      .field("TimeModText", &SingleplayerCreateMenu::TimeModText)
      .field("WaveModText", &SingleplayerCreateMenu::WaveModText)
      .field("objectsToFindText", &SingleplayerCreateMenu::objectsToFindText)
      .field("zombiesToKillText", &SingleplayerCreateMenu::zombiesToKillText)
      .field("matchTimeText", &SingleplayerCreateMenu::matchTimeText)
      .field("maxAiPerPlayerText", &SingleplayerCreateMenu::maxAiPerPlayerText)
      .field("maxHAiPerPlayerText", &SingleplayerCreateMenu::maxHAiPerPlayerText)
      .field("singleplayerGameModes", &SingleplayerCreateMenu::singleplayerGameModes)
      .field("singlePlayerEnemys", &SingleplayerCreateMenu::singlePlayerEnemys);
  type.state("gameMode", &SingleplayerCreateMenu::gameMode)
      .state("selectedMap", &SingleplayerCreateMenu::selectedMap)
      .state("defaultUnlockedMap", &SingleplayerCreateMenu::defaultUnlockedMap);
  // Buttons go through ChooseEnemy and ChooseMode, which check the locks and store the choice.
  // SetEnemy and SetGameMode do neither of these jobs in full, so they are not offered by name.
  type.method("SetScreen", &SingleplayerCreateMenu::SetScreen)
      .method("ChooseEnemy", &SingleplayerCreateMenu::ChooseEnemy)
      .method("ChooseMode", &SingleplayerCreateMenu::ChooseMode)
      .method("Play", &SingleplayerCreateMenu::Play);
}

void SingleplayerCreateMenu::onWake() {
  Instance = this;
  // In another scene the menu hides itself, but Instance is already set, so pickers there can
  // still reach SetMatchValues.
  if (!inMenuScene()) {
    object().setActive(false);
    return;
  }
  // A match started from here is no campaign mission and no saved game, whatever was played before.
  MissionHandler::leaveCampaign();
  Save::end();
  if (Maps) {
    // Inactive slots are searched too, because the map screen may be hidden now. The name has to
    // be known before setUp, which writes it as the first open map.
    for (const Ref<SingleplayerMapSlot>& slot : Maps->allInChildren<SingleplayerMapSlot>(Inactive::Include)) {
      if (!slot->setSelectedOnStart) continue;
      defaultUnlockedMap = slot->mapName;
      break;
    }
  }
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  // SingleplayerEntry clears the enemy type, so coming from the main menu takes the stored one.
  // After a reload by ChooseEnemy it is already set and stays.
  if (settings && settings->enemyType.empty())
    settings->enemyType =
        preferences().hasKey(kLastEnemy) ? preferences().getString(kLastEnemy) : std::string(enemy_types::Zombies);
  setUp();
}

void SingleplayerCreateMenu::setUp() {
  unlockedGameModes.clear();
  seedMaps();
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  const std::string enemy = settings ? settings->enemyType : std::string(enemy_types::Zombies);
  const std::string modesKey = unlocks::modesKey(enemy);
  // Modes are unlocked per enemy type, while the enemy types share one list. A missing key means
  // this enemy type has no progress yet, so it starts with the default mode.
  if (preferences().hasKey(modesKey)) {
    unlockedEnemys = pieces(preferences().getString(unlocks::kUnlockedEnemies));
    unlockedGameModes = pieces(preferences().getString(modesKey));
  } else {
    preferences().setString(modesKey, defaultUnlockedMode);
    unlockedGameModes.emplace_back(offline_modes::SpFind);
    if (!preferences().hasKey(unlocks::kUnlockedEnemies))
      preferences().setString(unlocks::kUnlockedEnemies, defaultUnlockedEnemy);
    // The enemy types unlocked so far stay open on the first visit of another enemy type too.
    unlockedEnemys = pieces(preferences().getString(unlocks::kUnlockedEnemies));
  }
  // The marks come first, since showLocks ticks an entry only if it is both open and marked.
  markLastChoices();
  showLocks();
  // The ticks follow the stored choice, but the enemy type in use comes from the match settings.
  // This takes the tick off the first entry, the zombies, when another type is in use.
  if (enemy != enemy_types::Zombies && !singlePlayerEnemys.empty()) setActive(singlePlayerEnemys.front().check, false);
}

void SingleplayerCreateMenu::seedMaps() {
  for (const SingleplayerGameMode& enemy : singlePlayerEnemys) {
    for (const SingleplayerGameMode& mode : singleplayerGameModes) {
      const std::string key = unlocks::mapsKey(enemy.name, mode.name);
      // Each pair of enemy type and mode has a map list of its own: three types and four modes
      // make twelve keys. Lists that exist are left alone, which keeps the player's progress.
      if (!preferences().hasKey(key)) preferences().setString(key, defaultUnlockedMap);
    }
  }
}

void SingleplayerCreateMenu::markLastChoices() {
  if (!preferences().hasKey(kLastMode)) preferences().setString(kLastMode, offline_modes::SpFind);
  if (!preferences().hasKey(kLastEnemy)) preferences().setString(kLastEnemy, enemy_types::Zombies);
  const auto mark = [](std::vector<SingleplayerGameMode>& entries, const std::string& chosen) {
    // A stored name that matches no entry changes nothing. Otherwise each mark is rewritten, so an
    // earlier one does not linger.
    const bool known = std::ranges::any_of(entries, [&](const auto& entry) { return entry.name == chosen; });
    if (!known) return;
    for (SingleplayerGameMode& entry : entries) entry.selectedOnStart = entry.name == chosen;
  };
  mark(singleplayerGameModes, preferences().getString(kLastMode));
  mark(singlePlayerEnemys, preferences().getString(kLastEnemy));
}

void SingleplayerCreateMenu::showLocks() {
  const auto show = [](std::vector<SingleplayerGameMode>& entries, const std::vector<std::string>& unlocked) {
    for (SingleplayerGameMode& entry : entries) {
      const bool open = has(unlocked, entry.name);
      setActive(entry.check, open && entry.selectedOnStart);
      setActive(entry.padlock, !open);
    }
  };
  show(singleplayerGameModes, unlockedGameModes);
  show(singlePlayerEnemys, unlockedEnemys);
}

void SingleplayerCreateMenu::onFirstFrame() {
  // The numbers on show go into the settings first; the mode applied below then writes its own
  // value again.
  SetMatchValuesInit();
  // The last choices apply themselves, without reloading the menu.
  for (const SingleplayerGameMode& enemy : singlePlayerEnemys) {
    // SetEnemy does not look at locks, so the test is made here. SetGameMode makes its own, and
    // the loop below can go without.
    if (enemy.selectedOnStart && has(unlockedEnemys, enemy.name)) SetEnemy(enemy.name);
  }
  for (const SingleplayerGameMode& mode : singleplayerGameModes) {
    if (mode.selectedOnStart) SetGameMode(mode.name);
  }
  // From here on a choice reloads the scene. The map slots read their list when they wake, so the
  // reload is what brings their locks up to date.
  reloads_ = true;
}

void SingleplayerCreateMenu::SetScreen(int screen) {
  // Any other number is ignored, as it would hide both screens.
  if (screen != 0 && screen != 1) return;
  setActive(Main, screen == 0);
  setActive(Maps, screen == 1);
}

void SingleplayerCreateMenu::SetGameMode(std::string mode) {
  for (const SingleplayerGameMode& entry : singleplayerGameModes) setActive(entry.check, entry.name == mode);
  if (!has(unlockedGameModes, mode)) return;
  // A locked mode has returned by now, so gameMode and the settings keep the last open one.
  // gameMode must be set before SetMatchValues, which uses it to pick the value to write.
  gameMode = mode;
  if (const Ref<ConnectMenu> settings = ConnectMenu::instance) settings->gameMode = mode;
  setActive(FindObjectModText, mode == offline_modes::SpFind);
  setActive(GetNumberOfKillsModText, mode == offline_modes::SpKill);
  setActive(TimeModText, mode == offline_modes::SpTime);
  setActive(WaveModText, mode == offline_modes::SpWave);
  SetMatchValues();
}

void SingleplayerCreateMenu::SetEnemy(std::string enemy) {
  if (const Ref<ConnectMenu> settings = ConnectMenu::instance) settings->enemyType = enemy;
  for (const SingleplayerGameMode& entry : singlePlayerEnemys) setActive(entry.check, entry.name == enemy);
}

void SingleplayerCreateMenu::SetMatchValues() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  if (!settings) return;
  // In the menu's scene just the chosen mode's value is written: with "25" shown in the kills
  // mode, zombiesToKill becomes 25 and the rest stay. Elsewhere the whole set is written.
  if (!inMenuScene()) return SetMatchValuesInit();
  if (gameMode == offline_modes::SpFind) settings->objectsToFind = shownNumber(objectsToFindText);
  if (gameMode == offline_modes::SpKill) settings->zombiesToKill = shownNumber(zombiesToKillText);
  if (gameMode == offline_modes::SpWave) settings->maxAi = shownNumber(maxAiPerPlayerText);
  if (gameMode == offline_modes::SpTime) settings->MatchTime = shownNumber(matchTimeText);
}

// Writes the shown numbers whatever the mode. maxAi is not among them: it comes from
// SetMatchValues in the wave mode, or from the picker of the match's count.
void SingleplayerCreateMenu::SetMatchValuesInit() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  if (!settings) return;
  settings->objectsToFind = shownNumber(objectsToFindText);
  settings->zombiesToKill = shownNumber(zombiesToKillText);
  settings->maxZ = shownNumber(maxAiPerPlayerText);
  settings->maxH = shownNumber(maxHAiPerPlayerText);
  settings->MatchTime = shownNumber(matchTimeText);
}

void SingleplayerCreateMenu::ChooseEnemy(std::string enemy) {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  // Choosing the type already in use stops here, which avoids a pointless reload.
  if (!settings || settings->enemyType == enemy) return;
  if (enemy != enemy_types::Zombies && !has(unlockedEnemys, enemy)) {
    Feedback::ShowPopup("To unlock this enemy type you need to complete all maps for all modes", 3);
    return;
  }
  SetEnemy(enemy);
  preferences().setString(kLastEnemy, enemy);
  const std::string key = unlocks::modesKey(enemy);
  // Gives a type chosen for the first time its opening mode, so setUp finds the key after the
  // reload.
  if (!preferences().hasKey(key)) preferences().setString(key, "SpFind Object;");
  if (reloads_) scenes().load(scene_names::SingleplayerMenu);
}

void SingleplayerCreateMenu::ChooseMode(std::string mode) {
  // The find mode is open from the start and is never refused here. The messages follow the order
  // of unlocking: find, kills, time, then waves.
  if (mode != offline_modes::SpFind && !has(unlockedGameModes, mode)) {
    const char* why =
        mode == offline_modes::SpKill
            ? "You must complete every map for the find object game mode before you unlock this game mode."
        : mode == offline_modes::SpTime
            ? "You must complete every map for the kills game mode before you unlock this game mode."
            : "You must complete every map for the time survival game mode before you unlock this game "
              "mode.";
    Feedback::ShowPopup(why, 3);
    return;
  }
  SetGameMode(mode);
  // Stored before the reload, because the menu that wakes next marks its last choice from this
  // key.
  preferences().setString(kLastMode, mode);
  if (reloads_) scenes().load(scene_names::SingleplayerMenu);
}

void SingleplayerCreateMenu::Play() {
  if (selectedMap.empty()) return;
  // Takes the numbers over once more, so the match gets what the texts show at this moment.
  SetMatchValues();
  Feedback::ShowPopup("LOADING", Feedback::kUntilSceneChange);
  if (Feedback::instance && Feedback::instance->Loading) Feedback::instance->Loading->setActive(true);
  scenes().loadAsync(selectedMap);
}

void SingleplayerMapSlot::describe(Type<SingleplayerMapSlot>& type) {
  type.field("setSelectedOnStart", &SingleplayerMapSlot::setSelectedOnStart)
      .field("mapName", &SingleplayerMapSlot::mapName)
      .field("lockIcon", &SingleplayerMapSlot::lockIcon)
      .field("tickIcon", &SingleplayerMapSlot::tickIcon);
  type.state("isLocked", &SingleplayerMapSlot::isLocked);
  type.method("Choose", &SingleplayerMapSlot::Choose);
}

void SingleplayerMapSlot::onWake() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  if (settings)
    unlockedMaps = pieces(preferences().getString(unlocks::mapsKey(settings->enemyType, settings->gameMode)));
  // Without match settings no list is read, and the slot stays locked. A list "A;B;" opens the
  // slots named A and B.
  isLocked = !has(unlockedMaps, mapName);
  // isLocked has to be set first: Choose turns a locked slot away with a popup, which must not
  // appear while the menu opens.
  if (setSelectedOnStart && !isLocked) Choose();
  setActive(lockIcon, isLocked);
}

void SingleplayerMapSlot::Choose() {
  if (isLocked) {
    Feedback::ShowPopup("You need to unlock the maps before this one for this game mode before you can play this one!",
                        kLockedMapPopup);
    return;
  }
  for (const Ref<SingleplayerMapSlot>& slot : findAll<SingleplayerMapSlot>())
    setActive(slot->tickIcon, slot.get() == this);
  // Play loads this name as a scene, so mapName has to be the name of the map's scene.
  if (const Ref<SingleplayerCreateMenu> menu = SingleplayerCreateMenu::Instance) menu->selectedMap = mapName;
}

void SpListHandler::describe(Type<SpListHandler>& type) {
  type.field("text", &SpListHandler::text)
      .field("numbers", &SpListHandler::numbers)
      .field("index", &SpListHandler::index)
      .field("startIndex", &SpListHandler::startIndex);
  type.method("Next", &SpListHandler::Next).method("Previous", &SpListHandler::Previous);
}

// The three pickers take their fields and buttons from the base and differ only in the count
// handed to its constructor.
void ListHandlerMaxAi::describe(Type<ListHandlerMaxAi>& type) { type.base<SpListHandler>(); }
void ListHandlerMaxAiH::describe(Type<ListHandlerMaxAiH>& type) { type.base<SpListHandler>(); }
void ListHandlerMaxAiZ::describe(Type<ListHandlerMaxAiZ>& type) { type.base<SpListHandler>(); }

// With the numbers 5, 10 and 20, index 2 gives 20 and index 3 gives 0. An empty list gives 0 as
// well.
int SpListHandler::value() const { return index >= 0 && index < static_cast<int>(numbers.size()) ? numbers[index] : 0; }

void SpListHandler::show() {
  if (text) text->setPlainText(numbers.empty() ? std::string() : std::to_string(value()));
}

void SpListHandler::onWake() {
  // A plain picker keeps nothing in the preferences. It shows its number now, and afterWake has
  // the menu read it at the end of the frame.
  if (counts_ == EnemyCount::None) {
    show();
    if (const Ref<GameResources> resources = GameResources::instance) {
      resources->start(afterWake());
    } else {
      start(afterWake());
    }
    return;
  }
  // The match's own count is not kept, so it begins at startIndex on each wake; a startIndex of -1
  // becomes 0.
  const bool kept = counts_ != EnemyCount::OfMatch;
  const std::string_view indexKey = counts_ == EnemyCount::Soldiers ? kSoldierCountIndex : kZombieCountIndex;
  const int fallback = std::max(startIndex, 0);
  if (kept && preferences().hasKey(indexKey)) {
    index = preferences().getInt(indexKey);
    // A stored place may lie outside the list, such as 6 in a list of four numbers; the picker
    // then starts at its fallback.
    if (index < 0 || index >= static_cast<int>(numbers.size())) index = fallback;
  } else {
    index = fallback;
    if (kept) preferences().setInt(indexKey, index);
  }
  show();
  // Stored even if the player never touches the picker, so the settings match the number on show.
  storeEnemyCount();
}

TimedSequence SpListHandler::afterWake() {
  co_await endOfFrame();
  // The text is written before the menu is called, because SetMatchValues reads the number from
  // the text and not from the picker.
  show();
  if (const Ref<SingleplayerCreateMenu> menu = SingleplayerCreateMenu::Instance) menu->SetMatchValues();
}

void SpListHandler::onEnable() {
  // Before waking, the index has not been read from the preferences, and storing it would
  // overwrite the kept one. Later, showing the picker again puts its count back into the settings,
  // which other code here writes too.
  if (counts_ != EnemyCount::None && hasWoken()) storeEnemyCount();
}

void SpListHandler::storeEnemyCount() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  if (!settings) return;
  switch (counts_) {
    case EnemyCount::None: return;
    case EnemyCount::OfMatch: settings->maxAi = value(); return;
    case EnemyCount::Soldiers:
      settings->maxH = value();
      // Place and count are stored together, so the two keys do not drift apart.
      preferences().setInt(kSoldierCountIndex, index);
      preferences().setInt(kSoldierCount, value());
      return;
    case EnemyCount::Zombies:
      settings->maxZ = value();
      preferences().setInt(kZombieCountIndex, index);
      preferences().setInt(kZombieCount, value());
      return;
  }
}

void SpListHandler::Next() {
  // Stops at the last number and does not wrap round. An empty list returns here too, as 1 is not
  // below 0.
  if (index + 1 >= static_cast<int>(numbers.size())) return;
  index += 1;
  stepped();
}

void SpListHandler::Previous() {
  if (index <= 0 || index >= static_cast<int>(numbers.size())) return;
  index -= 1;
  stepped();
}

void SpListHandler::stepped() {
  show();
  // Enemy counts write the settings themselves. For a plain picker the menu reads the text again,
  // so show has to run first.
  if (counts_ != EnemyCount::None) return storeEnemyCount();
  if (const Ref<SingleplayerCreateMenu> menu = SingleplayerCreateMenu::Instance) menu->SetMatchValues();
}

void SingleplayerEntry::describe(Type<SingleplayerEntry>& type) {
  type.method("OpenSingleplayer", &SingleplayerEntry::OpenSingleplayer)
      .method("OpenCampaign", &SingleplayerEntry::OpenCampaign);
}

void SingleplayerEntry::OpenSingleplayer() { open(std::string(scene_names::SingleplayerMenu)); }

void SingleplayerEntry::OpenCampaign() { open(std::string(scene_names::CampaignMenu)); }

void SingleplayerEntry::open(const std::string& scene) {
  // The session is closed before the scene changes, and only when there is one to close.
  if (network().isConnected()) network().disconnect();
  AccountUtility::GuestUnlessSignedIn();
  if (const Ref<ConnectMenu> settings = ConnectMenu::instance) {
    // An empty enemy type is the sign for the offline menu to take the last stored one. Clearing
    // both also keeps an earlier match's choices out of the next.
    settings->gameMode.clear();
    settings->enemyType.clear();
  }
  scenes().load(scene);
}

}  // namespace kelvard
