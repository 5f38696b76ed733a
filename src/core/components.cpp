/*
 * Fills the registry it is given with component types, extra names for some of them, and settings
 * types. registerCoreComponents first passes the same registry to registerServiceComponents, then
 * adds its own classes and aliases in turn, and the settings last. It keeps no state of its own,
 * so its whole effect is in the registry. A new component class needs its header included here and
 * a place in one of the add lists.
 */
#include "core/account/authentication.h"
#include "core/ads/ad_rewards.h"
#include "core/avatar/character_data.h"
#include "core/avatar/skin_shop.h"
#include "core/controls/touch_layout.h"
#include "core/game_data/control_settings.h"
#include "core/game_data/game_resources.h"
#include "core/menus/first_play.h"
#include "core/menus/front_end.h"
#include "core/menus/high_scores.h"
#include "core/menus/leaderboards.h"
#include "core/menus/login_interface.h"
#include "core/menus/menu_button.h"
#include "core/menus/stats.h"
#include "core/menus/welcome_window.h"
#include "core/scene_tools/effects.h"
#include "core/scene_tools/gates_and_choices.h"
#include "core/scene_tools/meshes_and_mounts.h"
#include "core/scene_tools/timed_switches.h"
#include "core/settings/pause_menus.h"
#include "core/settings/settings.h"
#include "platform/ads/ads_service.h"
#include "platform/content/registry.h"

namespace kelvard {

// Declared by hand instead of through a header, so it has to match its definition exactly: another
// parameter list or namespace would still compile here and fail only when linking.
void registerServiceComponents(Registry& registry);

void registerCoreComponents(Registry& registry) {
  registerServiceComponents(registry);
  // Case matters in these lists: activeSceneObject here and ActiveSceneObject further down are two
  // separate classes, and both entries are needed.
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
  registry.add<DisableOnMobile, EnableDestroyOnMobile, EnableOnMobile, DestroyOnMobile, DisableDestroyQjByName,
               DestroyAfterQJ, ActiveSceneObject, EnableRandomChildQJ, EnableRandomObjectListBool, CamColorChanger,
               RandomImgObject, AudioWin, RandomSound, SpawnerDirectObject, SpawnerObject, sc_explosion, MagazineScript,
               FramesPerSecond, SlowMotionEffect, GunController, TriggerActivate, CoinsContainer>();
  registry.add<WelcomeBehaviour, UpbannerAds, InterstitialNotShow, Interstitial_OnStart, r_RankUPRewardControllercv1,
               r_XPRewarded, r_XPRewardedv1, LinkMobile, ShowLevel, ShowXP, AdsSpawnUI>();
  registry.add<MeshRotator, ReverseNormals, TurretController, RandomSkyboxSDK, PlaySoundScript, Example>();
  // Registered beside CharacterSlotManager, not instead of it. Their common base CharacterShop is
  // abstract and has no entry; each shop passes its own type to describeShop.
  registry.add<CharacterSlotManager1>();
  registry.add<AfterFirstMatch>();
  // An alias gives a class that is already added a second name, so a change to RandomSound also
  // reaches whatever uses "RandomSound1".
  registry.alias<RandomSound>("RandomSound1");
  registry.add<ActiveScriptGui, loadingFirst, menu, loadScene, LoadSceneManager, Loadingsdk, PressHandler,
               OpenLinkAndQuit, QuitAndroid, QuitOnEscapeOrBack, EnterNicknameUI2, CameraViewMenuCar>();
  registry.alias<LoadSceneManager>("LoadSceneManSdk");
  registry.alias<Loadingsdk>("LoadingAnimTxt");
  registry.alias<PressHandler>("PressHandlerSdk");
  registry.alias<PressHandler>("PressHandler_5_6");
  registry.alias<QuitAndroid>("ApplicationManager");
  // SceneMarker is in none of the add lists of this function; it gets its names here and in the
  // loop below, one alias a pass.
  registry.alias<SceneMarker>("note");
  for (const char* marker : {"DisableOnWeb", "DestroyOnWeb", "BoatSpawn", "CantChangeMode", "UP____________SPAWN"})
    registry.alias<SceneMarker>(marker);
  registry.addSettings<HighScoreService>();
  registry.addSettings<AdSettings>();
  registry.addSettings<AccountServices>();
}

}  // namespace kelvard
