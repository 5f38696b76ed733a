/*
 * Keeps a detached deck at its vehicle's pose and lists the colliders inside its trigger. The
 * client whose own body steps on or off sends the call that attaches or releases it everywhere.
 * Once the vehicle is gone, `onFrame` lets go of everything still listed.
 */
#include "vehicles/network/moving_platform.h"

#include "platform/net/network_view.h"
#include "platform/physics/character_controller.h"
#include "platform/scene/type.h"
#include "player/body/call_names.h"
#include "player/body/player_network_controller.h"

namespace kelvard {
namespace {

constexpr std::string_view kLocalBody = "Player";
constexpr std::string_view kRemoteBody = "Remote";

}  // namespace

void MovingPlatform::describe(Type<MovingPlatform>& type) {
  type.state("vehicle", &MovingPlatform::vehicle).state("cols", &MovingPlatform::cols);
}

// The local pose must be read before the parent is dropped, since it is relative to that parent.
// `onFrame` applies it to the root's pose, so it fits a deck placed directly under the root.
void MovingPlatform::onWake() {
  vehicle = &object().root();
  localPos = object().localPosition();
  localRot = object().localRotation();
  object().setParent({}, Keep::WorldPose);
}

int MovingPlatform::vehicleViewId() const {
  Ref<NetworkView> view = vehicle ? vehicle->get<NetworkView>() : Ref<NetworkView>();
  return view ? view->viewId : 0;
}

// The test of `vehicle` matters: without one `vehicleViewId` gives 0, which would match an id of
// 0.
bool MovingPlatform::isCurrentVehicle(int viewId) const { return vehicle && vehicleViewId() == viewId; }

void MovingPlatform::AddChild(SceneObject& player) { player.setParent(&object(), Keep::WorldPose); }

void MovingPlatform::OnLeave(SceneObject&) {
  if (!vehicle) destroy(Ref<SceneObject>(&object()));
}

void MovingPlatform::onFrame() {
  // The loop ends because `leave` erases the entry it is given, and empty ones too.
  if (!vehicle) {
    while (!cols.empty()) leave(cols.back());
    return;
  }
  // With the vehicle at (10, 0, 0), turned half round about y, a `localPos` of (0, 1, 2) puts the
  // deck at (10, 1, -2).
  object().setPose(vehicle->position() + vehicle->rotation() * localPos, vehicle->rotation() * localRot);
}

void MovingPlatform::onTriggerEnter(Collider& other) {
  if (!vehicle) return;
  SceneObject& body = other.object();
  Ref<PlayerNetworkController> rider = body.get<PlayerNetworkController>();
  // The deck lies on its own vehicle, whose body is no rider; a rider is carried inside it.
  if (!rider && body.isInside(*vehicle)) return;
  cols.push_back(&other);
  if (!rider) return;
  // Only the client's own body asks, so one step aboard sends one call and not one from each
  // client. A body already carried or seated is left as it is.
  if (body.tag() == kLocalBody && !rider->platformParent && !rider->CurrentVehicle) {
    rider->view().call(calls::SetParent, RemoteCallTarget::All, vehicleViewId());
  }
}

void MovingPlatform::onTriggerExit(Collider& other) { leave(&other); }

void MovingPlatform::leave(Ref<Collider> collider) {
  // Drops duplicates and colliders that have since been destroyed along with the one leaving.
  std::erase_if(cols, [&](const Ref<Collider>& held) { return !held || held == collider; });
  if (!collider) return;
  SceneObject& body = collider->object();
  Ref<PlayerNetworkController> rider = body.get<PlayerNetworkController>();
  if (rider && body.tag() == kLocalBody && rider->platformParent) {
    rider->view().call(calls::RemoveParent, RemoteCallTarget::All);
  }
}

}  // namespace kelvard
