#pragma once

#include "platform/scene/type.h"

namespace kelvard {

const Node* findSettingsSection(std::string_view name);

/// A section of `content/settings.yaml`, as a record with `describe` and `static constexpr std::string_view kSection`.
template <class T>
const T& settings() {
  struct Loaded {
    Loaded() {
      if (const Node* section = findSettingsSection(T::kSection)) recordType<T>().load(&record, *section, nullptr);
    }
    T record;
  };
  static Static<Loaded> loaded;
  return loaded->record;
}

}  // namespace kelvard
