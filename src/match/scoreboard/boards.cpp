/*
 * Builds the scoreboard rows and drives the win screen, the team and character panels and the
 * best-score text. Both boards pass their template and a container to makeRow and keep the result
 * in the player's data, so later code can reach the row. The match state comes from
 * RoomMultiplayerMenu::instance, and the code here handles its absence with a default. For the win
 * screen, Won or Lost picks the picture, whereas Show and Hide control the screen itself.
 */
#include "match/scoreboard/boards.h"

#include "core/game_data/game_resources.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "platform/scene/type.h"

namespace kelvard {

void ScorePlayerSlot::describe(Type<ScorePlayerSlot>& type) {
  type.field("Playername", &ScorePlayerSlot::Playername)
      .field("Kills", &ScorePlayerSlot::Kills)
      .field("Deaths", &ScorePlayerSlot::Deaths)
      .field("Ping", &ScorePlayerSlot::Ping)
      .field("RankSprite", &ScorePlayerSlot::RankSprite);
}

void ScoreBoard::describe(Type<ScoreBoard>& type) {
  type.field("TeamAName", &ScoreBoard::TeamAName)
      .field("TeamBName", &ScoreBoard::TeamBName)
      .field("ScorePlayerSlot", &ScoreBoard::ScorePlayerSlot)
      .field("TeamAContent", &ScoreBoard::TeamAContent)
      .field("TeamBContent", &ScoreBoard::TeamBContent);
}

void ScoreboardDM::describe(Type<ScoreboardDM>& type) {
  type.field("ScorePlayerSlot", &ScoreboardDM::ScorePlayerSlot).field("ScrollContent", &ScoreboardDM::ScrollContent);
}

// Fills the row once, from the data as it stands now. The template must carry a ScorePlayerSlot
// with its four texts set; only the rank image may be missing. An earlier row of the same player
// is not removed.
Ref<ScorePlayerSlot> makeRow(const SceneObject& rowTemplate, const Ref<SceneObject>& container, const PlayerData& pd) {
  Ref<SceneObject> copy = instantiate(rowTemplate, {.parent = container});
  // The copy is switched on explicitly, so the template itself can stay inactive in the scene.
  copy->setActive(true);
  copy->setSiblingIndex(container->childCount());
  Ref<ScorePlayerSlot> row = copy->get<ScorePlayerSlot>();
  row->Playername->setPlainText(pd.name);
  row->Kills->setText(fmt::to_string(pd.kills()));
  row->Deaths->setText(fmt::to_string(pd.deaths()));
  row->Ping->setText(fmt::format("{}ms", pd.ping));
  if (Ref<GameResources> data = GameResources::instance; data && row->RankSprite) {
    row->RankSprite->sprite = data->GetRankSpriteByLevel(pd.level);
  }
  return row;
}

void ScoreBoard::AddPlayerSlot(PlayerData& pd) {
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  // Anyone not on team one lands in team B's list, and so does everyone when there is no director.
  const bool one = rmm && rmm->isTeamOne(pd.teamName());
  pd.scorePlayerSlot = makeRow(*ScorePlayerSlot, one ? TeamAContent : TeamBContent, pd);
}

void ScoreboardDM::AddPlayerSlot(PlayerData& pd) { pd.scorePlayerSlot = makeRow(*ScorePlayerSlot, ScrollContent, pd); }

void InGameWinScreen::describe(Type<InGameWinScreen>& type) {
  type.field("wonScreen", &InGameWinScreen::wonScreen)
      .field("lostScreen", &InGameWinScreen::lostScreen)
      .field("headline", &InGameWinScreen::headline);
  type.method("Show", &InGameWinScreen::Show).method("Hide", &InGameWinScreen::Hide);
}

void InGameWinScreen::Show() {
  object().setActive(true);
  if (IngameInterface::instance) IngameInterface::instance->fadeCoveredDisplay();
}

void InGameWinScreen::Hide() {
  object().setActive(false);
  if (IngameInterface::instance) IngameInterface::instance->fadeCoveredDisplay();
}

void InGameWinScreen::onWake() {
  // The instance is set before hiding, so other code can still reach the screen while its object
  // is inactive.
  instance = this;
  Hide();
}

void InGameWinScreen::Won() {
  if (wonScreen) wonScreen->setActive(true);
  if (lostScreen) lostScreen->setActive(false);
}

void InGameWinScreen::Lost() {
  if (lostScreen) lostScreen->setActive(true);
  if (wonScreen) wonScreen->setActive(false);
}

void InGameWinScreen::NameWinner(const std::string& winner) {
  // An empty name means that nobody won: "" gives "A draw", and "Blue" gives "Blue won the match".
  if (headline) headline->setPlainText(winner.empty() ? std::string("A draw") : winner + " won the match");
}

void InGameWinScreen::ConfigureFFAWinScreen() {
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  // The comparison binds tighter than && and ?:, so a missing director counts as a loss. The
  // winner is matched by nickname.
  rmm && rmm->leadingPlayer == network().localPlayer().nickName() ? Won() : Lost();
}

void TeamButton::describe(Type<TeamButton>& type) {
  type.field("CharacterA", &TeamButton::CharacterA)
      .field("CharacterB", &TeamButton::CharacterB)
      .field("CharacterH", &TeamButton::CharacterH)
      .field("CharacterZ", &TeamButton::CharacterZ)
      .state("curScreen", &TeamButton::curScreen);
  type.method("SetScreen", &TeamButton::SetScreen).method("Close", &TeamButton::Close);
}

void TeamButton::hidePanels() {
  for (const Ref<SceneObject>& panel : {CharacterA, CharacterB, CharacterH, CharacterZ}) {
    if (panel) panel->setActive(false);
  }
}

// The panels close in any case; the interface changes screen only when the character panel is the
// current one. A player who has spawned goes to the match menu, anyone else back to the team
// choice.
void TeamButton::Close() {
  hidePanels();
  const Ref<IngameInterface> screens = IngameInterface::instance;
  // A picker opened beside a team board leaves the board where it was.
  if (!screens || screens->curScreen != IngameInterface::CharacterPanel) return;
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  screens->SetScreen(director && director->hasSpawned ? IngameInterface::MatchMenu : IngameInterface::TeamPick);
}

// The number is remembered even when it is out of range, but then the panels stay as they are.
// Note the order: 3 opens CharacterZ and 4 opens CharacterH.
void TeamButton::SetScreen(int i) {
  curScreen = i;
  if (i < 1 || i > 4) return;
  const auto show = [](const Ref<SceneObject>& panel, bool shown) {
    if (panel) panel->setActive(shown);
  };
  show(CharacterA, i == 1);
  show(CharacterB, i == 2);
  show(CharacterZ, i == 3);
  show(CharacterH, i == 4);
}

void TeamPicker::describe(Type<TeamPicker>& type) { type.field("TeamID", &TeamPicker::TeamID); }

void BestPlayerScore::onEnable() {
  Ref<RoomMultiplayerMenu> rmm = RoomMultiplayerMenu::instance;
  int kills = 0;
  if (rmm) {
    // The leader may have no row, for example before anyone leads; the text then shows 0 kills. It
    // is refreshed only when the object is enabled, not while it stays visible.
    if (const auto row = rmm->playerData.find(rmm->leadingPlayer); row != rmm->playerData.end())
      kills = row->second.kills();
  }
  if (Ref<Text> text = get<Text>()) text->setText(fmt::format("Kills: {}", kills));
}

}  // namespace kelvard
