/*
 * Expands one item into copies and hands each to a callback with its own scope and matrices.
 * forEachCopy() settles the random seed and loops over the reflections. Within each,
 * visitRepeats() has the `repeat` rule worked out into a full list of slots before the first
 * visit, because a copy may ask for their number. Each slot then gets its own seed and variables,
 * next the item's `let`, and last its `if` decides whether it is visited.
 */
#include "bake/recipe/copies.h"

#include <algorithm>
#include <glm/gtx/transform.hpp>

#include "bake/recipe/curves.h"
#include "bake/recipe/noise.h"

namespace kelvard::baking {
namespace {

constexpr int kMostCopies = 100000;
constexpr glm::vec3 kUp{0, 1, 0};

struct Slot {
  glm::mat4 offset{1};
  glm::ivec3 index{0};
  Value item;
};
using Slots = std::vector<Slot>;

void append(Slots& slots, const glm::mat4& offset) { slots.push_back({offset, {slots.size(), 0, 0}}); }

/// Pictures give two numbers where models give three.
glm::vec3 groundVector(const Value& value, float y) {
  return value.size() == 2 ? glm::vec3(value.at(0).number(), y, value.at(1).number()) : value.vec3();
}

Slots line(const Value& rule) {
  const int count = (rule.isMap() ? rule["count"] : rule).count(0, kMostCopies);
  Slots slots;
  const glm::vec3 step = rule.has("step") ? groundVector(rule["step"], 0) : glm::vec3(0);
  // Four centred copies start at -1.5 steps and end at 1.5.
  const float first = rule.isMap() && rule["centred"].flag() ? (1 - count) / 2.0f : 0;
  for (int i = 0; i < count; ++i) append(slots, glm::translate(step * (first + i)));
  return slots;
}

Slots grid(const Value& rule) {
  // The small addition keeps a computed 2.99999 from being cut down to 2; a count below zero
  // becomes none.
  const glm::ivec3 count = glm::max(groundVector(rule["grid"], 1) + 1e-4f, 0.0f);
  // The product is taken in double, as ints could overflow before the test.
  if (static_cast<double>(count.x) * count.y * count.z > kMostCopies) rule.fail("too many copies");
  const glm::vec3 step = groundVector(rule["step"], 0);
  const glm::vec3 first = rule["centred"].flag() ? glm::vec3(1 - count.x, 0, 1 - count.z) / 2.0f : glm::vec3(0);
  Slots slots;
  for (int n = 0; n < count.x * count.y * count.z; ++n) {
    // x runs fastest, then y, then z: in a grid of 3 by 2 by 2, copy 7 has the index (1, 0, 1).
    const glm::ivec3 index(n % count.x, n / count.x % count.y, n / count.x / count.y);
    slots.push_back({glm::translate(step * (first + glm::vec3(index))), index});
  }
  return slots;
}

Slots ring(const Value& rule) {
  const int count = rule["ring"].count(0, kMostCopies);
  // An arc has a copy at both ends, while a full ring stops short of its start: four copies stand
  // 30 degrees apart in an arc of 90, and 90 degrees apart without one.
  const float step = rule.has("arc") ? rule["arc"].number() / std::max(count - 1, 1) : 360.0f / count;
  const size_t axis = rule["axis"].choice({"y", "x", "z"});
  const glm::vec3 axle = std::array{kUp, glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)}[axis];
  const glm::vec3 spoke = (axis == 0 ? glm::vec3(0, 0, 1) : kUp) * rule["radius"].number(0);
  Slots slots;
  for (int i = 0; i < count; ++i) {
    append(slots, glm::rotate(glm::radians(rule["from"].number(0) + step * i), axle) * glm::translate(spoke));
  }
  return slots;
}

/// Gives fewer copies than asked for where they cannot be kept `apart`.
Slots scatter(const Value& rule) {
  const size_t count = rule["scatter"].count(0, kMostCopies);
  const glm::vec3 area = groundVector(rule["area"], 0) * (rule["area"].isList() ? glm::vec3(1) : glm::vec3(1, 0, 1));
  const float apart = rule["apart"].number(0);
  Slots slots;
  // Gives up after 20 tries for each copy wanted, which ends the loop when the area is full. The
  // draws hang on the attempt alone, so under the same scope seed a larger count keeps the earlier
  // spots.
  for (size_t attempt = 0; attempt < count * 20 && slots.size() < count; ++attempt) {
    const uint64_t seed = mixHash(rule.scope().seed, attempt);
    const glm::vec3 spot = (glm::vec3(chance(seed, 0), chance(seed, 1), chance(seed, 2)) - 0.5f) * area;
    const auto crowds = [&](const Slot& other) { return glm::distance(glm::vec3(other.offset[3]), spot) < apart; };
    if (apart <= 0 || std::ranges::none_of(slots, crowds)) append(slots, glm::translate(spot));
  }
  return slots;
}

Slots along(const Value& rule) {
  const Path path = readPath(rule["along"], rule);
  const float every = rule["every"].positive();
  // How far into the current stretch the next copy stands; the rest carries on past the corner.
  // With `every` 2 and two stretches of 3, copies stand at 0 and 2 of the first, then at 1 and 3
  // of the second.
  float ahead = rule["from"].number(0);
  Slots slots;
  for (size_t i = 0; i + !path.closed < path.points.size(); ++i) {
    const glm::vec3 step = path.points[(i + 1) % path.points.size()] - path.points[i];
    const float length = glm::length(step);
    for (; ahead <= length + 1e-4f && slots.size() < kMostCopies; ahead += every) {
      append(slots,
             glm::translate(path.points[i] + step * ahead / length) * glm::rotate(std::atan2(step.x, step.z), kUp));
    }
    ahead -= length;
  }
  return slots;
}

Slots each(const Value& rule) {
  Slots slots;
  for (const Value& item : rule["each"].items()) slots.push_back({.index = {slots.size(), 0, 0}, .item = item});
  return slots;
}

struct Pattern {
  std::string_view key;
  std::string_view options;
  Slots (*slots)(const Value&);
};

constexpr Pattern kPatterns[] = {
    {"count", "step centred", line},
    {"grid", "step centred", grid},
    {"ring", "radius arc from axis", ring},
    {"scatter", "area apart", scatter},
    {"along", "every from closed curve", along},
    {"each", "", each},
};

Slots slotsOf(const Value& rule) {
  if (!rule.isMap()) return line(rule);
  const auto pattern = std::ranges::find_if(kPatterns, [&](const Pattern& p) { return rule.has(p.key); });
  if (pattern == std::end(kPatterns)) rule.fail("'repeat' needs one of count, grid, ring, scatter, along, each");
  rule.allowKeys({pattern->key, pattern->options, "as"});
  return pattern->slots(rule);
}

Scope scopeOf(const Value& rule, Scope scope, const Slots& slots, size_t number) {
  const Slot& slot = slots[number];
  scope.seed = mixHash(scope.seed, number);
  // With `as`, the copy adds just that one name, so inside a nested repeat the outer `i` stays
  // visible.
  if (rule.has("as")) {
    const std::string name = rule["as"].text();
    return slot.item ? scope.with(name, slot.item) : scope.with(name, slot.index.x);
  }
  scope = scope.with("i", slot.index.x).with("n", static_cast<double>(slots.size()));
  if (rule.has("grid")) scope = scope.with("j", slot.index.y).with("k", slot.index.z);
  if (rule.has("scatter") || rule.has("along")) scope = scope.with("px", slot.offset[3].x).with("pz", slot.offset[3].z);
  return slot.item ? scope.with("it", slot.item) : scope;
}

void visitIfWanted(Copy copy, const std::function<void(const Copy&)>& visit) {
  // `let` is bound before `if` is read, so the condition can use its variables.
  copy.item = copy.item.in(copy.item.scope().withAll(copy.item["let"]));
  if (copy.item["if"].flag(true)) visit(copy);
}

void visitRepeats(const Value& item, const glm::mat4& reflection, const std::function<void(const Copy&)>& visit) {
  const Value rule = item["repeat"];
  if (!rule) return visitIfWanted({item, reflection}, visit);
  const Slots slots = slotsOf(rule);
  for (size_t i = 0; i < slots.size(); ++i) {
    visitIfWanted({item.in(scopeOf(rule, item.scope(), slots, i)), reflection, slots[i].offset}, visit);
  }
}

std::vector<glm::vec3> reflectionsOf(const Value& mirror) {
  std::vector<glm::vec3> signs{glm::vec3(1)};
  for (const char letter : mirror.text()) {
    if (letter < 'x' || letter > 'z') mirror.fail("'mirror' takes the letters x, y and z");
    // Each letter doubles the list: "xz" gives no flip, x, z and both. The loop runs over a copy,
    // since push_back() would invalidate its iterators.
    for (glm::vec3 sign : std::vector(signs)) {
      sign[letter - 'x'] = -1;
      signs.push_back(sign);
    }
  }
  return signs;
}

}  // namespace

