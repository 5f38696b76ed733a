#include "platform/physics/character_controller.h"
#include "platform/render/mesh_renderer.h"
#include "player/body/call_names.h"
#include "player/body/player_damage.h"
#include "player/body/player_network_controller.h"
#include "player/hud/ammo_display.h"
#include "player/match_context.h"
#include "player/weapons/weapon_manager.h"
#include "vehicles/network/helicopter_behaviour.h"
#include "vehicles/network/moving_platform.h"
#include "vehicles/network/player_sync.h"
#include "vehicles/network/vehicle_behaviour.h"

// The body's side of vehicle seats. The master decides who may take a seat; every copy then seats the body, and the
// first rider of a vehicle in the server's order keeps it on every client.

namespace kelvard {
namespace {

Ref<SceneObject> vehicleOf(int viewId) {
  Ref<NetworkView> view = NetworkView::find(viewId);
  return view ? Ref<SceneObject>(&view->object()) : Ref<SceneObject>();
}

/// The first-person camera and its weapons stay as they are: they are the owner's, and the probe looks after them.
bool isFigure(const MeshRenderer& renderer, const SceneObject& body) {
  for (const SceneObject* at = &renderer.object(); at && at != &body; at = at->parent().get()) {
    if (at->name() == "Eye") return false;
  }
  return true;
}

/// The vehicle lets go of that rider on this copy.
void emptySeat(SceneObject& vehicle, const SceneObject* rider) {
  if (Ref<VehicleBehaviour> car = vehicle.get<VehicleBehaviour>(); car && car->PlayerInside.get() == rider) {
    car->PlayerInside = {};
    car->IsBeingDriven = false;
  }
  if (Ref<HelicopterBehaviour> helicopter = vehicle.get<HelicopterBehaviour>();
      helicopter && helicopter->PlayerInside.get() == rider) {
    helicopter->PlayerInside = {};
    helicopter->IsBeingDriven = false;
  }
}

}  // namespace

void PlayerNetworkController::AskingForVehicle(int ownerId, int vehicleViewId) {
  if (!network().isMasterClient()) return;
  // An id that names no vehicle is ignored, never taken for the one asked for before.
  Ref<SceneObject> asked = vehicleOf(vehicleViewId);
  if (!asked || seatedElsewhere(*asked)) return;
  TargetVehicle = asked;
  Ref<NetworkView> vehicleView = asked->get<NetworkView>();
  if (!vehicleView || PlayerSync::HasVehicle(vehicleView->viewId)) return;
  PlayerSync::AddToList(view().viewId, vehicleView->viewId);
  view().call(calls::SetOnVehicle, RemoteCallTarget::AllBufferedViaServer, ownerId, vehicleView->viewId);
}

void PlayerNetworkController::SetOnVehicle(int ownerId, int vehicleViewId) {
  // A body is seated for its own player only, whoever sends it.
  if (ownerId != view().owner().actorNumber()) return;
  seatHere(ownerId, vehicleViewId);
}

void PlayerNetworkController::seatHere(int ownerId, int vehicleViewId) {
  Ref<SceneObject> vehicle = vehicleOf(vehicleViewId);
  if (!vehicle || seatedElsewhere(*vehicle)) return;
  Ref<VehicleBehaviour> car = vehicle->get<VehicleBehaviour>();
  Ref<HelicopterBehaviour> helicopter = vehicle->get<HelicopterBehaviour>();
  Ref<NetworkView> vehicleView = vehicle->get<NetworkView>();
  const Ref<SceneObject> inside = car ? car->PlayerInside : helicopter ? helicopter->PlayerInside : Ref<SceneObject>();
  if (inside && inside.get() != &object()) return stayOut(vehicleViewId);
  CurrentVehicle = vehicle;
  if (vehicleView->isMine() && network().localPlayer().actorNumber() != ownerId) {
    vehicleView->transferOwnership(ownerId);
  }
  if (ownerId == network().localPlayer().actorNumber()) takeTheWheel(car, helicopter, *vehicleView);
  occupy(car, helicopter);
  stowBody(vehicleViewId);
}

// Somebody got in first, in the same order on every client: this one stays out.
void PlayerNetworkController::stayOut(int vehicleViewId) {
  if (auto seat = PlayerSync::playersInVehicle.get().find(view().viewId);
      seat != PlayerSync::playersInVehicle.get().end() && seat->second == vehicleViewId) {
    PlayerSync::RemoveToList(view().viewId);
  }
}

// The rider's own client hands the controls over from the body to the vehicle, which drives for the rider's side.
void PlayerNetworkController::takeTheWheel(const Ref<VehicleBehaviour>& car, const Ref<HelicopterBehaviour>& helicopter,
                                           NetworkView& vehicleView) {
  for (const Ref<Component>& control : componentsToShiftWhenEnterExitVehicle) {
    if (control) control->setEnabled(false);
  }
  if (!vehicleView.isMine()) vehicleView.requestOwnership();
  const bool alreadyIn = car && car->PlayerInside.get() == &object();
  const std::string team = localTeam();
  const std::optional<std::string> riderTeam = team.empty() ? std::nullopt : std::optional<std::string>(team);
  if (car && !alreadyIn) {
    car->EnterVehicle();
    car->teamName = riderTeam;
  }
  if (helicopter && helicopter->PlayerInside.get() != &object()) {
    helicopter->EnterVehicle();
    helicopter->teamName = riderTeam;
  }
}

void PlayerNetworkController::occupy(const Ref<VehicleBehaviour>& car, const Ref<HelicopterBehaviour>& helicopter) {
  if (helicopter) {
    helicopter->IsBeingDriven = true;
    helicopter->PlayerInside = &object();
  }
  if (car) {
    const bool alreadyIn = car->PlayerInside.get() == &object();
    car->IsBeingDriven = true;
    car->PlayerInside = &object();
    if (!alreadyIn) car->NetStartEngine();
  }
}

// The seated body neither collides nor shows, and its weapons are put away.
void PlayerNetworkController::stowBody(int vehicleViewId) {
  if (Ref<CharacterController> capsule = get<CharacterController>()) capsule->setEnabled(false);
  showRider(false);
  if (Ref<WeaponManager> weapons = object().inChildren<WeaponManager>(Inactive::Include)) weapons->HideAllWeapons();
  PlayerSync::AddToList(view().viewId, vehicleViewId);
  if (Ref<AmmoDisplay> hud = AmmoDisplay::instance) hud->SetGuns();
}

bool PlayerNetworkController::seatedElsewhere(const SceneObject& vehicle) const {
  // Out of a seat, a player's E asks for one; in a seat it leaves that one. The master grants, and every copy seats,
  // only a body that is out, so that no vehicle keeps a rider who sits in another.
  return CurrentVehicle && CurrentVehicle.get() != &vehicle;
}

void PlayerNetworkController::takeListedSeat(int ownerId, int vehicleViewId) {
  const Ref<SceneObject> vehicle = vehicleOf(vehicleViewId);
  if (!vehicle) return;
  if (seatedElsewhere(*vehicle)) leaveSeatHere();
  Ref<VehicleBehaviour> car = vehicle->get<VehicleBehaviour>();
  Ref<HelicopterBehaviour> helicopter = vehicle->get<HelicopterBehaviour>();
  Ref<SceneObject> inside = car ? car->PlayerInside : helicopter ? helicopter->PlayerInside : Ref<SceneObject>();
  // Seated as listed already: the rider's controls and readouts stay as they are.
  if (inside.get() == &object() && CurrentVehicle.get() == vehicle.get()) {
    PlayerSync::AddToList(view().viewId, vehicleViewId);
    return;
  }
  if (inside && inside.get() != &object()) {
    const Ref<PlayerNetworkController> other = inside->get<PlayerNetworkController>();
    if (other && other->CurrentVehicle.get() == vehicle.get()) {
      other->leaveSeatHere();
    } else {
      emptySeat(*vehicle, inside.get());
    }
  }
  seatHere(ownerId, vehicleViewId);
}

void PlayerNetworkController::showRider(bool shown) {
  if (RenderersToDisableOnEnterVehicle.empty()) {
    for (const Ref<MeshRenderer>& renderer : object().allInChildren<MeshRenderer>(Inactive::Include)) {
      if (isFigure(*renderer, object())) RenderersToDisableOnEnterVehicle.push_back(renderer);
    }
  }
  for (const Ref<MeshRenderer>& renderer : RenderersToDisableOnEnterVehicle) {
    if (renderer) renderer->setEnabled(shown);
  }
  for (const Ref<SceneObject>& part : objectsToShiftOnEnterExitVehicle) {
    if (part) part->setActive(shown);
  }
  // Another client's rider goes into the vehicle with its hit boxes: a shot at it strikes the vehicle instead.
  if (Ref<PlayerDamage> damage = get<PlayerDamage>(); damage && !isMine()) {
    for (const PlayerDamage::HitBoxes& part : damage->hitBoxes) {
      if (part.box) part.box->setEnabled(shown);
    }
  }
}

void PlayerNetworkController::TeleportPosition(Vec3 newPos) {
  if (!std::isfinite(newPos.x + newPos.y + newPos.z)) return;
  leaveSeatHere();
  object().setPosition(newPos);
}

void PlayerNetworkController::leaveSeatHere() {
  if (CurrentVehicle) emptySeat(*CurrentVehicle, &object());
  CurrentVehicle = {};
  if (Ref<CharacterController> capsule = get<CharacterController>()) capsule->setEnabled(true);
  showRider(true);
  if (isMine()) {
    for (const Ref<Component>& control : componentsToShiftWhenEnterExitVehicle) {
      if (control) control->setEnabled(true);
    }
  }
  PlayerSync::RemoveToList(view().viewId);
}

void PlayerNetworkController::HideBody() { showRider(false); }

void PlayerNetworkController::leaveSeatOnDeath() {
  if (CurrentVehicle) {
    Ref<VehicleBehaviour> car = CurrentVehicle->get<VehicleBehaviour>();
    if (car && car->PlayerInside.get() == &object()) {
      car->PlayerInside = {};
      car->IsBeingDriven = false;
    }
  }
  if (Ref<NetworkView> own = findView()) PlayerSync::RemoveToList(own->viewId);
}

void PlayerNetworkController::SetParent(int vehicleViewId) {
  Ref<MovingPlatform> deck;
  searchComponents<MovingPlatform>([&](MovingPlatform& platform) {
    if (platform.isCurrentVehicle(vehicleViewId)) deck = &platform;
    return static_cast<bool>(deck);
  });
  if (!deck) return;
  if (isMine()) {
    deck->AddChild(object());
  } else if (Ref<CharacterController> capsule = get<CharacterController>()) {
    // The hit boxes are triggers already: with the capsule off, nothing of a carried body blocks the deck.
    capsule->setEnabled(false);
  }
  platformParent = &deck->object();
  localPlayerPos = inverted(deck->object().rotation()) * (object().position() - deck->object().position());
}

void PlayerNetworkController::RemoveParent() {
  if (Ref<CharacterController> capsule = get<CharacterController>(); capsule && !isMine()) {
    capsule->setEnabled(!CurrentVehicle);
  }
  object().setParent({}, Keep::WorldPose);
  if (platformParent) {
    if (Ref<MovingPlatform> deck = platformParent->get<MovingPlatform>()) deck->OnLeave(object());
  }
  platformParent = {};
}

void PlayerNetworkController::GetCurrentParentPlatform() {
  if (!isMine() || !platformParent) return;
  if (Ref<MovingPlatform> deck = platformParent->get<MovingPlatform>()) {
    view().call(calls::SetParent, RemoteCallTarget::All, deck->vehicleViewId());
  }
}

void PlayerNetworkController::askForPlatform(float elapsed) {
  platformAskTimer -= elapsed;
  if (platformAskTimer > 0) return;
  platformAskTimer = 1;
  view().call(calls::GetCurrentParentPlatform, RemoteCallTarget::All);
}

void PlayerNetworkController::followVehicle() {
  if (!CurrentVehicle) return;
  object().setPosition(CurrentVehicle->position());
}

}  // namespace kelvard
