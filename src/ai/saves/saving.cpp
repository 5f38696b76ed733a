/*
 * Carries a running offline match into the list of saved games, and a chosen game back into a
 * match. Saving gathers the state of the driver, the spawner, the settings and the player into one
 * record, adds it to the list that lives for the whole run, and writes that list to disk a moment
 * later. Each row of the menu holds its own copy of a game. Loading a row leaves a restore record
 * on the settings' object, fills the shared settings and mission state, and only then loads the
 * map, because the record is what the map restores from.
 */
#include "ai/saves/saving.h"

#include <chrono>

#include "ai/menus/mission_handler.h"
#include "ai/offline/ai_spawner.h"
#include "ai/offline/enemy_types.h"
#include "ai/offline/single_player_damage.h"
#include "ai/offline/single_player_game_manager.h"
#include "core/game_data/game_resources.h"
#include "core/services/feedback.h"
#include "match/connect/connect_menu.h"
#include "platform/scene/scenes.h"
#include "platform/scene/type.h"
#include "platform/storage/preference_store.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"

namespace kelvard {
namespace {

constexpr float kWriteAfter = 1;  // real seconds
constexpr float kSavedNotice = 2;
constexpr int kSavedWeapons = 4;
// Saved ammunition names no weapon, only one of these slots, so it fits the restored guns only
// while the loadout keeps its order.
constexpr size_t kGrenades = 1, kGunOne = 2, kGunTwo = 3;  // slots of the weapon manager

std::string withoutClone(std::string name) {
  // Searches from the start after each cut, so "Walker(Clone)(Clone)" ends as "Walker"; 7 is the
  // length of the marker.
  for (size_t at = name.find("(Clone)"); at != std::string::npos; at = name.find("(Clone)")) name.erase(at, 7);
  return name;
}

std::string localTimeText() {
  const auto now = std::chrono::system_clock::to_time_t(wallClock());
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S%z", &local);
  std::string written = text;
  // XML Schema writes the offset with a colon: +01:00.
  if (written.size() > 2) written.insert(written.size() - 2, ":");
  return written;
}

/// The template of a living enemy, from the waves or the pools; none for an enemy of no known kind.
Template kindOf(const AiSpawner& spawner, const std::vector<Wave>& list, const std::string& name) {
  // Names decide, and the first match wins: the waves come before the pools, and the zombie pool
  // before the human one.
  for (const Wave& wave : list) {
    for (const WaveAi& kind : wave.Ai) {
      if (kind.prefab.name() == name) return kind.prefab;
    }
  }
  for (const std::vector<Template>* pool : {&spawner.zombieAiPool, &spawner.humanAiPool}) {
    for (const Template& pooled : *pool) {
      if (pooled.name() == name) return pooled;
    }
  }
  return {};
}

}  // namespace

std::optional<std::string> wavesJson(const AiSpawner& spawner) {
  if (!isKnownEnemyType(spawner.enemyType)) return std::nullopt;
  // A known type other than `Zombies` takes the human waves.
  const std::vector<Wave>& list = spawner.enemyType == enemy_types::Zombies ? spawner.zombieWaves : spawner.humanWaves;
  XmlSaveWavesContainer container;
  for (size_t i = 0; i < list.size(); ++i) {
    std::vector<XmlWaveAi> kinds;
    for (const WaveAi& kind : list[i].Ai) kinds.push_back({kind.prefab.path(), kind.numberToSpawn});
    // The running wave comes back with its living enemies, also those of a kind that has no more to come.
    for (const Ref<SceneObject>& alive : i == 0 ? spawner.aiAlive : std::vector<Ref<SceneObject>>()) {
      // The spawner's own record of what an enemy was made from comes first, and the name is only
      // the fallback. A null entry in the list yields an empty template and is skipped.
      const auto made = alive ? spawner.kindOfEnemy.find(alive.get()) : spawner.kindOfEnemy.end();
      const Template kind = made != spawner.kindOfEnemy.end() ? made->second
                            : alive                           ? kindOf(spawner, list, withoutClone(alive->name()))
                                                              : Template();
      if (!kind) continue;
      const auto same =
          std::find_if(kinds.begin(), kinds.end(), [&](const XmlWaveAi& k) { return k.prefab == kind.path(); });
      // With three of a kind still to come and two alive, the wave is saved with five. A kind with
      // none left to come starts at 1 here and grows with each further living enemy.
      if (same != kinds.end()) {
        same->numberToSpawn += 1;
      } else {
        kinds.push_back({kind.path(), 1});
      }
    }
    XmlSaveWaves wave{list[i].msg, {}};
    for (const XmlWaveAi& kind : kinds) wave.Ai.push_back(waveAiJson(kind));
    container.xsw.push_back(std::move(wave));
  }
  return container.toJson();
}

// The newest record takes the place, so `SaveSlot::Load` calls `end` before it adds one.
void Save::onWake() { Instance = this; }

// Both parameters are taken by value because the coroutine is suspended while it waits, and
// references to a caller's locals could dangle by then.
TimedSequence restoreWeapons(Ref<SceneObject> player, XmlSaveData saved) {
  const Ref<WeaponManager> weapons =
      player ? player->inChildren<WeaponManager>(Inactive::Include) : Ref<WeaponManager>();
  if (!weapons || saved.enemyType == enemy_types::ImZombie) co_return;
  // Named, not a temporary of the co_await: g++ 12 destroys a lambda that holds a Ref once too often there.
  Wait ready = until([weapons] { return !weapons || weapons->Initialized; });
  co_await ready;
  // The wait also ends when the manager has gone, so the reference is tested again before use.
  if (!weapons) co_return;
  const auto& all = weapons->allWeapons;
  if (all.size() > kGrenades && all[kGrenades]) all[kGrenades]->restoreAmmunition(saved.nadeCount, 0);
  if (all.size() > kGunOne && all[kGunOne]) all[kGunOne]->restoreAmmunition(saved.gunOneBullets, saved.gunOneClips);
  if (all.size() > kGunTwo && all[kGunTwo]) all[kGunTwo]->restoreAmmunition(saved.gunTwoBullets, saved.gunTwoClips);
}

void Save::end() {
  // The local copy keeps hold of the record during its destruction. Removal is immediate because
  // `SaveSlot::Load` adds a new record to the same object straight afterwards.
  if (const Ref<Save> record = Instance) destroyNow(Ref<Component>(record));
  Instance = nullptr;
}

void GameSaver::describe(Type<GameSaver>& type) { type.method("SaveGame", &GameSaver::SaveGame); }

namespace {

/// How far the running mode has got.
void snapshotObjective(XmlSaveData& data, const SinglePlayerGameManager& driver, const AiSpawner& spawner) {
  // Each mode fills only its own fields; in a state not listed here they keep their defaults.
  switch (spawner.state()) {
    case AiSpawnerStates::SpFindObject:
      data.numberOfCollectibleObjectsToSpawn = driver.numberOfCollectibleObjectsToSpawn;
      data.remainingObjects = driver.collectibleObjectSspnawed;
      break;
    case AiSpawnerStates::SpKillANumberOfZombies:
      data.aiToKill = spawner.aiToKill;
      // The count reached, not the count left, despite the field's name: a target of 50 with 12
      // kills is saved as 50 and 12, not 38.
      data.killRemain = spawner.kills;
      break;
    case AiSpawnerStates::SpTime: data.matchTimeInSeconds = spawner.matchTimeInSeconds; break;
    case AiSpawnerStates::SpWave:
      data.currentWave = spawner.currentWave;
      data.waves = wavesJson(spawner);
      break;
  }
}

/// The loadout as places in the game's weapon catalogue; a weapon the catalogue lacks is left out.
std::vector<int> loadoutIndices(const std::vector<Weapon>& loadout) {
  // An index means something only against the catalogue's order, so reordering `GameWeapons`
  // changes which weapons existing saved games bring back.
  const std::vector<Weapon>& catalogue = GameResources::instance->GameWeapons;
  std::vector<int> indices;
  for (const Weapon& weapon : loadout) {
    const auto entry = std::find_if(catalogue.begin(), catalogue.end(),
                                    [&](const Weapon& known) { return known.Name == weapon.Name; });
    if (entry != catalogue.end()) indices.push_back(static_cast<int>(entry - catalogue.begin()));
  }
  return indices;
}

/// Where the player stands, its health, and the ammunition of its grenades and two guns; a zombie carries none.
void snapshotPlayer(XmlSaveData& data, const SceneObject& player, const ConnectMenu& settings) {
  data.playerPos = player.position();
  // The position is kept twice; `SaveSlot::Load` takes it from this list and refuses a game whose
  // list has fewer than three numbers.
  data.pos = {data.playerPos.x, data.playerPos.y, data.playerPos.z};
  if (const Ref<SinglePlayerDamage> health = player.get<SinglePlayerDamage>()) data.playerHealth = health->hp;
  const Ref<WeaponManager> weapons = player.inChildren<WeaponManager>(Inactive::Include);
  if (!weapons || settings.enemyType == enemy_types::ImZombie) return;
  const auto& all = weapons->allWeapons;
  if (all.size() > kGrenades && all[kGrenades]) data.nadeCount = all[kGrenades]->grenadeLauncher.ammoCount;
  // Bullets come first, then clips, the same order in which `restoreWeapons` hands them back.
  if (all.size() > kGunOne && all[kGunOne]) std::tie(data.gunOneBullets, data.gunOneClips) = all[kGunOne]->ammunition();
  if (all.size() > kGunTwo && all[kGunTwo]) std::tie(data.gunTwoBullets, data.gunTwoClips) = all[kGunTwo]->ammunition();
}

}  // namespace

XmlSaveData GameSaver::snapshot() const {
  // The driver, the spawner and the settings must exist; `SaveGame` tests for them before it calls
  // this.
  const SinglePlayerGameManager& driver = *SinglePlayerGameManager::Instance.get();
  const AiSpawner& spawner = *AiSpawner::Instance();
  const ConnectMenu& settings = *ConnectMenu::instance.get();
  XmlSaveData data;
  data.currentZone = driver.currentZone;
  data.goToNextArea = driver.goToNextZone;
  snapshotObjective(data, driver, spawner);
  data.levelName = scenes().current();
  data.spGameMode = settings.gameMode;
  data.enemyType = spawner.enemyType;
  data.saveTime = localTimeText();
  // With a `refTime` of 600 and a clock at 755, the span is 155 seconds.
  data.spanTime = nearestSecond(localSeconds()) - spawner.refTime;
  data.maxAi = spawner.maxAi;
  data.loadout = loadoutIndices(*settings.Loadout);
  // Without a player, the health and ammunition stay 0 and `pos` stays empty.
  if (const Ref<SceneObject> player = driver.Player) snapshotPlayer(data, *player, settings);
  data.upgradePoints = driver.upgradePoints();
  data.kills = spawner.kills;
  // An empty ID is left absent, so that no attribute is written for it.
  if (!MissionHandler::m_curMissionID.get().empty()) data.currentMissionID = MissionHandler::m_curMissionID.get();
  if (!MissionHandler::m_nextMissionID.get().empty()) data.NextMissionID = MissionHandler::m_nextMissionID.get();
  data.missions = MissionHandler::missionsJson();
  return data;
}

void GameSaver::SaveGame() {
  const Ref<SaveGameHandler> list = SaveGameHandler::Instance();
  if (!SinglePlayerGameManager::Instance || !AiSpawner::Instance() || !ConnectMenu::instance || !list) {
    Feedback::ShowPopup("Only a running offline match can be saved", kSavedNotice);
    return;
  }
  std::vector<XmlSaveData>& saves = list->saves.XmlSaveDatas;
  // The new game joins the list before it is on disk. When twenty are held already, it makes
  // twenty-one, and the oldest, at the front, is dropped.
  saves.push_back(snapshot());
  while (saves.size() > kMostSavedGames) saves.erase(saves.begin());
  start(save());
}

TimedSequence GameSaver::save() {
  co_await realSeconds(kWriteAfter);
  // Looked up again, since the handler may have gone during the wait. The whole list is written as
  // it stands now, so a game whose write failed stays in memory and goes out with the next save.
  const Ref<SaveGameHandler> list = SaveGameHandler::Instance();
  if (!list || !list->saves.Save(savesFile())) {
    Feedback::ShowPopup("The game could not be saved", kSavedNotice);
    co_return;
  }
  Feedback::ShowPopup("Game saved successfully!", kSavedNotice);
}

}  // namespace kelvard