glm::mat4 Copy::placement(glm::vec3 position, glm::quat turn, glm::vec3 scale) const {
  // Read from the right: scale and turn act on the item itself, the pattern then moves it, and the
  // reflection comes last. With position (2, 0, 0), an offset of 3 along z and a mirror in x, the
  // copy lands at (-2, 0, 3).
  return reflection * glm::translate(position) * offset * glm::mat4_cast(turn) * glm::scale(scale);
}

void forEachCopy(const Value& item, const std::function<void(const Copy&)>& visit) {
  Scope scope = item.scope();
  for (const char* key : {"at", "on", "seed"}) scope.seed = mixHash(scope.seed, item.saltOf(key));
  if (!item.has("mirror")) return visitRepeats(item.in(scope), glm::mat4(1), visit);
  for (const glm::vec3& sign : reflectionsOf(item["mirror"])) {
    // Flipping two axes amounts to a turn, so `side` and `sx` tell handedness: with "xz", the copy
    // flipped in both is an R again.
    const bool flipped = sign.x * sign.y * sign.z < 0;
    visitRepeats(item.in(scope.withText("side", flipped ? "L" : "R").with("sx", flipped ? -1 : 1)), glm::scale(sign),
                 visit);
    // Runs after the visit, so the first reflection keeps the draws that the item has without
    // `mirror`.
    scope.seed = mixHash(scope.seed, 1);
  }
}

glm::quat eulerTurn(glm::vec3 degrees) {
  const glm::vec3 angle = glm::radians(degrees);
  return glm::angleAxis(angle.y, kUp) * glm::angleAxis(angle.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(angle.z, glm::vec3(0, 0, 1));
}

}  // namespace kelvard::baking
