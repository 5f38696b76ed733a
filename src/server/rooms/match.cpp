/*
 * Messages from a player are checked against ownership and quotas, applied to the match's state
 * and relayed to other members. Each creation and buffered call gets a rising serial in history_,
 * and the view it concerns lists that serial, so that a late joiner can be sent the past in order
 * and a destroyed view takes its records along. Both sides must change together, as admit and
 * forget look things up without allowing for a miss. A ProtocolError thrown here ends in
 * RoomService::receive, which drops the sender.
 */
#include "server/rooms/match.h"

#include <algorithm>

namespace kelvard::rooms {

void Match::admit(Client& client) {
  members_.push_back({&client});
  for (const auto& [id, view] : views_) {
    if (view.isDestroyed) client.tell(wire::DestroyObject{id});
    if (!view.creation && view.owner != wire::kTheRoom) client.tell(wire::ChangeOwner{id, view.owner});
  }
  // Serial order puts an object's creation before the calls on it. The owner sent along is the
  // present one, who need not be the creator.
  for (const auto& [serial, record] : history_) {
    const View& view = views_.at(record.view);
    if (record.call.empty()) client.tell(wire::ObjectCreated{*view.creation, view.owner});
    client.outbox.add(record.call, Delivery::Reliable);
  }
  // States come last, as they refer to objects that the loop above creates.
  for (const auto& [id, view] : views_) client.outbox.add(view.base, Delivery::Reliable);
}

void Match::release(Client& client) {
  const int player = client.profile.number;
  // Gone from members_ first, so the client hears nothing of the clean-up and forget finds no
  // quota to give back.
  std::erase_if(members_, [&](const Member& member) { return member.client == &client; });
  std::erase_if(history_,
                [&](const auto& entry) { return entry.second.sender == player && !entry.second.call.empty(); });

  std::vector<int> doomed;
  for (auto& [id, view] : views_) {
    std::erase_if(view.history, [&](Serial serial) { return !history_.contains(serial); });
    if (view.owner != player) continue;
    // Ownership decides, not authorship: an object that player 3 created and player 5 took over
    // survives 3 and goes with 5.
    if (view.creation && !view.creation->roomOwned) {
      doomed.push_back(id);
    } else {
      setOwner(id, view, wire::kTheRoom);
    }
  }
  // Collected first, because destroy erases from views_ and would break the loop above.
  for (const int id : doomed) destroy(id, nullptr);
}

void Match::handle(Sender sender, const wire::CreateObject& creation) {
  // Ids come in blocks by player number: if kViewsPerPlayer were 1000, player 3 could use 3000 to
  // 3999.
  if (creation.view / wire::kViewsPerPlayer != sender.number()) throw wire::ProtocolError("an id of another player");
  if (creation.roomOwned && !sender.isMaster) throw wire::ProtocolError("only the master creates room objects");
  if (views_.contains(creation.view)) return;
  // Goes to the sender alone, as nobody else has heard of the object.
  if (views_.size() >= kMaxViews) return sender.client.tell(wire::DestroyObject{creation.view});
  if (++member(sender.number())->objects > quota::kObjects) throw wire::ProtocolError("too many objects");

  View& view = views_[creation.view] = {creation, creation.roomOwned ? wire::kTheRoom : sender.number()};
  remember(view, {creation.view, sender.number()});
  tellAll(Broadcast(wire::ObjectCreated{creation, view.owner}), &sender.client);
}

void Match::handle(Sender sender, const wire::DestroyObject& request) {
  const View* view = find(request.view);
  if (!view) return;
  if (sender.isMaster || controls(sender, *view)) return destroy(request.view, &sender.client);
  if (!view->creation) return;
  // An honest sender had just lost it to another player, and has already destroyed its own copy.
  sender.client.tell(wire::ObjectCreated{*view->creation, view->owner});
  sender.client.outbox.add(view->base, Delivery::Reliable);
}

void Match::handle(Sender sender, const wire::ChangeOwner& request) {
  View* view = find(request.view);
  if (!view) return;
  const bool isFixed = view->creation && !view->creation->transferable;
  // Only a created object can be taken; a scene's view has to be handed over by whoever controls
  // it.
  const bool takesOver = view->creation && request.owner == sender.number();
  const bool receiverFits = member(request.owner) != nullptr;
  if (!isFixed && receiverFits && (takesOver || controls(sender, *view))) {
    setOwner(request.view, *view, request.owner);
  } else {
    // A refusal names the present owner, so that the sender can put its own copy right.
    sender.client.tell(wire::ChangeOwner{request.view, view->owner});
  }
}

void Match::handle(Sender sender, const wire::Call& call) {
  View* view = find(call.view);
  if (!view) return;
  const Broadcast called(
      wire::Called{call.view, call.method, call.arguments, sender.number(), sender.isMaster, controls(sender, *view)});
  if (call.onlyTo) {
    // A receiver outside this match is not found, and the call is dropped without an error.
    if (const Member* receiver = member(*call.onlyTo)) receiver->client->tell(called);
    return;
  }
  if (wire::isBuffered(call.target)) {
    size_t& used = member(sender.number())->bufferedBytes;
    // A call of 200 encoded bytes takes 328. Forget gives back the same sum, so the two must
    // change together.
    used += called.bytes.size() + quota::kCostPerBufferedCall;
    if (used > quota::kBufferedBytes) throw wire::ProtocolError("too many buffered calls");
    remember(*view, {call.view, sender.number(), called.bytes});
  }
  tellAll(called, wire::isViaServer(call.target) ? nullptr : &sender.client);
}

void Match::handle(Sender sender, const wire::Stream& update) {
  View* view = find(update.view);
  if (!view || !controls(sender, *view)) return;
  if (update.kind != wire::StreamKind::Unreliable && !storeBase(*view, update)) return;
  tellAll(Broadcast(update), &sender.client);
}

/// Kept encoded, as that is both a fortieth of the size and what a joiner is sent.
bool Match::storeBase(View& view, const wire::Stream& update) {
  ByteView stored = view.base;
  const wire::Data base = stored.empty() ? wire::Data() : std::get<wire::Stream>(wire::decodeNews(stored)).values;
  wire::Stream whole = update;
  // With a stored base of 1, 2 and an update of Unchanged, 5 the new base is 1, 5. If the gaps
  // cannot be filled, the old base stays and the update is not relayed.
  if (!wire::fillIn(whole.values, base)) return false;
  view.base = wire::encodeNews(std::move(whole));
  return true;
}

/// The server does not know the scene, so any id of that range names a view.
Match::View* Match::find(int view) {
  // The first mention of a scene's view creates its entry, owned by the room.
  const auto found = wire::isSceneView(view) ? views_.try_emplace(view).first : views_.find(view);
  return found == views_.end() || found->second.isDestroyed ? nullptr : &found->second;
}

Match::Member* Match::member(int player) {
  const auto found = std::ranges::find(members_, player, [](const Member& m) { return m.client->profile.number; });
  return found == members_.end() ? nullptr : &*found;
}

bool Match::controls(Sender sender, const View& view) {
  return view.owner == wire::kTheRoom ? sender.isMaster : view.owner == sender.number();
}

void Match::remember(View& view, Record record) {
  view.history.push_back(nextSerial_);
  history_.emplace(nextSerial_++, std::move(record));
}

void Match::forget(Serial serial) {
  const Record record = std::move(history_.extract(serial).mapped());
  Member* sender = member(record.sender);
  if (!sender) return;
  if (record.call.empty()) {
    // A player who left the match and came back starts again at 0, while objects it created
    // earlier may live on with others. Destroying one of those would otherwise take the count to
    // -1.
    sender->objects = std::max(sender->objects - 1, 0);
  } else {
    sender->bufferedBytes -= record.call.size() + quota::kCostPerBufferedCall;
  }
}

void Match::destroy(int id, const Client* except) {
  for (const Serial serial : views_.at(id).history) forget(serial);
  if (wire::isSceneView(id)) {
    // The fresh View also drops owner, base and history. The entry stays so that admit can tell
    // joiners and find can turn down later requests.
    views_[id] = {.isDestroyed = true};
  } else {
    views_.erase(id);
  }
  tellAll(Broadcast(wire::DestroyObject{id}), except);
}

void Match::setOwner(int id, View& view, int owner) {
  view.owner = owner;
  tellAll(Broadcast(wire::ChangeOwner{id, owner}));
}

void Match::tellAll(const Broadcast& message, const Client* except) {
  for (const Member& member : members_) {
    if (member.client != except) member.client->tell(message);
  }
}

}  // namespace kelvard::rooms
