/*
 * Lets the local player find and take a vehicle, and moves the camera while riding. On foot, a ray
 * from the camera each frame offers a shop, a station or a free seat, in that order, and the E key
 * accepts. In a room a seat is asked for through remote calls; offline SpSetVehicle seats the
 * player directly, and TeleportPosition undoes the player's side of it. In any mode but FPS the
 * ray rests, and chase() places the camera after the vehicles have moved.
 */
#include "vehicles/network/vehicle_detector.h"

#include "ai/shops/buy_stations.h"
#include "core/game_data/game_resources.h"
#include "core/services/feedback.h"
#include "match/director/room_multiplayer_menu.h"
#include "match/interface/ingame_interface.h"
#include "platform/input/touch_input.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/scene/type.h"
#include "player/body/call_names.h"
#include "player/body/player_network_controller.h"
#include "player/control/fps_input.h"
#include "player/hud/ammo_display.h"
#include "player/match_context.h"
#include "player/weapons/weapon_animation.h"
#include "player/weapons/weapon_manager.h"
#include "player/weapons/weapon_script.h"
#include "vehicles/network/helicopter_behaviour.h"
#include "vehicles/network/vehicle_behaviour.h"
#include "vehicles/network/vehicle_shop.h"

namespace kelvard {
namespace {

constexpr std::string_view kEnterHint = "[E] To Enter";
constexpr std::string_view kShopHint = "PRESS E TO USE";
constexpr float kRequestPause = 1;  // seconds the probe stays blind after asking for a seat
// Seconds after getting out during which no seat is taken, so a rider is not put straight back in.
constexpr float kReentryPause = 0.25f;
constexpr float kAimFieldOfView = 30;

}  // namespace

void VehicleDetector::describe(Type<VehicleDetector>& type) {
  type.field("maxInteractDistance", &VehicleDetector::maxInteractDistance)
      .field("ObjectsToDisableWhenUsingVehicle", &VehicleDetector::ObjectsToDisableWhenUsingVehicle);
  type.state("mode", &VehicleDetector::mode)
      .state("CurrentVehicle", &VehicleDetector::CurrentVehicle)
      .state("CurrentAim", &VehicleDetector::CurrentAim)
      .state("TimeSinceExittedVehicle", &VehicleDetector::TimeSinceExittedVehicle)
      .state("TimeSinceSetVehicleRpcSent", &VehicleDetector::TimeSinceSetVehicleRpcSent)
      .state("VehicleForwardOffset", &VehicleDetector::VehicleForwardOffset)
      .state("seatOnOffer", &VehicleDetector::seatOnOffer);
}

void VehicleDetector::onWake() {
  // Another player's copy never becomes the instance, and the frame methods do nothing for a
  // detector that is not the instance.
  if (onRemoteCopy(object())) return;
  instance = this;
  OriginalPos = object().localPosition();
  camBob = object().inParents<CameraBob>();
  controller = object().inParents<CharacterController>();
  wepManager = object().inChildren<WeaponManager>(Inactive::Include);
  // Kept so that zooming in a vehicle can be undone, both in chase() and on getting out.
  if (Ref<Camera> camera = get<Camera>()) originalFoV = camera->fieldOfView;
}

// Points the chase view along the vehicle with a pitch of 10 degrees. The next chase() jumps to
// its place instead of gliding there from wherever the camera was, so the old velocity is cleared
// too.
void VehicleDetector::faceVehicle(const SceneObject& vehicle) {
  y = vehicle.eulerAngles().y;
  x = 10;
  velocity = {};
  cutToChase = true;
}

void VehicleDetector::onFrame() {
  if (instance.get() != this) return;
  if (inRoomMatch() && localTeam() == "Zombies") return;
  TimeSinceExittedVehicle += frameTime();
  TimeSinceSetVehicleRpcSent += frameTime();
  // An offer lasts one frame and has to be renewed by offlineProbe, so looking away withdraws it.
  seatOnOffer = {};
  if (mode != CameraMode::FPS) {
    if (camBob) camBob->setEnabled(false);
    // Repeated each frame, so an object that something else switches on during the ride is hidden
    // again.
    for (const Ref<SceneObject>& hidden : ObjectsToDisableWhenUsingVehicle) {
      if (hidden && hidden->isActive()) hidden->setActive(false);
    }
    // Flips between 0, the normal view, and 1, the aiming view.
    if (TouchInput::wasPressed(Key::Mouse1)) CurrentAim = 1 - CurrentAim;
    return;
  }
  onFoot();
}

void VehicleDetector::afterFrame() {
  // After the vehicles have moved, so that the camera never lags a frame behind its pivot.
  if (instance.get() == this && mode != CameraMode::FPS) chase();
}

void VehicleDetector::chase() {
  if (!CurrentVehicle) return;
  Ref<VehicleBehaviour> vehicle = CurrentVehicle->get<VehicleBehaviour>();
  const bool helicopter = mode == CameraMode::HelicopterChase;
  // The camera follows the turret where there is one; a helicopter and a vehicle without a turret
  // are followed as a whole.
  const SceneObject& pivot = helicopter || !vehicle || !vehicle->turret ? *CurrentVehicle : *vehicle->turret;
  const float s = chosenSensitivity();
  // The fixed physics step feeds the smoothing constants below, so they do not change with the
  // frame rate.
  const float h = kPhysicsStep;
  const float lookX = TouchInput::axis(Axis::MouseX) * s;
  const float lookY = TouchInput::axis(Axis::MouseY) * s;
  if (helicopter) {
    const float t = clamp01(50 * h);
    x = std::clamp(x - t * lookY, -80.0f, 80.0f);
    // For a helicopter y is an angle from its nose, held within 50 degrees either way: with the
    // craft heading 90, the view can reach 140. For a car or tank y is a world heading and turns
    // without limit.
    y = std::clamp(y + t * lookX, -50.0f, 50.0f);
  } else {
    x = std::clamp(x - lookY, -80.0f, 20.0f);
    y += lookX;
  }
  Ref<Camera> camera = get<Camera>();
  if (camera) {
    const float target = CurrentAim == 1 ? kAimFieldOfView : originalFoV;
    // Closes a share of the gap each frame, a quarter at 60 frames a second; the clamp stops a
    // slow frame from overshooting.
    camera->fieldOfView += (target - camera->fieldOfView) * clamp01(15 * frameTime());
  }
  const bool aiming = CurrentAim == 1;
  // Forward and side are subtracted from the pivot: a forward of 8 puts the camera 8 behind it,
  // and a side of -1 puts it 1 to the right.
  const float forward = aiming ? AltVehicleForwardOffset : VehicleForwardOffset;
  const float side = aiming ? AltVehicleHorizontalOffset : VehicleHorizontalOffset;
  const float up = aiming ? AltVehicleVerticalOffset : VehicleVerticalOffset;
  // Yaw alone turns the chase point, so looking up or down tilts the camera without moving it.
  const Quat heading = fromEuler(0, helicopter ? y + CurrentVehicle->eulerAngles().y : y, 0);
  // The chase point swings round the pivot with the view, so the player can look about the vehicle.
  const Vec3 target = pivot.position() - heading * kForward * forward - heading * kRight * side + kUp * up;
  // With a physics step of 0.02 s this gives about 0.083 s for a car or tank and half that for a
  // helicopter, which is followed more tightly.
  const float smoothTime = (helicopter ? 50 : 100) * h / 24;
  object().setPosition(cutToChase ? target
                                  : smoothDamp(object().position(), target, velocity, smoothTime, frameTime()));
  cutToChase = false;
  object().setRotation(fromEuler(x, helicopter ? y + CurrentVehicle->eulerAngles().y : y, 0));
}

// A reload holds everything here back, so no seat can be taken in the middle of one. Each kind of
// offer returns once it has applied, so one press of E answers one prompt.
void VehicleDetector::onFoot() {
  if (wepManager && wepManager->SelectedWeapon && wepManager->SelectedWeapon->isReload) return;
  if (camBob) camBob->setEnabled(true);
  for (const Ref<SceneObject>& hidden : ObjectsToDisableWhenUsingVehicle) {
    if (hidden && !hidden->isActive()) hidden->setActive(true);
  }
  // Keeps a second request from going out while the first is still on its way.
  if (TimeSinceSetVehicleRpcSent < kRequestPause) return;
  QueryFilter filter;
  // Trigger volumes and the player's own body must not stop the ray before it reaches a vehicle.
  filter.triggers = false;
  filter.ignore = &object().root();
  std::optional<Hit> hit = physics().raycast(object().position(), object().forward(), maxInteractDistance, filter);
  if (!hit || !hit->collider) return;
  if (Ref<BuyVehicleMenu> shop = hit->collider->object().inParents<BuyVehicleMenu>();
      shop && hit->collider->object().tag() == kVehicleShopTag && !shop->isShown()) {
    return offerShop(*shop);
  }
  if (inRoomMatch() && offerStation(hit->collider->object())) return;
  // The ray may hit a door or a wheel, while the vehicle's behaviour is looked up on the root.
  SceneObject& vehicle = hit->collider->object().root();
  if (inRoomMatch()) {
    roomProbe(vehicle);
  } else {
    offlineProbe(vehicle);
  }
}

void VehicleDetector::offerShop(BuyVehicleMenu& shop) {
  const Ref<IngameFeedback> feedback = IngameFeedback::instance;
  if (feedback) feedback->ShowFeedback(std::string(kShopHint), 1);
  if (!TouchInput::wasPressed(Key::E)) return;
  if (feedback) feedback->CloseFeedback();  // the hint would linger behind the panel it opened
  shop.ShowMenu();
}

// Returns true as soon as a station is in view, pressed or not, so that the caller does not go on
// to treat it as a vehicle.
bool VehicleDetector::offerStation(SceneObject& looked) {
  const std::optional<StationOffer> offer = stationOffer(looked);
  if (!offer) return false;
  const Ref<IngameFeedback> feedback = IngameFeedback::instance;
  if (feedback) feedback->ShowFeedback(offer->prompt, 1);
  if (!TouchInput::wasPressed(Key::E)) return true;
  if (feedback) feedback->CloseFeedback();
  offer->open();
  return true;
}

void VehicleDetector::showHint() {
  Ref<IngameFeedback> feedback = IngameFeedback::instance;
  // In a room a message already on show, such as the perimeter warning, is not overwritten by the
  // hint.
  if (feedback && (!inRoomMatch() || !feedback->IsOpened)) feedback->ShowFeedback(std::string(kEnterHint), 1);
}

void VehicleDetector::roomProbe(SceneObject& vehicle) {
  Ref<VehicleBehaviour> car = vehicle.get<VehicleBehaviour>();
  Ref<HelicopterBehaviour> helicopter = car ? Ref<HelicopterBehaviour>() : vehicle.get<HelicopterBehaviour>();
  // For a car or tank the question is whether it is taken; otherwise the probe ends if there is no
  // helicopter or it is being flown.
  if (car ? car->IsBeingDriven : !helicopter || helicopter->IsBeingDriven) return;
  const Ref<RoomMultiplayerMenu> director = RoomMultiplayerMenu::instance;
  // Without stealing, only a car or tank of one's own side may be taken; a helicopter belongs to nobody.
  if (car && director && !director->AllowVehicleStealing && car->teamName.value_or("") != localTeam()) return;
  showHint();
  if (!TouchInput::wasPressed(Key::E) || TimeSinceExittedVehicle < kReentryPause) return;
  if (director && car) {
    const auto other = std::ranges::find_if(director->ActiveVehicles,
                                            [&](const VehicleKind& kind) { return kind.name == car->kind.name; });
    // A player keeps one active vehicle per kind: getting back into the same tank passes, a second
    // tank of that kind is refused while the first is listed.
    if (other != director->ActiveVehicles.end() && other->actor.get() != &vehicle) {
      Feedback::ShowPopup("Your other Vehicle is still active!", 1);
      return;
    }
  }
  Ref<PlayerNetworkController> body = PlayerNetworkController::myPlayer;
  Ref<NetworkView> vehicleView = vehicle.get<NetworkView>();
  if (!body || !vehicleView) return;
  // Started after the last check, so a refused attempt does not blind the probe.
  TimeSinceSetVehicleRpcSent = 0;
  NetworkView& bodyView = body->view();
  bodyView.call(calls::AskingForVehicle, RemoteCallTarget::MasterClient, bodyView.owner().actorNumber(),
                vehicleView->viewId);
  // A helicopter waits for the master's grant.
  if (!car) return;
  // A car or tank is claimed at once in a call to everyone, which carries the local actor number
  // and the vehicle's view id.
  bodyView.call(calls::SetOnVehicle, RemoteCallTarget::AllViaServer, network().localPlayer().actorNumber(),
                vehicleView->viewId);
}

void VehicleDetector::offlineProbe(SceneObject& vehicle) {
  Ref<VehicleBehaviour> car = vehicle.get<VehicleBehaviour>();
  Ref<HelicopterBehaviour> helicopter = car ? Ref<HelicopterBehaviour>() : vehicle.get<HelicopterBehaviour>();
  if (car ? car->IsBeingDriven : !helicopter || helicopter->IsBeingDriven) return;
  showHint();
  // Stored as well as shown, so that TakeOfferedSeat can be called by something other than the
  // key.
  seatOnOffer = &vehicle;
  if (TouchInput::wasPressed(Key::E)) TakeOfferedSeat();
}

// Repeats the mode and pause checks because it does not rely on its caller for them. The exchange
// empties the offer as it is taken, so a second call finds nothing.
void VehicleDetector::TakeOfferedSeat() {
  if (!seatOnOffer || mode != CameraMode::FPS || TimeSinceExittedVehicle < kReentryPause) return;
  CurrentVehicle = std::exchange(seatOnOffer, {});
  SpSetVehicle();
}

void VehicleDetector::SpSetVehicle() {
  if (!CurrentVehicle) return;
  Ref<VehicleBehaviour> car = CurrentVehicle->get<VehicleBehaviour>();
  SceneObject& player = object().root();
  // Walking and mouse look are switched off so that they do not work against the vehicle's
  // controls and the chase camera.
  for (const Ref<FPSMouseLook>& look : player.allInChildren<FPSMouseLook>()) look->setEnabled(false);
  if (Ref<FPSinput> input = player.get<FPSinput>()) input->setEnabled(false);
  if (car) {
    car->EnterVehicle();
    car->IsBeingDriven = true;
    car->PlayerInside = &player;
    car->NetStartEngine();
  } else if (Ref<HelicopterBehaviour> helicopter = CurrentVehicle->get<HelicopterBehaviour>()) {
    helicopter->EnterVehicle();
    helicopter->IsBeingDriven = true;
    helicopter->PlayerInside = &player;
  }
  if (controller) controller->setEnabled(false);
  for (const Ref<SceneObject>& hidden : ObjectsToDisableWhenUsingVehicle) {
    if (hidden) hidden->setActive(false);
  }
  if (wepManager) wepManager->HideAllWeapons();
  if (Ref<AmmoDisplay> hud = AmmoDisplay::instance) hud->SetGuns();
}

void VehicleDetector::TeleportPosition(Vec3 newPos) {
  // With no vehicle set, chase() returns at once and cannot pull the camera back.
  CurrentVehicle = {};
  SceneObject& player = object().root();
  // The body is moved while its controller is still off, so the controller starts from the new
  // place.
  player.setPosition(newPos);
  if (controller) controller->setEnabled(true);
  for (const Ref<FPSMouseLook>& look : player.allInChildren<FPSMouseLook>()) look->setEnabled(true);
  if (Ref<FPSinput> input = player.get<FPSinput>()) input->setEnabled(true);
  for (const Ref<SceneObject>& hidden : ObjectsToDisableWhenUsingVehicle) {
    if (hidden) hidden->setActive(true);
  }
  // Set outright, because the easing in chase() no longer runs on foot.
  if (Ref<Camera> camera = get<Camera>()) camera->fieldOfView = originalFoV;
  start(restoreWeaponsAtEndOfFrame());
}

// Waits out the frame in which the hidden objects were switched back on before it refreshes the
// ammo display and selects a weapon.
TimedSequence VehicleDetector::restoreWeaponsAtEndOfFrame() {
  co_await endOfFrame();
  if (Ref<AmmoDisplay> hud = AmmoDisplay::instance) hud->SetGuns();
  if (wepManager) wepManager->TouchSwitchWeapon(2);
}

}  // namespace kelvard
