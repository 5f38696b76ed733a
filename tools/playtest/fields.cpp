/*
 * Reads, writes and compares component state through the names that component types describe. A
 * dotted path is cut at its first dot again and again: reading turns a step into a Value that the
 * next step looks into, while writing wraps the parsed YAML in nested maps and hands it to the
 * first field's loader. Comparing falls back on the same spelling that messages use, so references
 * match by object name.
 */
#include "playtest/fields.h"

#include "platform/content/content.h"
#include "playtest/script.h"

namespace kelvard {
namespace {

const Field& fieldNamed(const ComponentType& type, std::string_view name) {
  if (const Field* field = type.findField(name)) return *field;
  throw PlayFailure(fmt::format("{} describes no field {}", type.name, name));
}

Value memberOf(const Entity& entity, std::string_view name) {
  if (const auto* component = dynamic_cast<const Component*>(&entity)) {
    // A type that describes a field called `enabled` keeps it; the built-in flag answers where
    // there is none.
    if (name == "enabled" && !component->type().findField(name)) return component->isEnabled();
    const Field& field = fieldNamed(component->type(), name);
    return field.kind->read(field.in(component));
  }
  // Whatever is not a Component is taken for a SceneObject without a check, so a third kind of
  // Entity would need its own branch above.
  const auto& object = static_cast<const SceneObject&>(entity);
  if (name == "name") return object.name();
  if (name == "active") return object.isActive();
  if (name == "position") return object.position();
  throw PlayFailure(fmt::format("an object has name, active and position, but no {}", name));
}

Value memberOf(const Value& value, std::string_view name) {
  // None passes through, so the names left in a path are no longer checked once a step has given
  // none.
  if (value.isNone()) return {};
  if (const auto* ref = value.exactly<Ref<Entity>>()) return memberOf(**ref, name);
  if (const auto* map = value.exactly<Value::Map>(); map && map->contains(name)) return map->find(name)->second;
  // The letters follow one another, so 'y' - 'x' gives index 1.
  if (const auto* v = value.exactly<Vec3>(); v && (name == "x" || name == "y" || name == "z"))
    return (*v)[name[0] - 'x'];
  if (const auto* list = value.exactly<Value::List>()) {
    if (name == "count") return static_cast<int>(list->size());
    if (const auto index = parseNumber(name)) {
      // An index outside the list reads as none instead of failing: with three entries, "3" is
      // none while "count" is 3.
      return *index >= 0 && *index < std::ssize(*list) ? (*list)[toInt(*index)] : Value();
    }
  }
  throw PlayFailure(fmt::format("{} has no {}", spell(value), name));
}

/// "a.b" and a value become {a: {b: value}}.
Node nest(std::string_view path, const Node& value) {
  // The recursion ends here with the bare value: "b.c" and 5 become {b: {c: 5}}, and an empty path
  // leaves 5 as it is.
  if (path.empty()) return value;
  const auto [first, rest] = splitAt(path, '.');
  Node map = Node::make(Node::Kind::Map, value);
  map.set(std::string(first), nest(rest, value));
  return map;
}

std::partial_ordering order(const Value& value, const std::string& expected) {
  const auto wanted = parseNumber(expected);
  // Compared at float precision, because 0.1f widened to double is not equal to the double 0.1,
  // and == would then fail on a value written as 0.1.
  if (const float* single = value.exactly<float>(); single && wanted) return *single <=> static_cast<float>(*wanted);
  if (value.number() && wanted) return *value.number() <=> *wanted;
  // Text is equal or unordered, never less or greater: for differing text `!=` holds and the other
  // five comparisons do not.
  return spell(value) == expected ? std::partial_ordering::equivalent : std::partial_ordering::unordered;
}

}  // namespace

const ComponentType& typeNamed(std::string_view name) {
  if (const ComponentType* type = content().registry().find(name)) return *type;
  throw PlayFailure(fmt::format("there is no component type {}", name));
}

std::vector<Ref<Component>> liveComponents(const ComponentType& type) {
  std::vector<Ref<Component>> found;
  // The id is an index into the table, which may be too short to hold this type.
  if (type.id >= componentsByType().size()) return found;
  componentsByType()[type.id].forEach([&](Component& component) {
    // The object's activity decides; a disabled component on an active object is still listed.
    if (component.object().isActive()) found.emplace_back(component);
  });
  return found;
}

Ref<Component> representative(const ComponentType& type) {
  if (type.staticInstance) return type.staticInstance();
  const auto live = liveComponents(type);
  return live.empty() ? nullptr : live.front();
}

Value readPath(const Component& component, std::string_view path) {
  auto [name, rest] = splitAt(path, '.');
  Value value = memberOf(component, name);
  while (!rest.empty()) {
    std::tie(name, rest) = splitAt(rest, '.');
    value = memberOf(value, name);
  }
  return value;
}

void writePath(Component& component, std::string_view path, const std::string& yaml) {
  const auto [name, rest] = splitAt(path, '.');
  const Field& field = fieldNamed(component.type(), name);
  // The first name alone is looked up here, so "spawn.y" with 2 loads {y: 2} into the field
  // `spawn`. Unlike in reading, `enabled` works only where the type describes it.
  field.kind->load(field.in(&component), nest(rest, Node::parse(yaml, "the value")), &component.object());
}

bool compare(const Value& value, const std::string& operation, const std::string& expected) {
  const std::partial_ordering result = order(value, expected);
  if (operation == "==") return result == 0;
  if (operation == "!=") return result != 0;
  if (operation == "<") return result < 0;
  if (operation == "<=") return result <= 0;
  if (operation == ">") return result > 0;
  if (operation == ">=") return result >= 0;
  throw PlayFailure("there is no comparison " + operation);
}

std::string spell(const Value& value) {
  const auto* ref = value.exactly<Ref<Entity>>();
  if (value.isNone() || (ref && !*ref)) return "none";
  if (!ref) return value.toText();
  const auto* component = dynamic_cast<const Component*>(ref->get());
  // A component goes by its object's name, so a reference to either compares alike.
  return (component ? component->object() : static_cast<const SceneObject&>(**ref)).name();
}

std::pair<std::string_view, std::string_view> splitAt(std::string_view text, char separator) {
  const size_t at = text.find(separator);
  // The check matters because npos + 1 wraps to 0: without it, text lacking a separator would come
  // back whole as the second half, and the loops over a path would not end.
  return {text.substr(0, at), at == text.npos ? std::string_view() : text.substr(at + 1)};
}

}  // namespace kelvard
