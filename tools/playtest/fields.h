#pragma once

#include <string>

#include "platform/scene/component.h"

// Looking at the current application's components by the names that they describe. Unknown names are a `PlayFailure`.

namespace kelvard {

const ComponentType& typeNamed(std::string_view name);
/// Those on active objects.
std::vector<Ref<Component>> liveComponents(const ComponentType& type);
/// The type's static instance where it has one, else the first live one.
Ref<Component> representative(const ComponentType& type);

/// Follows "field.field..." through records and references; a list has `count` and its indexes, an object `name` and
/// `active`. None where the way ends at an empty reference.
Value readPath(const Component& component, std::string_view path);
void writePath(Component& component, std::string_view path, const std::string& yaml);

/// `operation` is one of == != < <= > >=. An object compares by its name, an empty reference with `none`.
bool compare(const Value& value, const std::string& operation, const std::string& expected);
std::string spell(const Value& value);

/// Splits at the first separator; the second half is empty without one.
std::pair<std::string_view, std::string_view> splitAt(std::string_view text, char separator);

}  // namespace kelvard
