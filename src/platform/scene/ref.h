#pragma once

#include <concepts>
#include <cstddef>
#include <typeinfo>
#include <utility>

namespace kelvard {

class Entity;

/// What a `Ref` really points at. It outlives its entity for as long as any `Ref` does.
struct Lifeline {
  Entity* target = nullptr;
  int holders = 1;
  Entity* copy = nullptr;  // only while the entity is being copied: its counterpart in the copy

  static void release(Lifeline* line) {
    if (line && --line->holders == 0) free(line);
  }
  static void free(Lifeline* line);
};

/// An object or a component: anything that a `Ref` can hold.
class Entity {
 public:
  Entity(const Entity&) = delete;
  Entity& operator=(const Entity&) = delete;

  /// A destroyed entity stays in memory until the frame ends, so code that is running in it can finish.
  bool isDestroyed() const { return line_->target == nullptr; }
  Lifeline& lifeline() const { return *line_; }

 protected:
  Entity() : line_(new Lifeline{this}) {}
  virtual ~Entity();

 private:
  Lifeline* line_;
};

[[noreturn]] void throwEmptyRef(const std::type_info& pointerType);

/// The only way to hold an object or a component. Tests false once its target is destroyed; using it then throws.
/// `T` may be merely declared where the `Ref` is a member.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : Ref(target ? &static_cast<const Entity*>(target)->lifeline() : nullptr) {}
  Ref(T& target) : Ref(&target) {}
  Ref(const Ref& other) : Ref(other.line_) {}
  Ref(Ref&& other) noexcept : line_(std::exchange(other.line_, nullptr)) {}
  template <class Derived>
  requires std::convertible_to<Derived*, T*> Ref(const Ref<Derived>& other) : Ref(other.line_) {}
  ~Ref() { Lifeline::release(line_); }

  Ref& operator=(Ref other) noexcept {
    std::swap(line_, other.line_);
    return *this;
  }

  explicit operator bool() const { return entity() != nullptr; }
  /// Null when empty or destroyed. Not to be kept beyond the current callback.
  T* get() const { return static_cast<T*>(entity()); }
  Entity* entity() const { return line_ ? line_->target : nullptr; }

  T& operator*() const {
    if (!*this) throwEmptyRef(typeid(T*));
    return *get();
  }
  T* operator->() const { return &**this; }

  /// Empty and destroyed references all equal each other.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    return entity() == other.entity();
  }
  bool operator==(const Entity* other) const { return entity() == other; }

 private:
  template <class U>
  friend class Ref;

  explicit Ref(Lifeline* line) : line_(line) {
    if (line_) ++line_->holders;
  }

  Lifeline* line_ = nullptr;
};

}  // namespace kelvard
