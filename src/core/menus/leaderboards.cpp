/*
 * Fills the offline and the online ranking with one row for each account it is given. Both work in
 * two steps: a request shows "Loading..." and asks `Authentication`, and later `Feed` replaces the
 * rows or `ShowFault` puts the reason in the status text. Each row gets its own copy of the
 * account before its `Feed` turns that copy into text. Rows keep the order of the accounts passed
 * in, and the place shown is the account's `PositionInRanking`, not the row's index.
 */
#include "core/menus/leaderboards.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "platform/scene/objects.h"

namespace kelvard {
namespace {

void clearRows(SceneObject& content) {
  // Every child goes, so the content object must hold nothing but rows; there is no header to
  // spare as in `HighScoreList`.
  for (const Ref<SceneObject>& row : content.children()) destroyNow(*row);
}

void setStatus(const Ref<Text>& status, std::string_view text, std::optional<Color> color = std::nullopt) {
  if (!status) return;
  status->setPlainText(std::string(text));
  // An empty text hides the line, which is how `Feed` takes "Loading..." away.
  status->object().setActive(!text.empty());
  // Without a color the last one stays: an empty-board message that follows "Loading..." is still
  // muted.
  if (color) status->setColor(*color);
}

}  // namespace

void SpRankingSlot::describe(Type<SpRankingSlot>& type) {
  type.field("Rank", &SpRankingSlot::Rank)
      .field("LevelAndUsername", &SpRankingSlot::LevelAndUsername)
      .field("KillsZombie", &SpRankingSlot::KillsZombie)
      .field("killsHuman", &SpRankingSlot::killsHuman)
      .field("Deaths", &SpRankingSlot::Deaths)
      .field("RankSprite", &SpRankingSlot::RankSprite);
  type.state("account", &SpRankingSlot::account);
}

void SpRankingSlot::Feed() {
  const float baseExp = GameResources::instance ? GameResources::instance->baseExp : 1.5f;
  // Takes the highest of 1, the stored level and the level that the experience gives. A stored 4
  // with experience worth 6 shows 6, and zeros show 1. The result goes back into this row's copy,
  // not into the caller's list.
  const int level = std::max({1, account.level, Authentication::levelForExperience(account.experience, baseExp)});
  account.level = level;
  Rank->setPlainText(fmt::format("# {}", account.PositionInRanking));
  // Names come from other players: never tags.
  LevelAndUsername->setPlainText(fmt::format("{}. {}", level, account.username));
  KillsZombie->setPlainText(std::to_string(account.KillZombieSp));
  killsHuman->setPlainText(std::to_string(account.KillSoldierSp));
  Deaths->setPlainText(std::to_string(account.TotalDeathSp));
}

void LeaderboardSp::describe(Type<LeaderboardSp>& type) {
  type.field("RankingScrollRectContent", &LeaderboardSp::RankingScrollRectContent)
      .field("RankingSlot", &LeaderboardSp::RankingSlot)
      .field("Status", &LeaderboardSp::Status);
  type.method("OrderBy", &LeaderboardSp::OrderBy);
}

void LeaderboardSp::Feed(const std::vector<Account>& accounts) {
  // Old rows are cleared even when `accounts` is empty, leaving just the status message.
  clearRows(*RankingScrollRectContent);
  setStatus(Status, accounts.empty() ? "Nobody is on this board yet." : "");
  for (const Account& account : accounts) {
    // The template has to carry an `SpRankingSlot` with its five texts set, as both the row and
    // its texts are used without a check.
    const Ref<SpRankingSlot> row = instantiate(RankingSlot, {.parent = RankingScrollRectContent})->get<SpRankingSlot>();
    row->account = account;
    row->Feed();
  }
}

void LeaderboardSp::OrderBy(std::string lso) {
  const char* board = lso == "TotalKills" ? "Sp" : lso == "ZombieKills" ? "Sp1" : lso == "HumanKills" ? "Sp2" : nullptr;
  // An unknown order changes nothing, not even the status. After a known one the old rows stay in
  // view until `Feed` runs.
  if (!board || !Authentication::instance) return;
  setStatus(Status, "Loading...", themeColor("muted"));
  Authentication::instance->GetLeaderboard(board);
}

// Leaves the rows alone, so an earlier board can still be read under the fault.
void LeaderboardSp::ShowFault(std::string_view fault) { setStatus(Status, fault, themeColor("red")); }

// Sets the scale back to one after each frame, so a scale given to this object elsewhere does not
// last.
void LeaderboardSp::afterFrame() { object().setLocalScale(Vec3(1)); }

void RankingPlayerSpot::describe(Type<RankingPlayerSpot>& type) {
  type.field("Rank", &RankingPlayerSpot::Rank)
      .field("LevelAndUsername", &RankingPlayerSpot::LevelAndUsername)
      .field("Kills", &RankingPlayerSpot::Kills)
      .field("Deaths", &RankingPlayerSpot::Deaths)
      .field("RankSprite", &RankingPlayerSpot::RankSprite);
  type.state("account", &RankingPlayerSpot::account);
}

void RankingPlayerSpot::Feed() {
  // Goes by the stored level alone, without the experience that the offline row weighs in. The
  // clamp comes before the sprite lookup, so a level of 0 is shown, and looked up, as 1.
  const int level = std::clamp(account.level, 1, GameResources::kTopLevel);
  Rank->setPlainText(fmt::format("# {}", account.PositionInRanking));
  LevelAndUsername->setPlainText(fmt::format("{}. {}", level, account.username));
  Kills->setPlainText(std::to_string(account.kills));
  Deaths->setPlainText(std::to_string(account.deaths));
  // The sprite is optional: without the image or the game resources the row keeps the template's
  // picture.
  if (RankSprite && GameResources::instance) RankSprite->sprite = GameResources::instance->GetRankSpriteByLevel(level);
}

void RankingList::describe(Type<RankingList>& type) {
  type.field("Content", &RankingList::Content)
      .field("Row", &RankingList::Row)
      .field("Status", &RankingList::Status)
      .field("ReturnTo", &RankingList::ReturnTo);
  type.method("Refresh", &RankingList::Refresh).method("Close", &RankingList::Close);
}

void RankingList::Feed(const std::vector<Account>& players) {
  clearRows(*Content);
  setStatus(Status, players.empty() ? "Nobody is ranked yet." : "");
  for (const Account& player : players) {
    const Ref<RankingPlayerSpot> row = instantiate(Row, {.parent = Content})->get<RankingPlayerSpot>();
    row->account = player;
    row->Feed();
  }
}

void RankingList::ShowFault(std::string_view fault) {
  setStatus(Status, fmt::format("The ranking cannot be reached: {}", fault), themeColor("red"));
}

void RankingList::Close() {
  // Hiding the object also means that showing it again runs `onEnable`, which asks for a new
  // ranking.
  object().setActive(false);
  if (ReturnTo) ReturnTo->setActive(true);
}

void RankingList::Refresh() {
  // Checked before the status is written, so "Loading..." does not appear when there is nobody to
  // ask.
  if (!Authentication::instance) return;
  setStatus(Status, "Loading...", themeColor("muted"));
  Authentication::instance->GetBestPlayers();
}

}  // namespace kelvard
