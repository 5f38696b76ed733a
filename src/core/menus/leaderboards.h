#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/account/account.h"
#include "platform/scene/type.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace kelvard {

/// One row of the offline leaderboard.
class SpRankingSlot final : public Component {
 public:
  Account account;
  Ref<Text> Rank, LevelAndUsername, KillsZombie, killsHuman, Deaths;
  Ref<Image> RankSprite;

  void Feed();

  static void describe(Type<SpRankingSlot>& type);
};

/// The offline leaderboard: rows of players by their kills against computer enemies.
class LeaderboardSp final : public Component {
 public:
  static inline Static<Ref<LeaderboardSp>> instance;

  Ref<SceneObject> RankingScrollRectContent;
  Template RankingSlot;
  /// Says why the rows could not come; optional.
  Ref<Text> Status;

  void Feed(const std::vector<Account>& accounts);
  /// "TotalKills", "ZombieKills" or "HumanKills".
  void OrderBy(std::string lso);
  void ShowFault(std::string_view fault);

  static void describe(Type<LeaderboardSp>& type);

 private:
  void onWake() override { instance = this; }
  void afterFrame() override;
};

/// One row of the online ranking.
class RankingPlayerSpot final : public Component {
 public:
  Account account;
  Ref<Text> Rank, LevelAndUsername, Kills, Deaths;
  Ref<Image> RankSprite;

  void Feed();

  static void describe(Type<RankingPlayerSpot>& type);
};

/// The online ranking: the best players by kills, asked for each time it opens.
class RankingList final : public Component {
 public:
  static inline Static<Ref<RankingList>> instance;

  Ref<SceneObject> Content;
  Template Row;
  Ref<Text> Status;
  /// What `Close` shows again.
  Ref<SceneObject> ReturnTo;

  void Feed(const std::vector<Account>& players);
  void Close();
  void ShowFault(std::string_view fault);
  /// Asks again.
  void Refresh();

  static void describe(Type<RankingList>& type);

 private:
  void onWake() override { instance = this; }
  void onEnable() override { Refresh(); }
};

}  // namespace kelvard
