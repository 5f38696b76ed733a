/*
 * Loads the game's stored settings when it wakes and keeps them in static members that other code
 * can read. The setters write the preference and the static copy together, so the two agree until
 * the next wake reads the store again. The object survives scene loads, and the newest copy
 * replaces the one before it. It also builds the rank list that GetRankSpriteByLevel searches.
 */
#include "core/game_data/game_resources.h"

#include "core/account/account.h"
#include "core/game_data/control_settings.h"
#include "core/services/prefs_handler.h"
#include "platform/input/touch_input.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

// These keys are also spelled out as literals in the control settings widgets, so both places have
// to change together.
constexpr std::string_view kAutoFire = "AutoFire";
constexpr std::string_view kAutoRun = "AutoRun";

const char* trueOrFalse(bool value) { return value ? "True" : "False"; }

}  // namespace

void Character::describe(Type<Character>& type) {
  type.field("Name", &Character::Name)
      .field("LevelRequired", &Character::LevelRequired)
      .field("IsUnlocked", &Character::IsUnlocked)
      .field("Icon", &Character::Icon)
      .field("Template", &Character::Template)
      .field("AddOnStart", &Character::AddOnStart);
}

void GameResources::describe(Type<GameResources>& type) {
  type.field("_runTime", &GameResources::_runTime)
      .field("_money", &GameResources::_money)
      .field("zombieTeamCharacter", &GameResources::zombieTeamCharacter)
      .field("propTeamCharacter", &GameResources::propTeamCharacter)
      .field("maxGuns", &GameResources::maxGuns)
      .field("baseExp", &GameResources::baseExp)
      .field("ExpForKill", &GameResources::ExpForKill)
      .field("GameWeapons", &GameResources::GameWeapons)
      .field("propCharacters", &GameResources::propCharacters)
      .field("GameVehicles", &GameResources::GameVehicles)
      .field("OutOfPerimeterSeconds", &GameResources::OutOfPerimeterSeconds)
      .field("levelUpClip", &GameResources::levelUpClip)
      .field("KillSpreeClips", &GameResources::KillSpreeClips);
  // The entries listed as state are filled by code while the game runs, such as Ranks in onWake
  // and the timer in onFrame.
  type.state("Ranks", &GameResources::Ranks)
      .state("KillingSpreeTimer", &GameResources::KillingSpreeTimer)
      .state("killingSpreeMultiplier", &GameResources::killingSpreeMultiplier)
      .state("_CursorLocked", &GameResources::_CursorLocked);
  type.method("GetExp", &GameResources::GetExp)
      .method("SetAutoFire", &GameResources::SetAutoFire)
      .method("SetAutoRun", &GameResources::SetAutoRun);
}

void GameResources::onWake() {
  // Each return to the main menu brings a new copy; nothing would address the old one again.
  if (instance && instance.get().get() != this) destroy(instance->object());
  // Set only after the check above, which needs the previous instance; the comparison with this
  // keeps an object from destroying itself.
  instance = this;
  PreferenceStore& store = preferences();
  if (store.hasKey(account_keys::Money)) {
    _money = money = store.getInt(account_keys::Money);
  } else {
    // The content value counts only until the key exists. With _money 500 and no key, 500 is
    // stored; if the store later holds 320, the next wake sets both members to 320.
    money = _money;
    store.setInt(account_keys::Money, _money);
  }
  // The picker stores its choice; it holds from the next start on, not only once the picker is stepped again.
  if (store.hasKey(account_keys::RunTime)) _runTime = store.getInt(account_keys::RunTime);
  runTime = _runTime;
  autoFire = GetAutoFire();
  autoRun = GetAutoRun();
  keepAcrossLoads(object());
  // The list is built afresh, so that each level from 1 to kTopLevel appears once and in order.
  Ranks.clear();
  for (int level = 1; level <= kTopLevel; ++level) {
    Ranks.push_back({level, findAsset<Texture>("icons/" + std::to_string(level))});
  }
}

// Updates the member, the static copy and the store at once; onWake and the picker both read that
// key back.
void GameResources::SetRunTime(MinMaxIntegerSetting& value) {
  _runTime = runTime = value.index;
  preferences().setInt(account_keys::RunTime, value.index);
}

void GameResources::SetAutoFire(bool value) {
  m_PrefsHandler::SetBool(kAutoFire, value);
  autoFire = value;
  logInfo("Set AutoFire to {}", trueOrFalse(value));
}

void GameResources::SetAutoRun(bool value) {
  m_PrefsHandler::SetBool(kAutoRun, value);
  autoRun = value;
  logInfo("Set AutoRun to {}", trueOrFalse(value));
}

// Both getters ask the store, not the static copies, which is why onWake can use them to fill
// those copies.
bool GameResources::GetAutoFire() const { return m_PrefsHandler::GetBool(kAutoFire); }
bool GameResources::GetAutoRun() const { return m_PrefsHandler::GetBool(kAutoRun); }

void GameResources::setCursorLocked(bool locked) {
  TouchInput::setCursorLocked(locked);
  TouchInput::setCursorVisible(!locked);
  // CursorLocked() returns this copy, so locking the cursor directly through TouchInput would
  // leave it out of date.
  _CursorLocked = locked;
}

Sprite GameResources::GetRankSpriteByLevel(int level) const {
  for (const GameRank& rank : Ranks) {
    // A rank without an icon is passed over like a wrong level. Level 51 matches nothing and gets
    // the icon of level 1; before onWake the list is empty and the result is an empty sprite.
    if (rank.level == level && rank.rankIco) return rank.rankIco;
  }
  return Ranks.empty() ? Sprite() : Ranks.front().rankIco;
}

}  // namespace kelvard
