/*
 * Turns an offline match's state into what the player meets on screen: the body they start in,
 * prompts for what they look at, the end panel and the pause menu. The pieces share
 * SinglePlayerGameManager, which holds the player, the result and the current zone, and they reach
 * it and one another through static instances that are tested for null before use. The interactor
 * works frame by frame: a camera ray yields a tag, the tag picks an offer, and an offer acts on E
 * or on a tap stored since the last frame. The end panel reads its result when it is switched on,
 * so that result has to be set first. Pausing sets the global time scale to 0, and both ways out
 * of the menu set it back to 1.
 */
#include "ai/menus/singleplayer_screens.h"

#include "ai/menus/mission_handler.h"
#include "ai/offline/ai_spawner.h"
#include "ai/offline/enemy_types.h"
#include "ai/offline/single_player_damage.h"
#include "ai/offline/single_player_game_manager.h"
#include "ai/saves/saving.h"
#include "ai/shops/buy_stations.h"
#include "ai/zones/zone_root.h"
#include "core/account/account.h"
#include "core/account/authentication.h"
#include "core/game_data/game_resources.h"
#include "core/services/feedback.h"
#include "core/services/scene_names.h"
#include "match/connect/connect_menu.h"
#include "match/director/collectibles.h"
#include "match/director/room_multiplayer_menu.h"
#include "platform/audio/audio_source.h"
#include "platform/input/touch_input.h"
#include "platform/net/network_session.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scenes.h"
#include "platform/scene/type.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/button.h"
#include "player/control/fps_controller.h"
#include "player/control/fps_input.h"
#include "player/hud/ammo_display.h"
#include "vehicles/network/vehicle_detector.h"
#include "vehicles/network/vehicle_shop.h"

