/*
 * Keeps a room vehicle's health in step by sending every accepted hit as a remote call and
 * subtracting it when the call arrives, so the sender's own copy also waits for the call. Both
 * receivers end in takeDamage, which at zero health has destroyed() deal with the spawn, the match
 * list and the rider, after which the owning client swaps the vehicle for its wreck. The owner
 * also tracks the battle perimeter through trigger events and kills a rider who stays out too
 * long. Two fading values drive the screen overlays. The kill volume at the end feeds players and
 * vehicles into the same damage paths.
 */
#include "vehicles/network/vehicle_damage.h"

#include <cmath>

#include "ai/offline/single_player_damage.h"
#include "core/game_data/game_resources.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "platform/net/network_view.h"
#include "platform/physics/collider.h"
#include "platform/scene/type.h"
#include "platform/ui/gui.h"
#include "player/body/call_names.h"
#include "player/body/player_damage.h"
#include "player/body/player_network_controller.h"
#include "player/match_context.h"
#include "vehicles/network/helicopter_behaviour.h"
#include "vehicles/network/vehicle_behaviour.h"
#include "vehicles/network/vehicle_spawn.h"

namespace kelvard {
namespace {

constexpr std::string_view kPerimeter = "PERIMETER";
// Far above a vehicle's default Health of 100, so one such hit finishes a vehicle as well as a
// rider.
constexpr float kRiderDeath = 10000;
constexpr float kPerimeterDeath = 100000;

/// Only real, positive amounts hurt: a peer's NaN or a negative hit would heal or poison every copy.
bool isDamage(float damage) { return std::isfinite(damage) && damage > 0; }

}  // namespace

void VehicleDamage::describe(Type<VehicleDamage>& type) {
  type.field("Health", &VehicleDamage::Health)
      .field("VehicleDeadRagdoll", &VehicleDamage::VehicleDeadRagdoll)
      .field("bloodyScreen", &VehicleDamage::bloodyScreen)
      .field("hitMarkTexture", &VehicleDamage::hitMarkTexture);
  type.state("FinalDamageCalledAlready", &VehicleDamage::FinalDamageCalledAlready)
      .state("InsidePerimeter", &VehicleDamage::InsidePerimeter)
      .state("fadeValue", &VehicleDamage::fadeValue)
      .state("fadeValueB", &VehicleDamage::fadeValueB);
  // The cast picks the one-argument overload; the name alone would be ambiguous to the compiler.
  type.method("ApplyDamage", static_cast<void (VehicleDamage::*)(float)>(&VehicleDamage::ApplyDamage));
  // Both receivers share one call name and differ in their arguments: an amount alone, or an
  // amount and the player who dealt it. The two ApplyDamage overloads rely on that pairing.
  type.remoteCall("GetVehicleDamage", &VehicleDamage::GetVehicleDamage, Caller::Anyone)
      .remoteCall("GetVehicleDamage", &VehicleDamage::GetVehicleDamageFrom, Caller::Anyone);
}

// Outside a room the component removes itself and leaves the vehicle standing, so the code below
// can count on a room.
void VehicleDamage::onWake() {
  if (!network().inRoom()) destroy(Ref<Component>(this));
}

void VehicleDamage::onFirstFrame() {
  if (Ref<VehicleHandler> handler = VehicleHandler::instance) handler->Vehicles.push_back(this);
}

void VehicleDamage::onDestroy() {
  Ref<VehicleHandler> handler = VehicleHandler::instance;
  if (!handler) return;
  // Besides this vehicle, entries whose vehicle has already gone are dropped.
  std::erase_if(handler->Vehicles,
                [this](const Ref<VehicleDamage>& vehicle) { return !vehicle || vehicle.get() == this; });
}

void VehicleDamage::ApplyDamage(float damage) {
  if (!isDamage(damage)) return;
  view().call("GetVehicleDamage", RemoteCallTarget::AllBuffered, damage);
}

void VehicleDamage::ApplyDamage(float damage, const NetworkPlayer& damager) {
  if (!isDamage(damage)) return;
  view().call("GetVehicleDamage", RemoteCallTarget::AllBuffered, damage, damager);
}

// A car or tank is asked first, then a helicopter; the result is null when the seat is empty or
// neither behaviour is present.
Ref<SceneObject> VehicleDamage::rider() const {
  if (Ref<VehicleBehaviour> vehicle = get<VehicleBehaviour>()) return vehicle->PlayerInside;
  if (Ref<HelicopterBehaviour> helicopter = get<HelicopterBehaviour>()) return helicopter->PlayerInside;
  return {};
}

// True just on the client that owns a vehicle being driven, which is where the blood overlay
// belongs.
bool VehicleDamage::drivenHere() const {
  Ref<VehicleBehaviour> vehicle = get<VehicleBehaviour>();
  Ref<HelicopterBehaviour> helicopter = get<HelicopterBehaviour>();
  return ((vehicle && vehicle->IsBeingDriven) || (helicopter && helicopter->IsBeingDriven)) && isMine();
}

void VehicleDamage::GetVehicleDamage(float damage) {
  if (!isDamage(damage)) return;
  takeDamage(damage, nullptr);
}

// The amount is checked again because anyone in the room may send this call. The shooter's client
// gets its hit mark before the damage lands, while the rider can still be found. An empty vehicle
// ignores the hit, unlike in GetVehicleDamage.
void VehicleDamage::GetVehicleDamageFrom(float damage, NetworkPlayer damager) {
  if (!isDamage(damage)) return;
  if (damager == network().localPlayer() && rider()) fadeValue = 2;
  if (!rider()) return;
  takeDamage(damage, &damager);
}

void VehicleDamage::takeDamage(float damage, const NetworkPlayer* damager) {
  Health -= damage;
  if (drivenHere()) fadeValueB = 2;
  if (Health > 0) return;
  // The rider is looked up before destroyed() empties the seat, because the wreck's view depends
  // on whose body it was.
  const Ref<SceneObject> inside = rider();
  const bool riderIsMine = inside && !onRemoteCopy(*inside);
  destroyed(damager);
  // Every client gets this far when its copy runs out of health, but the wreck and the removal are
  // networked, so the owner alone does them, and once.
  if (FinalDamageCalledAlready || !isMine()) return;
  // The wreck keeps the heading and drops pitch and roll, so a vehicle that died on its side
  // leaves an upright wreck.
  Ref<SceneObject> wreck = VehicleDeadRagdoll ? network().instantiate(VehicleDeadRagdoll, object().position(),
                                                                      fromEuler(0, object().eulerAngles().y, 0))
                                              : Ref<SceneObject>();
  // The wreck's own camera view is switched on just where the dead rider is the local player;
  // others keep their view.
  if (Ref<SceneObject> view = wreck && riderIsMine ? wreck->find("DeathView") : Ref<SceneObject>()) {
    view->setActive(true);
  }
  FinalDamageCalledAlready = true;
  network().destroy(&object());
}

// Runs on each client whose copy reaches zero. A helicopter reports to its spawn but has no entry
// to remove from the director's active vehicles.
void VehicleDamage::destroyed(const NetworkPlayer* damager) {
  Ref<VehicleBehaviour> vehicle = get<VehicleBehaviour>();
  Ref<HelicopterBehaviour> helicopter = get<HelicopterBehaviour>();
  const Ref<VehicleSpawn> origin = vehicle ? vehicle->origin : helicopter ? helicopter->origin : Ref<VehicleSpawn>();
  if (origin) origin->NotifyVehicleDestroyed();
  if (Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance; director && vehicle) {
    director->RemoveActiveVehicle(vehicle->kind.name);
  }
  // The body is hidden and killed before the vehicle lets the rider out.
  if (Ref<SceneObject> inside = rider()) {
    if (Ref<NetworkView> bodyView = inside->get<NetworkView>()) bodyView->call(calls::HideBody, RemoteCallTarget::All);
    if (Ref<PlayerDamage> health = inside->get<PlayerDamage>()) {
      if (damager) {
        health->TotalDamageWithoutRagdoll(kRiderDeath, *damager);
      } else {
        health->TotalDamageWithoutRagdoll(kRiderDeath);
      }
    }
    if (vehicle) vehicle->ExitVehicle();
    if (helicopter) helicopter->ExitVehicle();
  }
}

void VehicleDamage::onFrame() {
  // Both values lose a share of what is left each frame: at 0.02 s a frame the share is 0.04, so 2
  // falls to 1.92. Clamping keeps a long frame from pushing them below zero.
  const float fade = clamp01(2 * frameTime());
  fadeValue -= fadeValue * fade;
  fadeValueB -= fadeValueB * fade;
  if (!isMine() || InsidePerimeter) return;
  timeOutsidePerimeter += frameTime();
  Ref<GameResources> data = GameResources::instance;
  // Ten seconds stand in when the game data is not loaded.
  const float allowed = data ? data->OutOfPerimeterSeconds : 10;
  Ref<SceneObject> inside = rider();
  if (timeOutsidePerimeter < allowed || !inside) return;
  if (Ref<PlayerDamage> health = inside->get<PlayerDamage>()) health->TotalDamage(kPerimeterDeath);
  if (Ref<VehicleBehaviour> vehicle = get<VehicleBehaviour>()) vehicle->ExitVehicle();
  if (Ref<HelicopterBehaviour> helicopter = get<HelicopterBehaviour>()) helicopter->ExitVehicle();
}

void VehicleDamage::onTriggerExit(Collider& other) {
  if (!isMine() || other.object().name() != kPerimeter) return;
  // Each of the vehicle's colliders comes and goes on its own: it is out once the last of them has left.
  perimeterTouches_ = std::max(perimeterTouches_ - 1, 0);
  // With two colliders inside, the first exit leaves a count of 1 and changes nothing; the second
  // brings it to 0 and starts the clock in onFrame.
  if (perimeterTouches_ > 0 || !InsidePerimeter) return;
  if (Ref<IngameFeedback> feedback = IngameFeedback::instance; feedback && rider()) {
    feedback->ShowFeedbackWithCounting("OUT OF BATTLE PERIMETER. GO BACK OR YOU WILL DIE.", 10);
  }
  InsidePerimeter = false;
}

void VehicleDamage::onTriggerEnter(Collider& other) {
  if (!isMine() || other.object().name() != kPerimeter) return;
  ++perimeterTouches_;
  // Must come before InsidePerimeter is set: the warning is closed just on a real return, not when
  // a further collider of the same vehicle follows.
  if (Ref<IngameFeedback> feedback = IngameFeedback::instance; feedback && !InsidePerimeter) feedback->CloseFeedback();
  timeOutsidePerimeter = 0;
  InsidePerimeter = true;
}

// The owner sees blood and never the hit mark. The values start at 2 while alpha is capped at 1,
// so an overlay stays solid for about a third of a second before it fades. The 0.01 cut-off is
// needed because the decay never quite reaches zero.
void VehicleDamage::onGui() {
  const Rect screen = Gui::screen();
  if (isMine()) {
    if (fadeValueB > 0.01f) {
      Gui{.depth = 10, .color = kWhite.withAlpha(std::min(fadeValueB, 1.0f))}.drawTexture(screen, bloodyScreen);
    }
    return;
  }
  if (fadeValue <= 0.01f) return;
  const int height = static_cast<int>(screen.height);
  // Integer division keeps the mark on whole pixels: a height of 1080 gives 2 * 72 - 2 * 36 = 72,
  // and on a 1920 wide screen its corner is at 924, 504.
  const float side = static_cast<float>(2 * (height / 15) - 2 * (height / 30));
  const Rect middle{std::floor(screen.width / 2) - std::floor(side / 2),
                    std::floor(screen.height / 2) - std::floor(side / 2), side, side};
  Gui{.depth = 10, .color = kWhite.withAlpha(std::min(fadeValue, 1.0f))}.drawTexture(middle, hitMarkTexture);
}

void KillPlayerIfTouch::onCollisionEnter(const Collision& collision) { kill(collision.object().root()); }

void KillPlayerIfTouch::onTriggerEnter(Collider& other) { kill(other.object().root()); }

void KillPlayerIfTouch::kill(SceneObject& touched) {
  // Every client sees each body touch the volume; only the body's owner reports it, so that it counts once, as the
  // owner's own death, with nobody else credited.
  if (const Ref<NetworkView> view = touched.get<NetworkView>(); view && !view->isMine()) return;
  if (touched.get<PlayerNetworkController>()) {
    if (Ref<PlayerDamage> health = touched.get<PlayerDamage>()) health->TotalDamage(kRiderDeath);
  } else if (Ref<SinglePlayerDamage> offline = touched.get<SinglePlayerDamage>()) {
    offline->DoDamage(static_cast<int>(kRiderDeath));
  }
  // The overload without a damager is used, so an empty vehicle is destroyed too.
  if (Ref<VehicleDamage> vehicle = touched.get<VehicleDamage>()) vehicle->ApplyDamage(kRiderDeath);
}

}  // namespace kelvard
