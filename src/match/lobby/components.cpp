/*
 * Hands the component types of the lobby and the region connection to the given Registry in one
 * call, so that one function names them all.
 */
#include "match/connect/connect_menu.h"
#include "match/lobby/gun_workshop.h"
#include "match/lobby/lobby_interface.h"
#include "match/lobby/match_spot.h"
#include "match/lobby/pickers.h"
#include "match/lobby/weapon_slot.h"
#include "platform/content/registry.h"

namespace kelvard {

/// The match settings, the region connection and the lobby.
void registerLobbyComponents(Registry& registry) {
  registry.add<ConnectMenu, ServerChose, LobbyInterface, VersionChecker, SetGameModeButton, IntegerSettingController,
               ListHandlerMaxKills, ListHandlerMaxObject, ListHandlerSoldier, ListHandlerZombies,
               WaveZombieListHandlerMaxPlayer, MapSlotButton, DisableImageIfClearArea, MatchSpot, WeaponSlot,
               LevelRequirement>();
  registry.add<GunWorkshop, CharacterSlot>();
  // VersionSettings goes in through addSettings and not add, which keeps it apart from the
  // components above.
  registry.addSettings<VersionSettings>();
}

}  // namespace kelvard