namespace kelvard {
namespace {

constexpr float kLeaveWait = 1;       // real seconds before the menu loads
constexpr float kCollectedWait = 1;   // seconds before the count of objects still to find
constexpr float kCollectedShown = 1;  // seconds it shows

// Only a request to lock can be refused; unlocking goes through whenever GameResources exists. In
// a room `gameOver` is not consulted.
void lockCursor(bool locked) {
  const Ref<GameResources> resources = GameResources::instance;
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  // No lock once an offline match is over: the end panel needs the pointer.
  if (locked && !network().inRoom() && driver && driver->gameOver) return;
  if (resources) resources->setCursorLocked(locked);
}

/// The weapon panel shows once the held weapon has written its picture into it.
TimedSequence revealWeaponPanel(Ref<Image> icon) {
  // The icon is tested only after both waits, since it can disappear in between. What gets
  // switched on is its parent, the panel.
  co_await nextFrame();
  co_await nextFrame();
  if (icon && icon->object().parent()) icon->object().parent()->setActive(true);
}

}  // namespace

void SingleplayerPlayerSpawn::describe(Type<SingleplayerPlayerSpawn>& type) {
  type.field("humanPlayerPrefab", &SingleplayerPlayerSpawn::humanPlayerPrefab)
      .field("zombiePlayerPrefab", &SingleplayerPlayerSpawn::zombiePlayerPrefab);
}

// `zone` is a child index under TopInHierarchy: with three children, 0 to 2 can match and 3
// returns false before child() is called. Inactive spawns count too, so an inactive first one
// still keeps the others of its zone from being chosen.
bool SingleplayerPlayerSpawn::isFirstOfZone(int zone) const {
  const Ref<TopInHierarchy> zones = TopInHierarchy::instance;
  if (!zones || zone >= zones->object().childCount()) return false;
  const auto first = zones->object().child(zone).inChildren<SingleplayerPlayerSpawn>(Inactive::Include);
  return first.get() == this;
}

void SingleplayerPlayerSpawn::onFirstFrame() {
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  // An existing AmmoDisplay means no player is made here.
  if (network().inRoom() || AmmoDisplay::instance || !driver || !settings) return;
  // A save outranks the zone choice below: the saved position places the player, and this spawn's
  // own place is not used.
  if (const Ref<Save> record = Save::Instance) {
    const Template& chosen = record->saved.enemyType == enemy_types::ImZombie ? zombiePlayerPrefab : humanPlayerPrefab;
    driver->Player = instantiate(chosen, record->saved.playerPos, Quat{});
    // Saved health replaces the prefab's only when above zero: 35 gives 35, while 0 keeps what the
    // prefab came with, so a restored player does not start dead.
    if (const Ref<SinglePlayerDamage> health = driver->Player ? driver->Player->get<SinglePlayerDamage>() : nullptr)
      health->hp = record->saved.playerHealth > 0 ? record->saved.playerHealth : health->hp;
    driver->start(revealWeaponPanel(driver->myGun));
    driver->start(restoreWeapons(driver->Player, record->saved));
    return;
  }
  // Outside the zone modes the index is 0, so the spawn that counts must stand under the first
  // child.
  const int zone = isZoneMode(settings->gameMode) ? driver->currentZone : 0;
  if (!isFirstOfZone(zone)) return;
  const Template& chosen = settings->enemyType == enemy_types::ImZombie ? zombiePlayerPrefab : humanPlayerPrefab;
  driver->Player = instantiate(chosen, object().position(), object().rotation());
  if (driver->roomAL) driver->roomAL->setEnabled(false);
  driver->start(revealWeaponPanel(driver->myGun));
}

void SingleplayerInteractor::describe(Type<SingleplayerInteractor>& type) {
  type.field("interactionText", &SingleplayerInteractor::interactionText)
      .field("interactionDistance", &SingleplayerInteractor::interactionDistance);
  type.method("Interact", &SingleplayerInteractor::Interact);
}

void SingleplayerInteractor::onWake() { Instance = this; }

// The manager's text replaces the one set on the component; without a manager the component keeps
// its own.
void SingleplayerInteractor::onFirstFrame() {
  if (const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance)
    interactionText = driver->interactionText;
}

// Only stores the tap. The next onFrame() spends it on whatever is on offer then, or discards it.
void SingleplayerInteractor::Interact() { pressed_ = true; }

void SingleplayerInteractor::showPrompt(bool shown) { showLookAtPrompt(interactionText, shown); }

// With no text to show it returns false before reading any input, so E cannot buy or pick up
// something the player was never prompted for.
bool SingleplayerInteractor::prompt(const char* text) {
  if (!interactionText) return false;
  interactionText->setPlainText(text);
  showPrompt(true);
  // The exchange reads and clears the tap in one step, so one tap acts once and not again on the
  // following frame.
  return std::exchange(pressed_, false) || TouchInput::wasPressed(Key::E);
}

// The tag decides which single offer is tried. A seat comes up only when the tag is none of the
// three others, so looking at a station with nothing to sell does not fall through to the seat.
void SingleplayerInteractor::onFrame() {
  const std::optional<Hit> hit = lookedAt();
  const std::string tag = hit ? hit->object().tag() : std::string();
  bool offered = false;
  if (isStationTag(tag)) {
    offered = offerStation(hit->object());
  } else if (tag == kVehicleShopTag) {
    offered = offerVehicleShop(hit->object());
  } else if (tag == kPickUpTag) {
    offered = offerPickUp(hit->object());
  } else {
    offered = offerSeat();
  }
  if (offered) return;
  // A tap made while nothing was offered is dropped here; kept, it would act on the next thing the
  // player happens to look at.
  pressed_ = false;
  showPrompt(false);
}

// The ray skips the whole hierarchy that holds the ammo display, so colliders in it cannot block
// the view. Without a camera the result is the same as looking at nothing.
std::optional<Hit> SingleplayerInteractor::lookedAt() const {
  const Ref<Camera> camera = Camera::main();
  if (!camera) return std::nullopt;
  const Ref<AmmoDisplay> display = AmmoDisplay::instance;
  const SceneObject* self = display ? &display->object().root() : nullptr;
  return physics().raycast(camera->object().position(), camera->object().forward(), interactionDistance,
                           {.ignore = self});
}

// True means the prompt is up, not that anything was opened; onFrame() hides the prompt only on
// false.
bool SingleplayerInteractor::offerStation(SceneObject& looked) {
  const std::optional<StationOffer> offer = stationOffer(looked);
  if (!offer) return false;
  if (prompt(offer->prompt)) offer->open();
  return true;
}

bool SingleplayerInteractor::offerVehicleShop(SceneObject& looked) {
  // The ray may strike a child part of the shop, hence the search through the parents. An open
  // shop offers nothing, which takes the prompt away while its menu shows.
  const Ref<BuyVehicleMenu> shop = looked.inParents<BuyVehicleMenu>();
  if (!shop || shop->isShown()) return false;
  if (prompt("Press E to buy a vehicle")) {
    if (const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance) director->isPaused = true;
    shop->ShowMenu();
  }
  return true;
}

bool SingleplayerInteractor::offerPickUp(SceneObject& looked) {
  if (prompt("Press E to pick up")) pickUp(Ref<SceneObject>(looked));
  return true;
}

// Does not go through prompt(), which reads E itself: the same key press would then take the seat
// both here and in the probe.
bool SingleplayerInteractor::offerSeat() {
  const Ref<VehicleDetector> probe = VehicleDetector::instance;
  if (!probe || !probe->seatOnOffer) return false;
  // The probe itself hears E; a tap on the prompt takes the seat the same way.
  if (interactionText) interactionText->setPlainText("Press E to get in");
  showPrompt(true);
  if (std::exchange(pressed_, false)) probe->TakeOfferedSeat();
  return true;
}

void SingleplayerInteractor::pickUp(const Ref<SceneObject>& item) {
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  if (!driver) return;
  // The item leaves the active list and is counted before it is taken away, so the list does not
  // keep an object that is gone.
  std::erase(driver->activeCollectibleObjects, item);
  driver->collectibleObjectSspnawed += 1;
  start(collectedPopup());
  takeAwayFound(item);
}

// The number is worked out after the wait, not at the pickup. With 5 to find, taking the second
// and third half a second apart makes both popups say 2.
TimedSequence SingleplayerInteractor::collectedPopup() {
  co_await seconds(kCollectedWait);
  // Fetched after the wait, because the match can end or its manager vanish during that second.
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  if (!driver || driver->gameOver) co_return;
  const int left = driver->numberOfCollectibleObjectsToSpawn - driver->collectibleObjectSspnawed;
  // A zone whose last object this was is cleared meanwhile, and its count starts again in the next.
  if (left <= 0 || driver->goToNextZone) co_return;
  Feedback::ShowPopup("Only " + std::to_string(left) + " to go!", kCollectedShown);
}

void SingleplayerWinScreen::describe(Type<SingleplayerWinScreen>& type) {
  type.field("multiplayerOverride", &SingleplayerWinScreen::multiplayerOverride)
      .field("winIon", &SingleplayerWinScreen::winIon)
      .field("looseIcon", &SingleplayerWinScreen::looseIcon)
      .field("killsText", &SingleplayerWinScreen::killsText)
      .field("explination", &SingleplayerWinScreen::explination)
      .field("nextButton", &SingleplayerWinScreen::nextButton)
      .field("hiddenWhileShown", &SingleplayerWinScreen::hiddenWhileShown);
  type.method("SubmitScore", &SingleplayerWinScreen::SubmitScore)
      .method("ContinueToNextMap", &SingleplayerWinScreen::ContinueToNextMap);
}

// Instance is set before the object is switched off, so other code can still find the hidden
// panel.
void SingleplayerWinScreen::onWake() {
  Instance = this;
  if (multiplayerOverride) object().setActive(false);
}

void SingleplayerWinScreen::onEnable() {
  for (const Ref<SceneObject>& hidden : hiddenWhileShown) {
    if (hidden) hidden->setActive(false);
  }
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  // `wonGame` and `nextMap` are read only at this moment; a change made while the panel is already
  // showing does not bring up the button.
  const bool onward = driver && driver->wonGame && !driver->nextMap.empty();
  if (nextButton) nextButton->setActive(onward);
  if (onward && explination && MissionHandler::inCampaign()) explination->object().setActive(false);
}

// A campaign mission found under the stored next id takes precedence; otherwise the manager's
// `nextMap` is loaded, and only if such a scene exists, so an unknown name leaves the panel
// standing.
void SingleplayerWinScreen::ContinueToNextMap() {
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  if (const MissionLight* next = MissionHandler::find(MissionHandler::m_nextMissionID); next && settings) {
    Save::end();
    // Both ids move on together: if the mission found is 4 and names 5 as its successor, current
    // becomes 4 and next becomes 5. `next` was looked up beforehand, so overwriting the id does
    // not affect it.
    MissionHandler::m_curMissionID = next->m_id;
    MissionHandler::m_nextMissionID = next->m_nextMissionId;
    settings->gameMode = next->m_principleMod;
    settings->enemyType = next->m_enemyType;
    Feedback::ShowPopup("LOADING", Feedback::kUntilSceneChange);
    scenes().loadAsync(next->m_sceneName);
    return;
  }
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  if (driver && !driver->nextMap.empty() && scenes().exists(driver->nextMap)) scenes().load(driver->nextMap);
}

void SingleplayerWinScreen::SubmitScore() {
  const Ref<AiSpawner> spawner = AiSpawner::Instance();
  const Ref<Authentication> authentication = Authentication::instance;
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  if (submitted_ || !spawner || !authentication) return;
  // Set only once the spawner and the account are known to exist, so a call that came too early
  // can be repeated, while a second full one adds nothing.
  submitted_ = true;
  Account& account = authentication->MyAccount;
  // Must come before the count: fallen enemies still in `aiAlive` would pass for living ones. With
  // 30 spawned and 4 left alive, 26 kills are added.
  spawner->forgetFallen();
  const int kills = spawner->aiSpawned - static_cast<int>(spawner->aiAlive.size());
  // Only the type Zombies feeds the zombie counter; any other type, or no settings at all, feeds
  // the soldier counter.
  const Ref<ConnectMenu> settings = ConnectMenu::instance;
  (settings && settings->enemyType == enemy_types::Zombies ? account.KillZombieSp : account.KillSoldierSp) += kills;
  if (driver && !driver->wonGame) account.TotalDeathSp += 1;
  // The running totals are stored, not this match's share.
  preferences().setInt(account_keys::KillZombie, account.KillZombieSp);
  preferences().setInt(account_keys::KillSoldier, account.KillSoldierSp);
  preferences().setInt(account_keys::Deaths, account.TotalDeathSp);
}

void tabmenusp::describe(Type<tabmenusp>& type) {
  type.method("Show", &tabmenusp::Show).method("Continue", &tabmenusp::Continue).method("DisConn", &tabmenusp::DisConn);
}

void tabmenusp::onWake() {
  Instance = this;
  object().setActive(false);
}

// Frames go on at time scale 0, so onFrame() can still hear Tab; whatever waits on game time
// stands still.
void tabmenusp::Show() {
  shownAt_ = frameCount();
  object().setActive(true);
  setTimeScale(0);
  lockCursor(false);
}

void tabmenusp::Continue() {
  setTimeScale(1);
  object().setActive(false);
  lockCursor(true);
}

void tabmenusp::onFrame() {
  // Repeated each frame so that a lock set elsewhere does not last while the menu is open.
  lockCursor(false);
  // The press that opened the menu is still news in the frame it opened.
  if (TouchInput::wasPressed(Key::Tab) && frameCount() != shownAt_) Continue();
}

// Runs on GameResources rather than on this menu, so the sequence does not depend on the menu
// staying active.
void tabmenusp::DisConn() {
  if (const Ref<GameResources> resources = GameResources::instance) resources->start(_IngameDisconnect());
}

TimedSequence tabmenusp::_IngameDisconnect() {
  Feedback::ShowPopup("Loading...", Feedback::kNoticeTime);
  if (Feedback::instance && Feedback::instance->Loading) Feedback::instance->Loading->setActive(true);
  if (const Ref<Authentication> authentication = Authentication::instance) {
    authentication->PushProgress();
    preferences().setInt(account_keys::Level, authentication->MyAccount.level);
    preferences().setInt(account_keys::Experience, roundToInt(authentication->MyAccount.experience));
  }
  // Has to be real time: Show() left the time scale at 0, and a wait in game seconds would not
  // end.
  co_await realSeconds(kLeaveWait);
  if (network().inRoom()) network().leaveRoom();
  const Ref<SinglePlayerGameManager> driver = SinglePlayerGameManager::Instance;
  scenes().load(!driver                ? scene_names::Lobby
                : driver->m_isCampagin ? scene_names::CampaignMenu
                                       : scene_names::SingleplayerMenu);
  // The time scale outlives the scene; left at 0, the next one would start frozen.
  setTimeScale(1);
}

}  // namespace kelvard
