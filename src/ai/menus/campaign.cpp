/*
 * Drives the nodes of the campaign menu and a level-select screen, and turns the run's mission
 * list into JSON and back. A waking mission takes its state from the preferences, shows the
 * matching icon and adds itself to the shared list in MissionHandler. Starting it copies its mode
 * and enemy type to the match settings and its ids to MissionHandler, then loads its map. A reset
 * rewrites the stored states and reloads the menu, so that the nodes wake again and read them.
 */
#include "ai/menus/campaign.h"

#include "ai/menus/mission_handler.h"

#include <nlohmann/json.hpp>

#include "ai/saves/saving.h"
#include "core/account/account.h"
#include "core/account/authentication.h"
#include "core/services/feedback.h"
#include "core/services/scene_names.h"
#include "match/connect/connect_menu.h"
#include "match/connect/game_modes.h"
#include "platform/scene/enum_names.h"
#include "platform/scene/scenes.h"
#include "platform/scene/type.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

// Id "3" gives "Mission3State". Waking and resetting both build the key here, so changing its form
// would cut players off from their stored progress.
std::string stateKey(const std::string& id) { return "Mission" + id + "State"; }

void setActive(const Ref<SceneObject>& object, bool active) {
  if (object) object->setActive(active);
}

}  // namespace

// The pointer leads into the vector itself, so it holds only until a mission is added or the list
// is restored.
const MissionLight* MissionHandler::find(const std::string& id) {
  for (const MissionLight& mission : m_missions.get()) {
    if (mission.m_id == id) return &mission;
  }
  return nullptr;
}

std::string MissionHandler::missionsJson() {
  // No missions gives an empty text, which restoreMissions fails to parse and so ignores.
  if (m_missions->empty()) return {};
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const MissionLight& mission : m_missions.get()) {
    list.push_back({{"m_id", mission.m_id},
                    {"m_nextMissionId", mission.m_nextMissionId},
                    {"m_principleMod", mission.m_principleMod},
                    {"m_enemyType", mission.m_enemyType},
                    {"m_sceneName", mission.m_sceneName}});
  }
  return nlohmann::ordered_json{{"m_missions", list}}.dump();
}

void MissionHandler::restoreMissions(const std::string& json) {
  // With exceptions turned off, bad JSON comes back as a discarded value, which the object test
  // below turns away.
  const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("m_missions") || !parsed["m_missions"].is_array()) return;
  // The list is built aside and replaces the old one whole at the end; nothing is merged. A
  // missing key becomes an empty string.
  std::vector<MissionLight> missions;
  for (const nlohmann::json& entry : parsed["m_missions"]) {
    if (!entry.is_object()) continue;
    missions.push_back({entry.value("m_id", std::string()), entry.value("m_nextMissionId", std::string()),
                        entry.value("m_principleMod", std::string()), entry.value("m_enemyType", std::string()),
                        entry.value("m_sceneName", std::string())});
  }
  m_missions = std::move(missions);
}

std::string modeName(Mission::PrincipleModNames mode) {
  switch (mode) {
    case Mission::PrincipleModNames::SpFind: return std::string(offline_modes::SpFind);
    case Mission::PrincipleModNames::SpKill: return std::string(offline_modes::SpKill);
    // The enumerators count up from 0 without gaps, so the number serves as the index: SpWave is 3
    // and takes entry 3.
    default: return std::string(enumNames<Mission::PrincipleModNames>()[static_cast<int>(mode)]);
  }
}

void Mission::describe(Type<Mission>& type) {
  // m_principleModName and m_enemyType are not described, because onWake derives them from the two
  // enums.
  type.field("m_id", &Mission::m_id)
      .field("m_nextMissionID", &Mission::m_nextMissionID)
      .field("m_state", &Mission::m_state)
      .field("isDefault", &Mission::isDefault)
      .field("m_unlockedIcon", &Mission::m_unlockedIcon)
      .field("m_lockedIcon", &Mission::m_lockedIcon)
      .field("m_completedIcon", &Mission::m_completedIcon)
      .field("m_sceneToLoad", &Mission::m_sceneToLoad)
      .field("PrinincipleMod", &Mission::PrinincipleMod)
      .field("EnemyType", &Mission::EnemyType)
      .field("rotateCircle", &Mission::rotateCircle)
      .field("m_whiteCircle", &Mission::m_whiteCircle);
  type.method("Start", &Mission::Start).method("ResetAllMissions", &Mission::ResetAllMissions);
}