namespace kelvard {
namespace {

constexpr float kLoadingNotice = 10;
constexpr float kRefusedNotice = 4;

/// Why a saved game cannot be played on; empty when it can. Its weapons are checked as it is restored.
std::string refusal(const XmlSaveData& saved) {
  if (!scenes().exists(saved.levelName)) return "This saved game is of a map that this game does not have";
  if (!isKnownEnemyType(saved.enemyType)) return "This saved game is against enemies that this game does not know";
  // `SaveSlot::Load` indexes the first three entries without a further test.
  if (saved.pos.size() < 3) return "This saved game does not say where the player was";
  return {};
}

}  // namespace

void SaveGameHandler::describe(Type<SaveGameHandler>& type) {
  type.field("RankingScrollRectContent", &SaveGameHandler::RankingScrollRectContent)
      .field("saveSlot", &SaveGameHandler::saveSlot)
      .field("listBox", &SaveGameHandler::listBox);
  type.method("showRows", &SaveGameHandler::showRows);
}

// The list lives for the whole run, so that the map scenes find it and the main menu shows it again.
void SaveGameHandler::onWake() {
  // When the menu scene brings a second handler, the first one takes over its references to the
  // new menu's objects and redraws there; the newcomer then destroys its whole object. The saved
  // games stay with the first.
  const Ref<SaveGameHandler> first = Instance();
  if (first && first.get() != this) {
    first->RankingScrollRectContent = RankingScrollRectContent;
    first->saveSlot = saveSlot;
    first->listBox = listBox;
    first->showRows();
    destroy(Ref<SceneObject>(object()));
    return;
  }
  keepAcrossLoads(object());
}

void SaveGameHandler::onFirstFrame() {
  if (!read_) {
    saves = SaveContainer::Load(savesFile()).value_or(SaveContainer{});
    read_ = true;
  }
  showRows();
}

void SaveGameHandler::showRows() {
  if (listBox) listBox->setActive(!saves.XmlSaveDatas.empty());
  if (!RankingScrollRectContent || !saveSlot) return;
  for (const Ref<SceneObject>& row : RankingScrollRectContent->children()) destroy(row);
  // The list runs from oldest to newest, so walking it backwards puts the newest game on top.
  for (auto saved = saves.XmlSaveDatas.rbegin(); saved != saves.XmlSaveDatas.rend(); ++saved) {
    const Ref<SceneObject> row = instantiate(saveSlot, {.parent = RankingScrollRectContent});
    if (const Ref<SaveSlot> slot = row ? row->get<SaveSlot>() : Ref<SaveSlot>()) {
      // A copy, so the row does not depend on the list, from which later saves may drop this game.
      slot->xsd = *saved;
      slot->Feed();
    }
  }
}

void SaveSlot::describe(Type<SaveSlot>& type) {
  type.field("enemy", &SaveSlot::enemy).field("mod", &SaveSlot::mod).field("datetime", &SaveSlot::datetime);
  type.method("Load", &SaveSlot::Load).method("Feed", &SaveSlot::Feed);
}

// An unknown enemy type leaves its label as it was. The minimum in the date line keeps the
// replacement inside a short text: "2026" gets a blank at its end, where position 10 would throw.
void SaveSlot::Feed() {
  if (enemy) {
    if (xsd.enemyType == enemy_types::Humans) enemy->setPlainText("Against humans");
    if (xsd.enemyType == enemy_types::Zombies) enemy->setPlainText("Against zombies");
    if (xsd.enemyType == enemy_types::ImZombie) enemy->setPlainText("Zombie vs humans");
  }
  if (mod) mod->setPlainText(xsd.spGameMode);
  // "2026-12-29T09:20:31+01:00" reads as "2026-12-29 09:20".
  if (datetime)
    datetime->setPlainText(xsd.saveTime.substr(0, 16).replace(std::min<size_t>(10, xsd.saveTime.size()), 1, " "));
}

void SaveSlot::Load(int) {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  if (!settings || !GameResources::instance) return;
  // Tested before anything is changed, so a refused game leaves the settings and an existing
  // restore record as they were.
  if (const std::string why = refusal(xsd); !why.empty()) {
    Feedback::ShowPopup(why, kRefusedNotice);
    return;
  }
  Save::end();
  settings->gameMode = xsd.spGameMode;
  const Ref<Save> record = settings->object().add<Save>();
  record->saved = xsd;
  record->saved.playerPos = {xsd.pos[0], xsd.pos[1], xsd.pos[2]};
  // Unreadable JSON leaves `waves` without a value, the same as a game saved without waves.
  if (xsd.waves && !xsd.waves->empty()) record->waves = XmlSaveWavesContainer::fromJson(*xsd.waves);
  const std::vector<Weapon>& catalogue = GameResources::instance->GameWeapons;
  for (const int index : xsd.loadout) {
    // A weapon that the catalogue no longer has is left out of the restored loadout.
    if (index >= 0 && index < static_cast<int>(catalogue.size()) && record->loadout.size() < kSavedWeapons)
      record->loadout.push_back(catalogue[index]);
  }
  // A loadout that has lost its knife, its grenade or every gun is made whole, as at a match's start; a whole one
  // keeps its order, which the saved ammunition follows.
  if (std::vector<Weapon> whole = record->loadout; completeLoadout(whole), whole.size() != record->loadout.size())
    record->loadout = std::move(whole);
  // A campaign game takes its targets from the stored preferences; a preference that is not there
  // keeps the present setting.
  if (xsd.currentMissionID && !xsd.currentMissionID->empty()) {
    settings->objectsToFind = preferences().getInt("CampaignObjectsI", settings->objectsToFind);
    settings->zombiesToKill = preferences().getInt("CampaignZTKI", settings->zombiesToKill);
    settings->MatchTime = preferences().getInt("CampaignTimeI", settings->MatchTime);
  }
  // An absent ID becomes an empty one, which clears what an earlier campaign left behind.
  MissionHandler::m_curMissionID = xsd.currentMissionID.value_or(std::string());
  MissionHandler::m_nextMissionID = xsd.NextMissionID.value_or(std::string());
  if (xsd.missions) MissionHandler::restoreMissions(*xsd.missions);
  settings->enemyType = xsd.enemyType;
  if (!record->loadout.empty()) *settings->Loadout = record->loadout;
  Feedback::ShowPopup("LOADING", kLoadingNotice);
  // Comes last, since the new map relies on the record and the settings filled in above.
  scenes().load(xsd.levelName);
}

}  // namespace kelvard
