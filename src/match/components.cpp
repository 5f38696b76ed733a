/*
 * Hands the match's component types to the registry in one function, a group per call.
 * MultiplayerChat is among them; ConnectMenu and the settings components are not.
 */
#include "match/chat/multiplayer_chat.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/feed/who_killed_who.h"
#include "match/gates/hud_widgets.h"
#include "match/gates/mode_gates.h"
#include "match/interface/ingame_interface.h"
#include "match/scoreboard/boards.h"
#include "match/scoreboard/character_select.h"
#include "platform/content/registry.h"
#include "player/body/name_tag.h"
#include "player/body/player_damage.h"
#include "player/body/player_network_controller.h"
#include "player/body/ragdoll.h"

namespace kelvard {

// Creates no component itself. The types travel as template arguments, so each must be declared by
// a header included above, and a renamed or removed one stops the build instead of failing in a
// running match. A new match component needs both its include and its name in one of these lists.
void registerMatchComponents(Registry& registry) {
  registry.add<RoomMultiplayerMenu, WhoKilledWho, IngameInterface, IngameFeedback, PopupInfoMessage, ScorePlayerSlot,
               ScoreBoard, ScoreboardDM, InGameWinScreen, TeamButton, TeamPicker, BestPlayerScore, MultiplayerChat>();
  registry.add<SceneObjectModeBasedEnabler, DisableInGameModes, DisableIfNotMP, DisableIfNotSP, DisableIfNotTDMOrDM,
               UninteractableWhenNotOnTeamInTDM, DisableAfterXSeconds, SpawnProtection, PropRagdoll>();
  registry.add<PlayerNetworkController, PlayerDamage, HitBox, RagdollController, DrawPlayerName>();
  registry.add<CharacterSelect>();
  registry.add<FloatingText, FloatingImage, FloatAwayAndDieUI, BBCNewsReel, Timer, VoteForMap, ReloadingSpriteBehaviour,
               DisableIfNotMaster, PlayIfOfflineAndNotWave, ICEDestroyFakePlayer>();
  registry.add<r_ArrowController, NameplateBehaviour>();
  registry.add<EmptyRowsNotice>();
}

}  // namespace kelvard
