/*
 * Keeps one table from view id to view and stream history, and uses it for both directions of a
 * room's object traffic. Local creations and destructions are sent and carried out here at once;
 * those of peers come in through the handlers and end in the same build and remove. State goes out
 * in ticks for views that are mine, and is read back through the same serialize method on the
 * other clients.
 */
#include "platform/net/shared_objects.h"

#include "platform/net/remote_calls.h"
#include "platform/net/room_link.h"
#include "platform/net/state_stream.h"
#include "platform/net/wire_values.h"

namespace kelvard {

SharedObjects& sharedObjects() {
  static Static<SharedObjects> objects;
  return *objects;
}

Ref<NetworkView> SharedObjects::find(int viewId) {
  if (!sceneIsIndexed_) indexScene();
  const auto found = entries_.find(viewId);
  return found == entries_.end() ? Ref<NetworkView>() : found->second.view;
}

/// A view on an inactive object has never woken, yet calls must reach it.
void SharedObjects::indexScene() {
  sceneIsIndexed_ = true;
  for (const Ref<SceneObject>& root : rootObjects()) {
    for (const Ref<NetworkView>& view : root->allInChildren<NetworkView>(Inactive::Include)) {
      if (wire::isSceneView(view->viewId) && !view->hasWoken()) addSceneView(*view);
    }
  }
}

void SharedObjects::addSceneView(NetworkView& view) {
  Entry& entry = entries_[view.viewId];
  // An entry whose view is gone is replaced together with its history. If two live views share an
  // id, the first keeps it and the second is only logged.
  if (!entry.view) entry = {view};
  if (entry.view != &view) logError("{}: {} has this viewId too", view.object().path(), entry.view->object().path());
}

void SharedObjects::forgetScene() {
  std::erase_if(entries_, [](const auto& entry) { return !entry.second.view; });
  sceneIsIndexed_ = false;
}

void SharedObjects::dropRoom() {
  for (auto& [id, entry] : entries_) {
    if (!entry.view) continue;
    // Objects announced to a room go with it. The others stay, owned by the room and with a blank
    // history for the next one.
    if (entry.view->wasAnnounced_) remove(*entry.view);
    entry.view->owner_ = wire::kTheRoom;
    entry.history = {};
  }
}

Ref<SceneObject> SharedObjects::create(const Template& original, Vec3 position, Quat rotation, int owner) {
  const Ref<NetworkView> view = original.get<NetworkView>();
  if (!view && !network().inRoom()) return instantiate(original, position, rotation);
  if (!view) throw std::invalid_argument(fmt::format("the template '{}' has no NetworkView", original.path()));
  const wire::CreateObject description{.view = unusedViewId(),
                                       .templateName = original.path(),
                                       .position = toWire(position),
                                       .rotation = toWire(rotation),
                                       .roomOwned = owner == wire::kTheRoom,
                                       .transferable = view->ownership == Ownership::Takeover};
  // Queued before the build, so anything the new object sends while it is being made comes after
  // its creation.
  if (network().inRoom()) roomLink().send(description);
  return build(original, description, owner);
}

/// Ids go round rather than being reused early, so a late message cannot reach a newer object.
int SharedObjects::unusedViewId() {
  const int base = network().localPlayer().actorNumber() * wire::kViewsPerPlayer;
  for (int tried = 0; tried < wire::kViewsPerPlayer; ++tried) {
    // The remainder wraps the serial to 0, and the maximum lifts it past the scene ids, so even a
    // base of 0 cannot give a scene view's id. An id still in use is skipped, and the number of
    // tries is bounded.
    lastSerial_ = std::max((lastSerial_ + 1) % wire::kViewsPerPlayer, wire::kLastSceneView + 1);
    if (!find(base + lastSerial_)) return base + lastSerial_;
  }
  throw std::length_error("there are too many networked objects");
}

Ref<SceneObject> SharedObjects::build(const Template& original, const wire::CreateObject& description, int owner) {
  const auto identify = [&](SceneObject& object) {
    const Ref<NetworkView> view = object.get<NetworkView>();
    view->viewId = description.view;
    view->owner_ = owner;
    view->wasAnnounced_ = network().inRoom();
    // A fresh entry, so an id that comes round again does not inherit the history of its former
    // object.
    entries_[description.view] = {view};
  };
  return instantiate(original, {fromWire(description.position), fromWire(description.rotation), {}, identify});
}

void SharedObjects::destroyEverywhere(SceneObject& object) {
  const Ref<NetworkView> view = object.get<NetworkView>();
  if (!view || !view->isShared()) return destroy(Ref(object));
  // A second request in the same frame sends nothing, since the object only disappears at the end
  // of it.
  if (view->isGone_) return;
  if (!view->isMine() && !network().isMasterClient()) {
    return logWarning("{}: only its owner or the master can destroy it", object.path());
  }
  roomLink().send(wire::DestroyObject{view->viewId});
  remove(*view);
}

void SharedObjects::remove(NetworkView& view) {
  view.isGone_ = true;
  destroy(Ref(view.object()));
}

void SharedObjects::setOwner(NetworkView& view, int owner) {
  view.owner_ = owner;
  entries_[view.viewId].history.forgetSent();
}

/// A view with a rate below the session's is due in evenly spread ticks. All use the same ones, to share packets.
void SharedObjects::streamDueViews() {
  const auto tick = static_cast<int64_t>(realTime() * NetworkSession::kSendRate);
  const int64_t previous = std::exchange(lastTick_, tick);
  if (tick == previous) return;
  std::erase_if(entries_, [](const auto& entry) { return !entry.second.view; });
  for (auto& [id, entry] : entries_) {
    NetworkView* view = entry.view.get();
    if (!view || view->synchronization == Synchronization::Off) continue;
    // Whole updates owed by a tick. With a session rate of 20 and a sendRate of 10, ticks 0 to 4
    // give 0, 0, 1, 1, 2, so every second tick is due. A frame that skips several ticks still
    // streams once.
    const auto updatesBy = [&](int64_t ticks) { return ticks * view->sendRate / NetworkSession::kSendRate; };
    if (updatesBy(tick) != updatesBy(previous)) view->guarded([&] { stream(*view); });
  }
}

void SharedObjects::stream(NetworkView& view) {
  if (!view.isShared() || view.isGone_ || !view.isMine() || !view.object().isActive()) return;
  StateStream state;
  view.serialize(state);
  if (state.values().empty()) return;
  StreamHistory& history = entries_[view.viewId].history;
  if (view.synchronization == Synchronization::ReliableDelta) {
    history.sendReliably(view.viewId, toStreamed(state.values()));
  } else {
    history.sendUnreliably(view.viewId, toStreamed(state.values()), view.sendRate);
  }
}

void SharedObjects::handle(const wire::ObjectCreated& created) {
  const Ref<NetworkView> existing = find(created.object.view);
  // Ids below one player's share belong to no player and include the scene's. A live view keeps
  // its id; one that is gone but still waiting for the frame's end gives it up.
  if (created.object.view < wire::kViewsPerPlayer || (existing && !existing->isGone_)) return;
  const Template original = Template::find(created.object.templateName);
  if (!original || !original.get<NetworkView>()) {
    return logWarning("A peer created '{}', which is no networked template", created.object.templateName);
  }
  build(original, created.object, created.owner);
}

void SharedObjects::handle(const wire::DestroyObject& destroyed) {
  const Ref<NetworkView> view = find(destroyed.view);
  if (view && view->isShared()) remove(*view);
}

void SharedObjects::handle(const wire::ChangeOwner& change) {
  if (const Ref<NetworkView> view = find(change.view)) setOwner(*view, change.owner);
}

void SharedObjects::handle(const wire::Called& call) {
  const Ref<NetworkView> view = find(call.view);
  if (!view || !view->isShared()) return;
  runRemoteCall(*view, call.method, fromWire(call.arguments),
                {network().playerOrLeaver(call.sender), call.byMaster, call.byOwner});
}

void SharedObjects::handle(const wire::Stream& update) {
  const Ref<NetworkView> view = find(update.view);
  if (!view) return;
  // The history takes in the update before ownership is asked, so it also sees updates for a view
  // that is mine, whose state is left alone.
  const std::optional<wire::Data> state = entries_[update.view].history.receive(update);
  if (!state || view->isMine()) return;
  // A stream made from values is read by serialize; one made empty, as for sending, is filled by
  // it.
  StateStream stream(fromWire(*state));
  view->serialize(stream);
}

}  // namespace kelvard
