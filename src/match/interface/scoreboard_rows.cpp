// The scoreboards' rows and titles, as the records of the players change.

#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "match/scoreboard/boards.h"
#include "platform/scene/log.h"

namespace kelvard {

void IngameInterface::PlayerJoinedTeam(PlayerData& pd) {
  if (pd.scorePlayerSlot) destroyNow(Ref<SceneObject>(pd.scorePlayerSlot->object()));
  if (inTeamMode() && ScoreBoard) ScoreBoard->AddPlayerSlot(pd);
  if (inSingleListMode() && DMBoard) DMBoard->AddPlayerSlot(pd);
  UpdatePlayerCount();
}

// The titles count the rows under them: the director's counters also follow the players' properties each step,
// so adding a record on top of them would count a player twice.
void IngameInterface::UpdatePlayerCount() {
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  if (!rmm || !ScoreBoard) return;
  const auto rows = [](const Ref<SceneObject>& content) { return content ? content->childCount() : 0; };
  const auto title = [&](const std::string& team, const Ref<SceneObject>& content) {
    return fmt::format("{}: {}", shownTeamName(rmm->gameMode, team), rows(content));
  };
  ScoreBoard->TeamAName->setPlainText(title(rmm->team_1.teamName, ScoreBoard->TeamAContent));
  ScoreBoard->TeamBName->setPlainText(title(rmm->team_2.teamName, ScoreBoard->TeamBContent));
}

void IngameInterface::PlayerKilled(const PlayerData& pd) {
  if (pd.scorePlayerSlot) pd.scorePlayerSlot->Kills->setText(fmt::to_string(pd.kills()));
}

void IngameInterface::PlayerDied(const PlayerData& pd) {
  if (pd.scorePlayerSlot) pd.scorePlayerSlot->Deaths->setText(fmt::to_string(pd.deaths()));
}

void IngameInterface::PlayerLeft(const PlayerData& pd) {
  // A record without a row, as a board that was never drawn leaves it, goes too.
  if (pd.scorePlayerSlot) {
    logInfo("Player data scoreboard slot found!");
    destroyNow(Ref<SceneObject>(pd.scorePlayerSlot->object()));
  }
  const std::string name = pd.name;  // the record goes with the erase
  if (Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance) rmm->playerData.erase(name);
  logInfo("Player data removed");
}

void IngameInterface::UpdateScores() {
  const auto clear = [](const Ref<SceneObject>& container) {
    if (!container) return;
    for (const Ref<SceneObject>& row : container->children()) destroy(row);
  };
  if (inTeamMode() && ScoreBoard) {
    clear(ScoreBoard->TeamAContent);
    clear(ScoreBoard->TeamBContent);
  }
  if (inSingleListMode() && DMBoard) clear(DMBoard->ScrollContent);
}

}  // namespace kelvard
