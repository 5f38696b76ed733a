/*
 * Turns a credited kill into experience, rank-ups and kill-spree announcements. GetExp adds the
 * experience first, which may raise the level through rankUp, and then advances the spree. The
 * account in Authentication holds experience and level, while the spree counter and timer belong
 * to GameResources. Popups and sounds are left out when their instances do not exist.
 */
#include <fmt/format.h>

#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "core/services/audio.h"
#include "match/connect/game_modes.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"

namespace kelvard {
namespace {

constexpr Color kRankUpColor{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kSpreeColor{1, 0, 0, 1};

void notice(const std::string& text, Color color) {
  if (PopupInfoMessage::instance) PopupInfoMessage::instance->ShowMessage(text, color);
}

bool playingGunGame() {
  return RoomMultiplayerMenu::instance && RoomMultiplayerMenu::instance->gameMode == modes::GunGame;
}

}  // namespace

const std::array<const char*, 10> kKillSpreeAnnouncements{
    "First Blood!", "Double Kill!",  "Triple Kill!",  "Killing Spree!", "Mega Kill!",
    "Ultra Kill!",  "Whicked Sick!", "Monster Kill!", "Holly Shit!",    "RAMPAGE!"};

void GameResources::GetExp(float exp) {
  addExperience(exp);
  killSpreeStep();
}

void GameResources::addExperience(float amount) {
  Account& account = Authentication::instance->MyAccount;
  const float total = account.experience + amount;
  // Experience is a running total, not reset by a rank. With baseExp 1.5 at level 4 the threshold
  // is 6: a total of 5.5 is stored, while exactly 6 ranks up.
  if (total < baseExp * static_cast<float>(account.level)) {
    account.experience = total;
    return;
  }
  // At the top level a total that reaches the threshold is dropped and the old experience stays.
  if (account.level >= kTopLevel) return;
  rankUp();
}

void GameResources::rankUp() {
  Account& account = Authentication::instance->MyAccount;
  notice("Rank Up!", kRankUpColor);
  if (Audio::instance) Audio::instance->PlaySound(levelUpClip, 1, object().position(), true);
  // Raised before the call below, which compares with the new level's threshold. That call can
  // recurse into rankUp, but each pass adds a level, so it ends at kTopLevel.
  account.level += 1;
  // What ranked up is not added; the reward of a kill is, and it may rank up again.
  addExperience(ExpForKill);
  Authentication::instance->PushProgress();
  network().playerProperties().set("level", account.level);
}

void GameResources::killSpreeStep() {
  int& step = killingSpreeMultiplier;
  // Exactly 40 seconds still continues the spree. A late kill counts as the first, so the next one
  // is step 1, "Double Kill!".
  if (KillingSpreeTimer > kKillSpreeWindow) {
    notice(kKillSpreeAnnouncements[0], kSpreeColor);
    playSpreeSound(0);
    step = 1;
  } else if (step < static_cast<int>(kKillSpreeAnnouncements.size())) {
    notice(kKillSpreeAnnouncements[step], kSpreeColor);
    playSpreeSound(step);
    ++step;
  } else {
    // From step 10 on there is no announcement left; playSpreeSound ignores the step in this mode,
    // so the large number does no harm.
    if (playingGunGame()) playSpreeSound(step);
    ++step;
  }
  KillingSpreeTimer = 0;
}

void GameResources::playSpreeSound(int step) {
  if (!Audio::instance) return;
  if (!playingGunGame()) {
    if (step < static_cast<int>(KillSpreeClips.size()))
      Audio::instance->PlaySound(KillSpreeClips[step], 1, object().position());
    return;
  }
  // playingGunGame() was true to get here, so RoomMultiplayerMenu::instance exists.
  if (RoomMultiplayerMenu::instance->rankUpText) RoomMultiplayerMenu::instance->rankUpText->setActive(true);
  Audio::instance->PlaySound(levelUpClip, 1, object().position(), true);
}

}  // namespace kelvard
