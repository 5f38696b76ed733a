/*
 * Fills in the settings of the room to create, held in ConnectMenu, from the lobby's buttons and
 * number pickers. A mode button swaps the visible option rows, and a ListHandler on a row writes
 * its number when it is enabled. The mode and its list of minutes are stored next, before the
 * running round-length pickers choose an index into that list. Round length is kept as an index,
 * whereas the player limit and the ListHandler settings are kept as the numbers themselves. Apart
 * from ListHandler::write, the code uses ConnectMenu::instance unchecked, so it must exist first.
 */
#include "match/lobby/pickers.h"

#include <algorithm>
#include <map>

#include "match/connect/connect_menu.h"
#include "match/connect/game_modes.h"
#include "match/lobby/lobby_interface.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/button.h"

namespace kelvard {
namespace {

/// The option rows of each mode, by the lobby's field names.
const std::map<std::string_view, std::vector<Ref<SceneObject> LobbyInterface::*>>& rowsOfModes() {
  using L = LobbyInterface;
  // Pointers to members let the table be built once, on the first call, and applied to whichever
  // lobby is live. A mode without an entry here leaves the option rows hidden.
  static const std::map<std::string_view, std::vector<Ref<SceneObject> L::*>> kRows{
      {modes::WaveZombies, {&L::MaxPlayersWave, &L::WaveMaxZombiePerPlayer}},
      {modes::Zombies, {&L::MaxPlayersTdmDmYouZombie, &L::TimeYouZombie, &L::YouZombieMaxZombiePerPlayer}},
      {modes::TDM,
       {&L::MaxPlayersTdmDmYouZombie, &L::MaxZombiePerTeamTdmDm, &L::MaxBotSoldierPerTeamTdmDm, &L::TdmKillNumber}},
      {modes::DM,
       {&L::MaxPlayersTdmDmYouZombie, &L::MaxZombiePerTeamTdmDm, &L::MaxBotSoldierPerTeamTdmDm, &L::DmKilNumber}},
      {modes::YouVsSoldier, {&L::YouVsSoldierMaxBotSoldierPerPlayer, &L::MaxPlayersYouVsSoldier, &L::BotKillNumber}},
      {modes::YouVsZombie, {&L::YouVsZombieMaxZombiePerPlayer, &L::MaxPlayersYouVsZombie, &L::ZmKillNumber}},
      {modes::GunGame, {&L::MaxPlayersTdmDmYouZombie}},
      {modes::FindObject,
       {&L::MaxPlayersTdmDmYouZombie, &L::MaxZombiePerTeamTdmDm, &L::MaxBotSoldierPerTeamTdmDm, &L::ObjectFind}},
      {modes::PropHunt, {&L::MaxPlayersPropHunt, &L::TimePropHunt}},
      {modes::ClearArea, {&L::MaxPlayersWave, &L::WaveMaxZombiePerPlayer}}};
  return kRows;
}

// Gives the first position of a repeated value and -1 for an absent one: in {5, 10, 15}, 10 gives
// 1 and 7 gives -1. Callers must deal with the -1 before indexing.
int indexIn(const std::vector<int>& list, int value) {
  const auto found = std::find(list.begin(), list.end(), value);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

}  // namespace

void SetGameModeButton::describe(Type<SetGameModeButton>& type) {
  type.field("ModeToSet", &SetGameModeButton::ModeToSet).field("check", &SetGameModeButton::check);
  type.method("Click", &SetGameModeButton::Click);
}

void SetGameModeButton::Click() {
  ConnectMenu& settings = **ConnectMenu::instance;
  if (const Ref<LobbyInterface> lobby = LobbyInterface::instance) {
    // Every row is hidden first, so that each one shown is switched on anew and writes its value into the settings.
    for (const Ref<SceneObject>& row : lobby->optionRows()) {
      if (row) row->setActive(false);
    }
    if (const auto rows = rowsOfModes().find(ModeToSet); rows != rowsOfModes().end()) {
      for (const auto row : rows->second) {
        if ((*lobby).*row) ((*lobby).*row)->setActive(true);
      }
    }
  }
  // This follows the rows, so that a number written by a picker as its row came on cannot replace
  // the zero.
  if (ModeToSet == modes::ClearArea) {
    settings.soldier = 0;
    settings.enemyType = "Zombies";
  }
  settings.gameMode = ModeToSet;
  for (const Ref<SetGameModeButton>& other : findAll<SetGameModeButton>()) {
    if (other->check) other->check->setActive(other == this);
  }
  // SwitchMod reads both gameMode and timeOptions, so both must be set before the loop below. A
  // picker that is not running is passed over; its next Feed catches up if the change was into or
  // out of PropHunt.
  settings.timeOptions = ModeToSet == modes::PropHunt ? settings.propHuntTimeOptions : settings._timeOptions;
  for (const Ref<IntegerSettingController>& picker : findAll<IntegerSettingController>()) {
    if (picker->type == SettingType::RoundTime && picker->isRunning()) picker->SwitchMod();
  }
  preferences().setString(kLastSelectedGameMode, ModeToSet);
}

void IntegerSettingController::describe(Type<IntegerSettingController>& type) {
  type.field("type", &IntegerSettingController::type)
      .field("text", &IntegerSettingController::text)
      .field("initOnEnable", &IntegerSettingController::initOnEnable)
      .field("isYouVsZombie", &IntegerSettingController::isYouVsZombie);
  type.state("i", &IntegerSettingController::i).state("lastGameMode", &IntegerSettingController::lastGameMode);
  type.method("Next", &IntegerSettingController::Next)
      .method("Previous", &IntegerSettingController::Previous)
      .method("Feed", &IntegerSettingController::Feed)
      .method("SwitchMod", &IntegerSettingController::SwitchMod);
}

void IntegerSettingController::onWake() {
  if (!isYouVsZombie) i = static_cast<int>(ConnectMenu::instance->timeOptions.size()) / 2;
  Feed();
}

// Enabling a round-length picker also sets the round length: the "Zombies" picker starts at index
// 1, the others put back their own i. With initOnEnable, Feed first loads i from the settings, so
// the length chosen there survives.
void IntegerSettingController::onEnable() {
  if (type == SettingType::MaxPlayers) return feedMaxPlayers();
  if (initOnEnable) Feed();
  ConnectMenu::instance->roundDuration = isYouVsZombie ? 1 : i;
  Feed();
}

// An empty lastGameMode counts as an ordinary mode, so only a change into or out of PropHunt leads
// to SwitchMod. This is tested before the index is used, because the same index means another
// length, or none, in the other list.
void IntegerSettingController::Feed() {
  if (type == SettingType::MaxPlayers) return feedMaxPlayers();
  const ConnectMenu& settings = **ConnectMenu::instance;
  if ((settings.gameMode == modes::PropHunt) != (lastGameMode == modes::PropHunt)) return SwitchMod();
  i = settings.roundDuration;
  // The index must lie inside the list, as at() throws otherwise. With {5, 10, 15} and index 1 the
  // text is "10 min".
  text->setText(std::to_string(settings.timeOptions.at(settings.roundDuration)) + " min");
}

// A limit that is not on offer is replaced in the settings too, by the first option: with {2, 4,
// 8}, a limit of 5 becomes 2. The list must not be empty.
void IntegerSettingController::feedMaxPlayers() {
  ConnectMenu& settings = **ConnectMenu::instance;
  int k = indexIn(settings.maxPlayersOptions, settings.maxPlayers);
  if (k < 0) {
    k = 0;
    settings.maxPlayers = settings.maxPlayersOptions.at(0);
  }
  text->setText(std::to_string(settings.maxPlayersOptions.at(k)));
}

// Stops at the last option instead of wrapping. An unlisted player limit gives k = -1, so the step
// lands on option 0.
void IntegerSettingController::Next() {
  ConnectMenu& settings = **ConnectMenu::instance;
  if (type == SettingType::MaxPlayers) {
    const int k = indexIn(settings.maxPlayersOptions, settings.maxPlayers);
    if (k + 1 < static_cast<int>(settings.maxPlayersOptions.size()))
      settings.maxPlayers = settings.maxPlayersOptions[k + 1];
  } else {
    // The "Zombies" picker ends at index 3 whatever the list's length, so it needs at least four
    // options.
    const int last = isYouVsZombie ? 3 : static_cast<int>(settings.timeOptions.size()) - 1;
    if (settings.roundDuration + 1 <= last) ++settings.roundDuration;
  }
  Feed();
}

void IntegerSettingController::Previous() {
  ConnectMenu& settings = **ConnectMenu::instance;
  if (type == SettingType::MaxPlayers) {
    const int k = indexIn(settings.maxPlayersOptions, settings.maxPlayers);
    if (k - 1 >= 0) settings.maxPlayers = settings.maxPlayersOptions[k - 1];
  } else if (settings.roundDuration - 1 >= 0) {
    --settings.roundDuration;
  }
  Feed();
}

// A default missing from its list gives -1, which max turns into the first option. Modes without a
// default start in the middle: five options give index 2.
void IntegerSettingController::SwitchMod() {
  ConnectMenu& settings = **ConnectMenu::instance;
  if (settings.gameMode == modes::PropHunt) {
    settings.roundDuration = std::max(0, indexIn(settings.propHuntTimeOptions, settings.defaultPropHuntTimeOption));
  } else if (settings.gameMode == modes::Zombies) {
    settings.roundDuration = std::max(0, indexIn(settings.timeOptions, settings.defaultYouZombiesTimeOption));
  } else {
    settings.roundDuration = static_cast<int>(settings.timeOptions.size()) / 2;
  }
  i = settings.roundDuration;
  text->setText(std::to_string(settings.timeOptions.at(settings.roundDuration)) + " min");
  // Without this, Feed would come back here after each step in PropHunt and undo the player's
  // choice.
  lastGameMode = settings.gameMode;
}

void ListHandler::describe(Type<ListHandler>& type) {
  type.field("text", &ListHandler::text)
      .field("numbers", &ListHandler::numbers)
      .field("startIndex", &ListHandler::startIndex);
  type.state("index", &ListHandler::index);
  type.method("Next", &ListHandler::Next).method("Previous", &ListHandler::Previous);
}

// The flag decides whether begin runs here or in onFirstFrame, so it is called from one of the two
// and not both.
void ListHandler::onWake() {
  if (!behaviour_.wakesOnFirstFrame) begin();
}

void ListHandler::onFirstFrame() {
  if (behaviour_.wakesOnFirstFrame) begin();
}

void ListHandler::begin() {
  index = startIndex == -1 ? 0 : startIndex;
  show();
  write();
}

// Writing again on enable lets a row that returns restore its own number after another picker has
// changed the same setting.
void ListHandler::onEnable() {
  write();
  if (behaviour_.refreshesOnEnable) show();
}

void ListHandler::show() {
  text->setText(index < static_cast<int>(numbers.size()) ? std::to_string(numbers[index]) : std::string());
}

// The menu is tested before setting() is called, because the functions behind it dereference
// ConnectMenu::instance. An index past the end, as with an empty list, writes nothing.
void ListHandler::write() const {
  if (index < static_cast<int>(numbers.size()) && ConnectMenu::instance) behaviour_.setting() = numbers[index];
}

void ListHandler::Next() {
  if (index + 1 >= static_cast<int>(numbers.size())) return;
  ++index;
  show();
  write();
}

void ListHandler::Previous() {
  if (index == 0 || index >= static_cast<int>(numbers.size())) return;
  --index;
  show();
  write();
}

// A lambda without captures converts to the plain function pointer in Behaviour. It looks the menu
// up at each call and returns a reference, so write assigns straight into the field.
ListHandlerMaxKills::ListHandlerMaxKills() : ListHandler({[]() -> int& { return ConnectMenu::instance->maxKills; }}) {}
// The two flags delay begin to the first frame and redraw the text on each enable.
ListHandlerMaxObject::ListHandlerMaxObject()
    : ListHandler({[]() -> int& { return ConnectMenu::instance->objectsToSpawn; }, true, true}) {}
ListHandlerSoldier::ListHandlerSoldier() : ListHandler({[]() -> int& { return ConnectMenu::instance->soldier; }}) {}
ListHandlerZombies::ListHandlerZombies() : ListHandler({[]() -> int& { return ConnectMenu::instance->zombies; }}) {}
WaveZombieListHandlerMaxPlayer::WaveZombieListHandlerMaxPlayer()
    : ListHandler({[]() -> int& { return ConnectMenu::instance->maxPlayers; }, true, true}) {}

void MapSlotButton::describe(Type<MapSlotButton>& type) {
  type.field("MapId", &MapSlotButton::MapId);
  type.method("Click", &MapSlotButton::Click);
}

void MapSlotButton::Click() { ConnectMenu::instance->selectedMap = MapId; }

// The image's enabled state remembers what was last applied: enabled outside ClearArea, or
// disabled within it, means nothing is left to do. Without an image there is no such memory, and
// the work repeats each frame.
void DisableImageIfClearArea::onFrame() {
  const bool clearArea = ConnectMenu::instance->gameMode == modes::ClearArea;
  const Ref<Image> image = get<Image>();
  if (image && image->isEnabled() != clearArea) return;
  if (image) image->setEnabled(!clearArea);
  if (const Ref<Button> button = get<Button>()) button->setEnabled(!clearArea);
  if (object().childCount() > 0) object().child(0).setActive(!clearArea);
  if (!clearArea) return;
  ConnectMenu::instance->selectedMap = 0;
  if (LobbyInterface::instance) LobbyInterface::instance->UpdateMapPreview();
}

}  // namespace kelvard
