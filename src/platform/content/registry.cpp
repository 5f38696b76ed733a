/*
 * Keeps component types by name and checks sections of the settings. The types are held by
 * pointer, so they must outlive the registry.
 */
#include "platform/content/registry.h"

namespace kelvard {

void Registry::add(std::string name, const ComponentType& type) {
  // Adding the same type again under its name changes nothing; only a different type throws.
  const auto [entry, isNew] = types_.emplace(std::move(name), &type);
  if (!isNew && entry->second != &type) throw std::logic_error("two component types are named " + entry->first);
}

const ComponentType* Registry::find(std::string_view name) const {
  const auto found = types_.find(name);
  return found == types_.end() ? nullptr : found->second;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> all;
  for (const auto& [name, type] : types_) all.push_back(name);
  return all;
}

void Registry::checkSettings(const Node& section) const {
  // The registered check loads the section into a scratch record, so its faults show up without
  // changing any settings.
  if (const auto found = sections_.find(section.key()); found != sections_.end()) return found->second(section);
  std::vector<std::string> known{"layers", "scenes"};
  if (std::ranges::find(known, section.key()) != known.end()) return;
  for (const auto& [name, check] : sections_) known.push_back(name);
  section.failUnknown("section", section.key(), known);
}

}  // namespace kelvard
