#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/type.h"

namespace kelvard {

/// The component types and the sections of the settings that content may name.
class Registry {
 public:
  /// Each under its class's name.
  template <class... Types>
  void add() {
    (add(componentType<Types>().name, componentType<Types>()), ...);
  }
  /// A further name for a type.
  template <class T>
  void alias(std::string name) {
    add(std::move(name), componentType<T>());
  }
  /// A record that `settings<T>()` reads; see "platform/content/settings.h".
  template <class T>
  void addSettings() {
    sections_[std::string(T::kSection)] = [](const Node& node) {
      T scratch;
      recordType<T>().load(&scratch, node, nullptr);
    };
  }

  const ComponentType* find(std::string_view name) const;
  std::vector<std::string> names() const;
  void checkSettings(const Node& section) const;

 private:
  void add(std::string name, const ComponentType& type);

  std::map<std::string, const ComponentType*, std::less<>> types_;
  std::map<std::string, std::function<void(const Node&)>, std::less<>> sections_;
};

/// Every component of the platform.
void registerPlatformComponents(Registry& registry);

}  // namespace kelvard
