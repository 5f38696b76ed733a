#pragma once

#include "platform/scene/objects.h"

namespace kelvard {

/// The base of a component that a scene has one of: `class Shop final : public Singleton<Shop>`.
template <class T>
class Singleton : public Component {
 public:
  /// The first on an active object, remembered until it is destroyed. Empty in a scene that has none.
  static Ref<T> Instance() {
    if (!m_instance) m_instance = findFirst<T>();
    return *m_instance;
  }

 private:
  static inline Static<Ref<T>> m_instance;
};

}  // namespace kelvard
