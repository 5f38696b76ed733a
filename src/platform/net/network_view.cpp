/*
 * Routes remote calls and state for a networked object and settles who owns it. A view is shared
 * only in a room, and only if it was announced or has a scene id; otherwise this client counts as
 * its owner and calls stay local. A call is first checked for permission, then sent if others may
 * need it, then run here if this client is a receiver too.
 */
#include "platform/net/network_view.h"

#include <algorithm>

#include "platform/net/network_component.h"
#include "platform/net/remote_calls.h"
#include "platform/net/room_link.h"
#include "platform/net/shared_objects.h"
#include "platform/net/wire_values.h"
#include "platform/scene/type.h"

namespace kelvard {
namespace {

// A named receiver overrides the target. For an unshared view, the others' targets run nowhere,
// while the rest run here directly. For a shared one, a target that goes via the server is sent
// but not run here at once.
bool runsAtOnce(RemoteCallTarget target, std::optional<int> onlyTo, bool shared) {
  using enum RemoteCallTarget;
  if (onlyTo) return *onlyTo == network().localPlayer().actorNumber();
  if (target == Others || target == OthersBuffered) return false;
  if (target == MasterClient) return !shared || network().isMasterClient();
  return !shared || !wire::isViaServer(target);
}

}  // namespace

void NetworkView::describe(Type<NetworkView>& type) {
  type.field("viewId", &NetworkView::viewId).field("synchronization", &NetworkView::synchronization);
  type.field("ownership", &NetworkView::ownership).field("sendRate", &NetworkView::sendRate);
  type.field("observed", &NetworkView::observed).state("owner", &NetworkView::owner_);
}

Ref<NetworkView> NetworkView::find(int viewId) { return sharedObjects().find(viewId); }

void NetworkView::validate() const {
  if (viewId != 0 && !wire::isSceneView(viewId)) throw std::out_of_range("a viewId is 1 to 999, or 0 in a template");
  if (sendRate < 1 || sendRate > NetworkSession::kSendRate) throw std::out_of_range("a sendRate is 1 to 20");
}

// Views with id 0 or an id above the scene range are not registered here.
void NetworkView::onWake() {
  if (wire::isSceneView(viewId)) sharedObjects().addSceneView(*this);
}

bool NetworkView::isShared() const { return network().inRoom() && (wasAnnounced_ || wire::isSceneView(viewId)); }

bool NetworkView::isMine() const {
  if (!isShared()) return true;
  return owner_ == wire::kTheRoom ? network().isMasterClient() : owner_ == network().localPlayer().actorNumber();
}

NetworkPlayer NetworkView::owner() const {
  if (!isShared()) return network().localPlayer();
  return owner_ == wire::kTheRoom ? network().masterClient() : network().playerOrLeaver(owner_);
}

void NetworkView::send(std::string_view method, RemoteCallTarget target, std::optional<int> onlyTo,
                       Value::List arguments) {
  const bool shared = isShared();
  const RemoteCallInfo info{network().localPlayer(), !shared || network().isMasterClient(), isMine()};
  if (!mayCall(*this, method, arguments, info)) {
    return logError("{}: this client may not call {}", object().path(), method);
  }

  const bool atOnce = runsAtOnce(target, onlyTo, shared);
  // If this client is the sole receiver, the server is spared the message.
  const bool onlyHere = atOnce && (onlyTo || target == RemoteCallTarget::MasterClient);
  // Sent first, so that whatever the local receiver sends follows it.
  if (shared && !onlyHere) roomLink().send(wire::Call{viewId, std::string(method), toWire(arguments), target, onlyTo});
  if (atOnce) runRemoteCall(*this, method, arguments, info);
}

void NetworkView::transferOwnership(int actorNumber) {
  if (!isShared() || actorNumber == owner_) return;
  if (ownership == Ownership::Fixed) return logError("{}: the ownership of this view is fixed", object().path());
  // A client that does not own the view may only claim it for itself, and only if it was
  // announced. If player 5 owns it, player 2 can take it but cannot hand it to player 3.
  const bool takesOver = actorNumber == network().localPlayer().actorNumber() && wasAnnounced_;
  if (!isMine() && !takesOver) return;
  roomLink().send(wire::ChangeOwner{viewId, actorNumber});
  // Takes effect here without waiting for an answer.
  sharedObjects().setOwner(*this, actorNumber);
}

void NetworkView::requestOwnership() { transferOwnership(network().localPlayer().actorNumber()); }

void NetworkView::observeOnly(const Component& component, Synchronization mode) {
  observed = {component.type().name};
  synchronization = mode;
}

void NetworkView::serialize(StateStream& stream) {
  object().notify<NetworkComponent>([&](NetworkComponent& component) {
    // An empty list lets every network component on the object take part. Names are types, so two
    // components of one listed type both do.
    if (observed.empty() || std::ranges::count(observed, component.type().name)) component.OnSerializeState(stream);
  });
}

}  // namespace kelvard
