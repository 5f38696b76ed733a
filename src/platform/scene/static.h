#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace kelvard {

/// The values of every `Static` for one application, made on first use and destroyed in the reverse order.
class StaticStore {
 public:
  using Factory = std::shared_ptr<void> (*)(const void* declaration);

  StaticStore() = default;
  StaticStore(const StaticStore&) = delete;
  ~StaticStore() { clear(); }

  void* find(size_t slot) const { return slot < values_.size() ? values_[slot] : nullptr; }
  void* create(size_t slot, Factory factory, const void* declaration);
  void clear();

  static size_t newSlot();
  /// The store of the current `Application`.
  static constinit inline thread_local StaticStore* current = nullptr;

 private:
  std::vector<void*> values_;
  std::vector<std::pair<size_t, std::shared_ptr<void>>> owners_;
};

/// A static variable that every `Application` has its own copy of:
///
///     static inline Static<Ref<Feedback>> instance;  // instance = this; if (instance) instance->...
///     static inline Static<float> sens{2.8f};
///     Physics& physics() { static Static<Physics> service; return *service; }
template <class T>
class Static {
 public:
  Static() = default;
  explicit Static(T initial)
      : initial_(std::make_shared<T>(std::move(initial))),
        copyInitial_([](const T* value) { return std::make_shared<T>(*value); }) {}
  Static(const Static&) = delete;

  T& get() const {
    void* value = StaticStore::current->find(slot_);
    return *static_cast<T*>(value ? value : StaticStore::current->create(slot_, &make, this));
  }
  T& operator*() const { return get(); }
  operator T&() const { return get(); }
  explicit operator bool() const requires(!std::is_arithmetic_v<T>) { return static_cast<bool>(get()); }

  /// Reaches through a `Ref` to its target.
  auto operator->() const {
    if constexpr (requires(T & value) { value.operator->(); }) {
      return get().operator->();
    } else {
      return &get();
    }
  }

  template <class U = T>
  T& operator=(U&& value) {
    return get() = std::forward<U>(value);
  }

 private:
  static std::shared_ptr<void> make(const void* declaration) {
    const auto& self = *static_cast<const Static*>(declaration);
    return self.initial_ ? self.copyInitial_(self.initial_.get()) : std::make_shared<T>();
  }

  size_t slot_ = StaticStore::newSlot();
  std::shared_ptr<const T> initial_;
  std::shared_ptr<T> (*copyInitial_)(const T*) = nullptr;
};

}  // namespace kelvard
