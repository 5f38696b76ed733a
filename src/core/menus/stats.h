#pragma once

#include "platform/scene/type.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace kelvard {

/// The player's statistics panel: rank, kills, deaths, experience and games, kept up to date while it shows.
class Stats final : public Component {
 public:
  Ref<Image> rankImage;
  Ref<Text> level, kills, zombieKills, soldierKills, deaths, experiance, gamesWon, gamesLost, gamesPlayed;

  /// The short form.
  void UpdateExp();

  static void describe(Type<Stats>& type);

 private:
  void onFirstFrame() override { UpdateExp(); }
  void onPhysicsStep() override;
  void showRank() const;
};

/// The offline counters in one text.
class SpProfile final : public Component {
 public:
  Ref<Text> text;

  static void describe(Type<SpProfile>& type) { type.field("text", &SpProfile::text); }

 private:
  void onEnable() override;
};

}  // namespace kelvard
