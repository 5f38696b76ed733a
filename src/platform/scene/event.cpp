/*
 * Loads, copies and fires the calls that content binds to an event. Loading resolves the target
 * and reads the argument as the named method's parameter wants it, so an unknown method is refused
 * then and not when the event fires. Firing looks the method up again by name, with the bound
 * argument or else the event's value. Calls from content run before listeners added in code.
 */
#include "platform/scene/event.h"

#include "platform/scene/field_forms.h"

namespace kelvard {
namespace {

constexpr std::string_view kSetActive = "setActive";
constexpr std::string_view kSetEnabled = "setEnabled";

void perform(const Event::Call& call, const Value& eventValue) {
  // A call whose target is gone is skipped without a log entry.
  if (!call.target) return;
  const Value& argument = call.argument.isNone() ? eventValue : call.argument;
  auto* component = dynamic_cast<Component*>(call.target.get());
  if (!component) return static_cast<SceneObject&>(*call.target).setActive(argument.valueOr(true));
  if (call.method == kSetEnabled) return component->setEnabled(argument.valueOr(true));

  const std::span<const Value> arguments(&argument, argument.isNone() ? 0 : 1);
  const Method* method = component->type().findMethod(call.method, arguments);
  // Lets a method without parameters answer an event that carries a value: the first lookup
  // demands one parameter, this one none.
  if (!method) method = component->type().findMethod(call.method, {});
  if (!method) return logError("{}.{} does not take the event's value", component->type().name, call.method);
  method->call(*component, arguments);
}

Value loadMethodArgument(const ComponentType& type, const std::string& name, const Node& call, SceneObject* owner) {
  const Node* argument = call.find("argument");
  std::vector<std::string> known;
  for (const Method& method : type.methods) {
    known.push_back(method.name);
    if (method.name != name || method.parameters.size() > 1) continue;
    // Without an argument the first overload with at most one parameter settles it; the empty
    // value returned makes perform fall back on the event's own.
    if (!argument) return {};
    if (method.parameters.size() == 1) return method.parameters[0].load(*argument, owner);
  }
  // A known name means that only the arguments were wrong; otherwise the error can list the
  // methods that exist.
  if (std::ranges::find(known, name) != known.end()) call.fail(name + " does not take these arguments");
  call.at("call").failUnknown(type.name + " method", name, known);
}

Event::Call loadCall(const Node& node, SceneObject* owner) {
  node.allowOnlyKeys({"object", "call", "argument"});
  const Node& spelled = node.at("call");
  const Node* object = node.find("object");
  const Node* argument = node.find("argument");
  const std::string path = object ? object->text() : ".";
  const size_t dot = spelled.text().find('.');
  const bool onObject = spelled.text() == kSetActive;
  if (dot == std::string::npos && !onObject) spelled.fail("a call is written Component.method, or setActive");

  // "RoomList.Refresh" on Lobby gives the target "Lobby:RoomList" and the method "Refresh". For
  // setActive the target is the object itself, and since there is no dot, npos + 1 wraps to 0 and
  // the whole word becomes the method.
  const std::string target = onObject ? path : path + ":" + spelled.text().substr(0, dot);
  Event::Call call{resolveReference(Node::make(Node::Kind::Scalar, spelled, target), owner, typeid(SceneObject),
                                    [](Entity&) { return true; }),
                   spelled.text().substr(dot + 1)};
  if (onObject || call.method == kSetEnabled) {
    if (argument) call.argument = argument->boolean();
  } else {
    call.argument = loadMethodArgument(static_cast<Component&>(*call.target).type(), call.method, node, owner);
  }
  return call;
}

}  // namespace

void Event::invoke(const Value& value) const {
  // Copies, because a call may rebind the event.
  for (const Call& call : std::vector(calls)) perform(call, value);
  for (const Listener& listener : std::vector(listeners_)) {
    if (listener.owner) listener.owner->guarded([&] { listener.body(value); });
  }
}

void Event::listen(Component& owner, std::function<void(const Value&)> listener) {
  // Listeners of destroyed owners are cleared out only here; until then invoke passes them by.
  std::erase_if(listeners_, [](const Listener& old) { return !old.owner; });
  listeners_.push_back({owner, std::move(listener)});
}

void FieldForm<Event>::load(Event& event, const Node& node, SceneObject* owner) {
  event.calls.clear();
  // A single call written as a map is treated as a list of one.
  for (const Node& call : node.isMap() ? std::span(&node, 1) : node.list()) {
    event.calls.push_back(loadCall(call, owner));
  }
}

void FieldForm<Event>::copy(Event& to, const Event& from) {
  to.calls = from.calls;
  for (Event::Call& call : to.calls) {
    // The plain copy still names the source's targets, so each target, and an argument that is an
    // entity reference, is mapped anew; other arguments stay as copied.
    call.target = counterpartOf(call.target.entity());
    if (const auto* ref = call.argument.exactly<Ref<Entity>>()) call.argument = Ref<Entity>(counterpartOf(ref->get()));
  }
}

}  // namespace kelvard
