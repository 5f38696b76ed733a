/*
 * Finds the components of an object that take a named call with these arguments, and compares each
 * one's declared caller with the roles in the call's info. One function only answers whether the
 * call is permitted; the other runs it, and publishes the info while the receivers run so that
 * they can look up their sender.
 */
#include "platform/net/remote_calls.h"

#include <algorithm>

#include "platform/math/vector.h"
#include "platform/net/network_view.h"

namespace kelvard {
namespace {

Static<const RemoteCallInfo*> running;

/// A place or direction from a peer that lies beyond any map is a broken peer's, and could overflow what it reaches.
bool namesAPlaceWithinWorld(const Value& argument) {
  const Vec3* vector = argument.exactly<Vec3>();
  return !vector || isWithinWorld(*vector);
}

bool accepts(const Method& receiver, const RemoteCallInfo& info) {
  switch (*receiver.remoteCaller) {
    case Caller::Anyone: return true;
    case Caller::Owner: return info.byOwner;
    case Caller::Master: return info.byMaster;
    case Caller::OwnerOrMaster: return info.byOwner || info.byMaster;
  }
  return false;
}

}  // namespace

// Every matching receiver must accept. Components without a match do not count, so a call that
// nothing takes gives true.
bool mayCall(const NetworkView& view, std::string_view method, std::span<const Value> arguments,
             const RemoteCallInfo& info) {
  return std::ranges::all_of(view.object().components(), [&](const auto& component) {
    const Method* receiver = component->type().findRemoteCall(method, arguments);
    return !receiver || accepts(*receiver, info);
  });
}

void runRemoteCall(NetworkView& view, std::string_view method, std::span<const Value> arguments,
                   const RemoteCallInfo& info) {
  SceneObject& object = view.object();
  if (!std::ranges::all_of(arguments, namesAPlaceWithinWorld)) {
    return logWarning("{}: the call {} from {} names a place beyond the world", object.path(), method,
                      info.sender.toText());
  }
  // Kept and put back afterwards, so that a call run from inside a receiver leaves the outer
  // receiver its own info.
  const RemoteCallInfo* outer = std::exchange(*running, &info);
  bool received = false;
  // A receiver may change the component list or destroy the object, so the size and the destroyed
  // flag are read afresh each time.
  for (size_t i = 0; i < object.components().size() && !object.isDestroyed(); ++i) {
    Component& component = *object.components()[i];
    const Method* receiver = component.type().findRemoteCall(method, arguments);
    if (!receiver || !accepts(*receiver, info)) continue;
    received = true;
    receiver->call(component, arguments);
  }
  running = outer;
  if (!received) logWarning("{}: nothing takes the call {} from {}", object.path(), method, info.sender.toText());
}

const RemoteCallInfo* runningRemoteCall() { return *running; }

}  // namespace kelvard