void Mission::onWake() {
  const std::string key = stateKey(m_id);
  if (preferences().hasKey(key)) {
    // The stored number is the enumerator's position: 0 unlocked, 1 locked, 2 completed.
    // Reordering State would change the meaning of progress already stored.
    m_state = static_cast<State>(preferences().getInt(key));
  } else {
    preferences().setInt(key, static_cast<int>(m_state));
  }
  // Both names have to be ready before the mission joins the list below, which copies them.
  m_principleModName = modeName(PrinincipleMod);
  m_enemyType = std::string(enumNames<EnemyTypes>()[static_cast<int>(EnemyType)]);
  showState();
  // The run keeps the campaign's missions from the first visit of the menu on.
  if (!MissionHandler::find(m_id))
    MissionHandler::m_missions->push_back({m_id, m_nextMissionID, m_principleModName, m_enemyType, m_sceneToLoad});
}

void Mission::showState() {
  setActive(m_unlockedIcon, m_state == State::Unlocked);
  setActive(m_lockedIcon, m_state == State::Locked);
  setActive(m_completedIcon, m_state == State::Completed);
  // A completed mission loses the circle but can still be played again, as Start refuses only a
  // locked one.
  setActive(rotateCircle, m_state == State::Unlocked);
}

void Mission::onPointerEnter(const PointerEvent&) { setActive(m_whiteCircle, true); }

void Mission::onPointerExit(const PointerEvent&) { setActive(m_whiteCircle, false); }

void Mission::Start() {
  if (m_state == State::Locked) return;
  Save::end();
  if (const Ref<ConnectMenu> settings = ConnectMenu::instance) {
    settings->gameMode = m_principleModName;
    settings->enemyType = m_enemyType;
  }
  Feedback::ShowPopup("LOADING", Feedback::kUntilSceneChange);
  if (Feedback::instance && Feedback::instance->Loading) Feedback::instance->Loading->setActive(true);
  // The ids go into static storage because this node belongs to the menu's scene, while the match
  // needs them after the map has loaded.
  MissionHandler::m_curMissionID = m_id;
  MissionHandler::m_nextMissionID = m_nextMissionID;
  scenes().loadAsync(m_sceneToLoad);
  if (const Ref<Authentication> authentication = Authentication::instance)
    preferences().setInt(account_keys::SpPlayed, ++authentication->MyAccount.spPlayed);
}

void Mission::ResetAllMissions() {
  for (const Ref<Mission>& mission : findAll<Mission>()) {
    // Without a key, a mission stores the state set in its scene when it next wakes. Default
    // missions get theirs written as unlocked at once, whatever the scene says.
    preferences().deleteKey(stateKey(mission->m_id));
    if (mission->isDefault) preferences().setInt(stateKey(mission->m_id), static_cast<int>(State::Unlocked));
  }
  preferences().save();
  scenes().load(scene_names::CampaignMenu);
}

void LevelManagerLock::describe(Type<LevelManagerLock>& type) {
  type.field("levels", &LevelManagerLock::levels).state("levelPassed", &LevelManagerLock::levelPassed);
}

void LevelManagerLock::onFirstFrame() {
  levelPassed = preferences().getInt("LevelPassed");
  // A count outside the buttons' range opens the first level only.
  const int open = levelPassed >= 1 && levelPassed <= kLevels ? levelPassed : 1;
  // With 3 levels passed, the buttons at 0, 1 and 2 can be pressed. A count of 0 or 81 gives 1, so
  // just button 0.
  for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
    if (levels[i]) levels[i]->setInteractable(i < open);
  }
}

}  // namespace kelvard
