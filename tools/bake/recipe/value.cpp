/*
 * Resolves recipe entries into numbers, names, lists and maps when a reader asks for them. A value
 * points at its entry and carries a scope, a chain of shared bindings searched from the innermost
 * outwards. Constructing a value already follows a `$name` and settles a `pick`; the reading
 * methods then check the kind through `require`, and work out arithmetic or replace names against
 * the scope. Failures carry the entry's file and line, so an absent value keeps the map that lacks
 * it. Entries are held by bare pointer and must outlive the values read from them.
 */
#include "bake/recipe/value.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>

#include "bake/recipe/expression.h"
#include "bake/recipe/noise.h"

namespace kelvard::baking {

// A link in the chain of variables. Links are shared between scopes and never changed, so adding a
// variable leaves other scopes as they were, and an inner name hides an outer one.
struct Binding {
  std::string name;
  Value value;
  std::shared_ptr<const Binding> outer;
  Entry constant;  ///< Stands in for `value` where the baker supplies the variable.
};

namespace {

// Only letters and digits belong to a name, so `$k_x` reads the variable `k` and leaves `_x` as
// text.
size_t nameLength(std::string_view text) {
  return std::ranges::find_if_not(text, [](unsigned char c) { return std::isalnum(c); }) - text.begin();
}

// True only if the whole text is one name: `$k` passes, while `$k+1` and a lone `$` do not.
bool isReference(const std::string& text) {
  return text.size() > 1 && text[0] == '$' && nameLength(std::string_view(text).substr(1)) == text.size() - 1;
}

// A hit inside a longer word does not count, so the search goes on from the next letter: `Color`
// is not found in "sun sunColor".
bool containsWord(std::string_view words, std::string_view word) {
  for (size_t at = words.find(word); at != words.npos; at = words.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || words[at - 1] == ' ') && (end == words.size() || words[end] == ' ')) return true;
  }
  return false;
}

// Counts the insertions, deletions and replacements that turn one word into the other, keeping a
// single row of the table. `row[j]` is the distance from the letters of `a` read so far to the
// first `j` of `b`; `diagonal` saves the entry that the row has just overwritten. `fog` to `frog`
// gives 1, two swapped neighbours give 2.
size_t editDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), 0);
  for (const char letter : a) {
    size_t diagonal = row[0]++;
    for (size_t j = 1; j <= b.size(); ++j) {
      diagonal = std::exchange(row[j], std::min({row[j] + 1, row[j - 1] + 1, diagonal + (letter != b[j - 1])}));
    }
  }
  return row.back();
}

// The binding's value is left absent, which is what makes `find` turn to the constant.
Scope withConstant(const Scope& scope, std::string name, Entry constant) {
  return {std::make_shared<Binding>(std::move(name), Value(), scope.innermost, std::move(constant)), scope.seed,
          scope.probe};
}

/// A variable that holds arithmetic reads as its result, so that `node: Spawn$k` can count.
std::string spell(const Value& variable) {
  const std::string text = variable.text();
  return text.find_first_of("+*(") == text.npos ? text : fmt::format("{:g}", variable.number());
}

}  // namespace

// Among equally close candidates the first wins; more than two edits away, nothing is offered.
std::string suggestion(std::string_view word, std::span<const std::string> candidates) {
  const auto best = std::ranges::min_element(candidates, {}, [&](const auto& c) { return editDistance(word, c); });
  if (best == candidates.end() || editDistance(word, *best) > 2) return "";
  return fmt::format(" (did you mean '{}'?)", *best);
}

Scope Scope::with(std::string name, Value value) const {
  return {std::make_shared<Binding>(std::move(name), std::move(value), innermost), seed, probe};
}

// The text keeps six significant digits but the literal keeps them all, so `number` stays exact
// where a name built from the variable is rounded.
Scope Scope::with(std::string name, double number) const {
  return withConstant(*this, std::move(name), {.text = fmt::format("{:g}", number), .literal = number});
}

Scope Scope::withText(std::string name, std::string text) const {
  return withConstant(*this, std::move(name), {.text = std::move(text)});
}

Scope Scope::withAll(const Value& map) const {
  Scope scope = *this;
  // Each item is read in the scope grown so far, so with `a: 2` and `b: $a*3` the second finds the
  // first. Key order therefore matters.
  for (const std::string& key : map.keys()) scope = scope.with(key, map.in(scope)[key]);
  return scope;
}

Value Scope::find(std::string_view name) const {
  for (const Binding* binding = innermost.get(); binding; binding = binding->outer.get()) {
    // A stored value keeps the scope it was written in but takes the probe of the one asking, so
    // that it follows the current sample.
    if (binding->name == name) return binding->value ? binding->value.probed(probe) : Value(binding->constant, *this);
  }
  return {};
}

Value::Value(const Entry& entry, Scope scope) : entry_(&entry), scope_(std::move(scope)), present_(true) {
  if (isReference(entry.text)) {
    Value variable = scope_.find(std::string_view(entry.text).substr(1));
    if (!variable) fail(fmt::format("unknown variable '{}'", entry.text));
    // A variable with a file behind it replaces this value outright, lists and maps included, and
    // later errors point to where it was written. Otherwise this entry stays, and `number` or
    // `text` looks the name up again, with errors pointing to the place of use.
    if (variable.entry_->file) *this = std::move(variable);
  } else if (has("pick")) {
    *this = picked();
  }
}

