#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bake/recipe/document.h"

namespace kelvard::baking {

class Value;
struct Binding;

/// Variables that change from one sample to the next: a clip's `t`, a vertex's `x`. They reach into parameters and
/// `let` values wherever those were written.
using Probe = std::vector<std::pair<std::string_view, double>>;

/// The variables that a value can see, and the seed of its random draws. Cheap to copy.
struct Scope {
  std::shared_ptr<const Binding> innermost;
  uint64_t seed = 0;
  const Probe* probe = nullptr;

  Scope with(std::string name, Value value) const;
  Scope with(std::string name, double number) const;
  Scope withText(std::string name, std::string text) const;
  /// Adds the variables of a map, each of which sees the ones before it.
  Scope withAll(const Value& map) const;
  /// Absent if there is no such variable.
  Value find(std::string_view name) const;
};

/// An entry of a recipe together with its scope. Reading it as the wrong kind throws a RecipeError.
/// `$name` and `{pick: [...]}` are resolved on the way, so readers never meet them.
class Value {
 public:
  Value() = default;
  Value(const Entry& entry, Scope scope);

  explicit operator bool() const { return present_; }
  bool isList() const { return present_ && entry_->kind == Entry::Kind::kList; }
  bool isMap() const { return present_ && entry_->kind == Entry::Kind::kMap; }

  /// Absent if this is, or if it has no such key.
  Value operator[](std::string_view key) const;
  Value at(size_t index) const;
  size_t size() const { return present_ ? entry_->items.size() : 0; }
  bool has(std::string_view key) const;
  /// The items of a list; a lone value counts as a list of one, an absent one as an empty list.
  std::vector<Value> items() const;
  std::span<const std::string> keys() const;

  float number() const;
  float number(float fallback) const { return present_ ? number() : fallback; }
  /// A whole number that must lie within the limits.
  int count(int least, int most) const;
  int count(int least, int most, int fallback) const { return present_ ? count(least, most) : fallback; }
  float positive() const;
  float positive(float fallback) const { return present_ ? positive() : fallback; }
  bool flag(bool fallback = false) const { return present_ ? number() != 0 : fallback; }
  /// A lone number stands for all components.
  glm::vec2 vec2() const;
  glm::vec2 vec2(glm::vec2 fallback) const { return present_ ? vec2() : fallback; }
  glm::vec3 vec3() const;
  glm::vec3 vec3(glm::vec3 fallback) const { return present_ ? vec3() : fallback; }
  /// With each `$name` in it replaced.
  std::string text() const;
  std::string text(std::string_view fallback) const { return present_ ? text() : std::string(fallback); }
  /// The index of the text among the options; 0 when absent.
  size_t choice(std::initializer_list<std::string_view> options) const;

  /// Fails on a key that is in none of the lists, each a row of words parted by blanks.
  void allowKeys(std::initializer_list<std::string_view> wordLists) const;
  [[noreturn]] void fail(std::string_view cause) const;

  const Scope& scope() const { return scope_; }
  Value in(Scope scope) const;
  /// The probe must outlive the result.
  Value probed(const Probe* probe) const;
  /// Stands for what is written under the key, without working it out.
  uint64_t saltOf(std::string_view key) const;
  /// Of this value's own random draws.
  uint64_t seed() const;

 private:
  void require(Entry::Kind kind, std::string_view expected) const;
  Value picked() const;

  const Entry* entry_ = nullptr;  ///< Of an absent value: the map that lacks it.
  Scope scope_;
  bool present_ = false;
  std::string missingKey_;
};

/// " (did you mean 'x'?)" if one of the candidates is close to the word, else nothing.
std::string suggestion(std::string_view word, std::span<const std::string> candidates);

}  // namespace kelvard::baking
