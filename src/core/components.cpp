#include "core/account/authentication.h"
#include "core/ads/ad_rewards.h"
#include "core/avatar/character_data.h"
#include "core/avatar/skin_shop.h"
#include "core/controls/touch_layout.h"
#include "core/game_data/control_settings.h"
#include "core/game_data/game_resources.h"
#include "core/menus/first_play.h"
#include "core/menus/high_scores.h"
#include "core/menus/leaderboards.h"
#include "core/menus/login_interface.h"
#include "core/menus/menu_button.h"
#include "core/menus/stats.h"
#include "core/menus/welcome_window.h"
#include "core/scene_tools/timed_switches.h"
#include "core/settings/pause_menus.h"
#include "core/settings/settings.h"
#include "platform/ads/ads_service.h"
#include "platform/content/registry.h"

namespace kelvard {

void registerServiceComponents(Registry& registry);

void registerCoreComponents(Registry& registry) {
  registerServiceComponents(registry);
  registry
      .add<GameResources, MinMaxIntegerSetting, ExperianceText, r_CharacterUIController, AutoRunToggle, AutoFireToggle,
           Authentication, MenuButton, MenuButtonHandler, UIHandler, WelcomeWindowBehaviour, m_CharacterData,
           PlayerConfig, LoginInterface, LeaderboardSp, SpRankingSlot, RankingList, RankingPlayerSpot, Settings,
           Setting, SettingsModifier, AudioManager, AudioSetting, CharacterSlotManager, bannerAds, rewardedLevel,
           rewardedXP, Interstitial, m_Privacy, m_Rating, AdView, Stats, SpProfile, EditControlsHandler, MoveButtonUI,
           ResetControlsUI, activeSceneObject, DisableAfterXSecondsV1, DisableAfterXSecondsV3, DisableObject,
           DestroyObject, EnableRandomChild, PlayRandomSound, SCS, FPSCounter, Spawner, SpawnManager, FirstPlayPanel>();
  registry.add<PauseMenuSdkNew, PauseMenuSdk, SkyDay, RainOn, EnableRandomObjRain, GameOptimization,
               DynamicRendererBehaviour>();
  registry.add<r_HighscoreController, r_LeaderboardUIController, r_LeaderboardUIControllerPLAY, r_StatsItem>();
  registry.addSettings<HighScoreService>();
  registry.addSettings<AdSettings>();
  registry.addSettings<AccountServices>();
}

}  // namespace kelvard
