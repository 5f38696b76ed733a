/*
 * Works on described types through stored member pointers and function pointers, without knowing
 * their C++ types. Loading walks the entries of the content and looks up a field for each, so a
 * field that content leaves out keeps the value it had. Calling takes two steps: a lookup scores
 * the overloads against the arguments, then Method::call runs the chosen one under its component's
 * guard.
 */
#include "platform/scene/component_type.h"

#include <cxxabi.h>

#include <atomic>

#include "platform/content/node.h"
#include "platform/scene/component.h"

namespace kelvard {
namespace {

/// Higher is better; negative if the arguments do not fit.
int fitOf(const Method& method, std::span<const Value> arguments) {
  if (method.parameters.size() != arguments.size()) return -1;
  int total = 0;
  for (size_t i = 0; i < arguments.size(); ++i) {
    // One misfit rules the method out; otherwise the fits add up. An exact and a converted
    // argument score 3 and beat two converted ones at 2. An empty list scores 0, still above the
    // -1 that bestOverload starts from.
    const int fit = method.parameters[i].fit(arguments[i]);
    if (fit == 0) return -1;
    total += fit;
  }
  return total;
}

const Method* bestOverload(std::span<const Method> methods, std::string_view name, std::span<const Value> arguments,
                           bool remoteOnly) {
  const Method* best = nullptr;
  int bestFit = -1;
  for (const Method& method : methods) {
    if (method.name != name || (remoteOnly && !method.remoteCaller)) continue;
    // Strictly greater, so on a tie the overload described first wins.
    if (const int fit = fitOf(method, arguments); fit > bestFit) {
      best = &method;
      bestFit = fit;
    }
  }
  return best;
}

[[noreturn]] void failUnknownField(const RecordType& type, const Node& entry) {
  std::vector<std::string> known;
  for (const Field& field : type.fields) {
    // Run-time fields are left out of the suggestions, since content cannot set them.
    if (field.stored) known.push_back(field.name);
  }
  entry.failUnknown(type.name + " field", entry.key(), known);
}

}  // namespace

void Method::call(Component& target, std::span<const Value> arguments) const {
  target.guarded([&] {
    TimedSequence sequence = invoke(target, member, arguments);
    // An ordinary method gives an empty handle and is finished by now; a sequence still has to be
    // started on the target.
    if (sequence.handle()) target.start(std::move(sequence));
  });
}

void RecordType::addField(const char* fieldName, const FieldKind& kind, bool stored, MemberPointer member,
                          Field::Locator locate) {
  // Keeps the address of the kind, not a copy, so the kind must outlive this type. The same goes
  // for the parameters behind the span in addMethod.
  fields.push_back({fieldName, &kind, stored, member, locate});
}

const Field* RecordType::findField(std::string_view fieldName) const {
  const auto found = std::ranges::find(fields, fieldName, &Field::name);
  return found == fields.end() ? nullptr : &*found;
}

void RecordType::load(void* record, const Node& node, SceneObject* owner) const {
  for (const Node& entry : node.entries()) {
    const Field* field = findField(entry.key());
    if (!field || !field->stored) failUnknownField(*this, entry);
    field->kind->load(field->in(record), entry, owner);
  }
}

void RecordType::copy(void* to, const void* from) const {
  for (const Field& field : fields) {
    if (field.stored) field.kind->copy(field.in(to), field.in(from));
  }
}

Value RecordType::read(const void* record) const {
  Value::Map values;
  // Takes in run-time fields as well, unlike load and copy.
  for (const Field& field : fields) values.emplace(field.name, field.kind->read(field.in(record)));
  return values;
}

void ComponentType::addMethod(const char* methodName, std::span<const Parameter> parameters,
                              std::optional<Caller> remoteCaller, MemberPointer member, Method::Invoker invoke) {
  methods.push_back({methodName, parameters, remoteCaller, member, invoke});
}

const Method* ComponentType::findMethod(std::string_view methodName, std::span<const Value> arguments) const {
  return bestOverload(methods, methodName, arguments, false);
}

const Method* ComponentType::findRemoteCall(std::string_view methodName, std::span<const Value> arguments) const {
  return bestOverload(methods, methodName, arguments, true);
}

size_t ComponentType::newId() {
  // Atomic, so that types numbered on different threads never share an id.
  static constinit std::atomic<size_t> count = 0;
  return count++;
}

std::string plainName(const std::type_info& type) {
  const std::unique_ptr<char, void (*)(void*)> spelled(abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr),
                                                       std::free);
  const std::string_view name = spelled ? spelled.get() : type.name();
  // Searching back from the first '<' keeps colons in template arguments out of it:
  // a::Box<b::Item> becomes Box<b::Item>. With no colon found, npos + 1 wraps to 0 and the whole
  // name stays.
  return std::string(name.substr(name.rfind(':', name.find('<')) + 1));
}

}  // namespace kelvard