Value Value::picked() const {
  allowKeys({"pick by"});
  const Value options = (*this)["pick"];
  const int count = static_cast<int>(options.size());
  if (!options.isList() || count == 0) fail("'pick' needs a list to pick from");
  const int index = static_cast<int>(std::floor((*this)["by"].number(chance(seed(), 0) * count)));
  // Wraps round in both directions: of three options, index 4 gives the second and -1 the last.
  // The inner sum is needed because `%` keeps the sign of a negative index.
  return options.at((index % count + count) % count);
}

bool Value::has(std::string_view key) const { return present_ && std::ranges::count(entry_->keys, key); }

Value Value::operator[](std::string_view key) const {
  // Passing the absent value on keeps the first missing key, so a chain of lookups names that one
  // in its error.
  if (!present_) return *this;
  require(Entry::Kind::kMap, "a map");
  const auto found = std::ranges::find(entry_->keys, key);
  if (found != entry_->keys.end()) return {entry_->items[found - entry_->keys.begin()], scope_};
  Value absent;
  absent.entry_ = entry_;
  absent.missingKey_ = key;
  return absent;
}

Value Value::at(size_t index) const {
  require(Entry::Kind::kList, "a list");
  if (index >= size()) fail(fmt::format("expected at least {} items", index + 1));
  return {entry_->items[index], scope_};
}

std::vector<Value> Value::items() const {
  if (present_ && !isList()) return {*this};
  std::vector<Value> values;
  for (size_t i = 0; i < size(); ++i) values.push_back(at(i));
  return values;
}

std::span<const std::string> Value::keys() const {
  if (!present_) return {};
  require(Entry::Kind::kMap, "a map");
  return entry_->keys;
}

float Value::number() const {
  require(Entry::Kind::kScalar, "a number");
  return static_cast<float>(entry_->literal ? *entry_->literal : evaluate(entry_->text, *this));
}

int Value::count(int least, int most) const {
  // The small addend saves results that rounding left just short: 2.99995 counts as 3, while 2.9
  // still gives 2. The limits are checked before the cast, so a huge number fails instead of
  // overflowing.
  const float whole = std::floor(number() + 1e-4f);
  if (whole < least || whole > most) fail(fmt::format("{} is outside {} to {}", whole, least, most));
  return static_cast<int>(whole);
}

float Value::positive() const {
  const float result = number();
  if (result <= 0) fail(fmt::format("expected more than zero, found {}", result));
  return result;
}

glm::vec2 Value::vec2() const {
  if (!isList()) return glm::vec2(number());
  if (size() != 2) fail("expected two numbers");
  return {at(0).number(), at(1).number()};
}

glm::vec3 Value::vec3() const {
  if (!isList()) return glm::vec3(number());
  if (size() != 3) fail("expected three numbers");
  return {at(0).number(), at(1).number(), at(2).number()};
}

std::string Value::text() const {
  require(Entry::Kind::kScalar, "a name");
  std::string result = entry_->text;
  for (size_t at = result.find('$'); at != result.npos; at = result.find('$', at)) {
    const std::string name = result.substr(at + 1, nameLength(std::string_view(result).substr(at + 1)));
    const Value variable = name.empty() ? Value() : scope_.find(name);
    if (!variable && !name.empty()) fail(fmt::format("unknown variable '${}'", name));
    const std::string replacement = variable ? spell(variable) : "$";
    result.replace(at, name.size() + 1, replacement);
    // Skipping past the replacement keeps a lone `$`, which is replaced by itself, from being
    // found for ever.
    at += replacement.size();
  }
  return result;
}

size_t Value::choice(std::initializer_list<std::string_view> options) const {
  // The first option is thus the default, so the order in which callers list them matters.
  if (!present_) return 0;
  const auto found = std::ranges::find(options, text());
  if (found == options.end()) fail(fmt::format("'{}' is none of {}", text(), fmt::join(options, ", ")));
  return found - options.begin();
}

void Value::allowKeys(std::initializer_list<std::string_view> wordLists) const {
  for (size_t i = 0; i < keys().size(); ++i) {
    const std::string& key = entry_->keys[i];
    if (std::ranges::any_of(wordLists, [&](std::string_view words) { return containsWord(words, key); })) continue;
    std::istringstream words(fmt::format("{}", fmt::join(wordLists, " ")));
    const std::vector<std::string> known(std::istream_iterator<std::string>(words), {});
    // Reports the line of the offending item, not that of the map.
    throw RecipeError(*entry_->file, entry_->items[i].line,
                      fmt::format("unknown key '{}'{}", key, suggestion(key, known)));
  }
}

void Value::fail(std::string_view cause) const {
  if (!entry_ || !entry_->file) throw RecipeError("(built in)", 0, cause);
  throw RecipeError(*entry_->file, entry_->line, cause);
}

void Value::require(Entry::Kind kind, std::string_view expected) const {
  // Presence must be tested first: an absent value's entry is the map around it, whose kind says
  // nothing about the value.
  if (!present_) fail(fmt::format("'{}' is missing", missingKey_));
  if (entry_->kind != kind) fail(fmt::format("expected {}", expected));
}

// Affects later reads only; a reference or `pick` settled at construction is not settled anew.
Value Value::in(Scope scope) const {
  Value moved = *this;
  moved.scope_ = std::move(scope);
  return moved;
}

Value Value::probed(const Probe* probe) const { return in({scope_.innermost, scope_.seed, probe}); }

uint64_t Value::saltOf(std::string_view key) const {
  return has(key) ? entry_->items[std::ranges::find(entry_->keys, key) - entry_->keys.begin()].salt : 0;
}

// The same entry under the same scope seed repeats its draws, so a changed scope seed is what
// varies them.
uint64_t Value::seed() const { return mixHash(scope_.seed, present_ ? entry_->salt : 0); }

}  // namespace kelvard::baking
