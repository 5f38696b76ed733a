/*
 * Lists the component types of the offline game, its menus, its saves and the wave rooms in one
 * function, which hands them to the platform's registry. Types are added in groups that roughly
 * follow the folders of their headers, and two panels get a second name besides their own.
 */
#include "ai/menus/campaign.h"
#include "ai/menus/objective_arrow.h"
#include "ai/menus/singleplayer_create_menu.h"
#include "ai/menus/singleplayer_screens.h"
#include "ai/offline/ai.h"
#include "ai/offline/ai_configure.h"
#include "ai/offline/ai_spawner.h"
#include "ai/offline/random_texture.h"
#include "ai/offline/single_player_damage.h"
#include "ai/offline/single_player_game_manager.h"
#include "ai/offline/wandering_zombie.h"
#include "ai/room/multiplayer_ai.h"
#include "ai/room_waves/multiplayer_wave_manager.h"
#include "ai/room_waves/spectators.h"
#include "ai/saves/saving.h"
#include "ai/shops/box_spawn_point.h"
#include "ai/shops/buy_stations.h"
#include "ai/zones/zone_root.h"
#include "platform/content/registry.h"

namespace kelvard {

void registerAiComponents(Registry& registry) {
  registry
      .add<AiConfigure, AI, AiZombie, RandomAttack, Corpse, AiSpawner, SinglePlayerGameManager, SinglePlayerDamage>();
  registry.add<SingleplayerPlayerSpawn, SingleplayerInteractor, SingleplayerWinScreen, tabmenusp, TopInHierarchy>();
  registry.add<ZoneOptions, BotSpawnPoint, ObjectSpawnPoint, ZoneSpawn, OnEnterNewZoneTrigger>();
  // The three enemy-count pickers share the code of SpListHandler, yet each is added as a type of
  // its own, because its constructor fixes which count it writes.
  registry.add<SingleplayerCreateMenu, SingleplayerMapSlot, SpListHandler, ListHandlerMaxAi, ListHandlerMaxAiH,
               ListHandlerMaxAiZ, SingleplayerEntry, Mission, LevelManagerLock, ObjectiveArrow>();
  registry.add<Save, GameSaver, SaveGameHandler, SaveSlot>();
  registry.add<MultiplayerBuyAmmoAndHp, MultiplayerBuyGunMenu, SingleplayerBoxSpawnPoint>();
  // Offline, the stations' panels are the same as in a room, and take the match's money.
  registry.alias<MultiplayerBuyAmmoAndHp>("SingleplayerBuyHpAndAmmoMenu");
  // An alias adds a name, not a class: both names lead to the same type, so a change to it shows
  // offline and in rooms.
  registry.alias<MultiplayerBuyGunMenu>("SingleplayerBuyGunMenu");
  registry.add<MultiplayerAi>();
  registry.add<MultiplayerWaveManager, MultiplayerObjectMover, WaveHumanSpectatorManager, WaveZombieSpectatorManager>();
  registry.add<DisableOnZoneCleared, EnableOnZoneCleared>();
  registry.add<randomTexture>();
}

}  // namespace kelvard
