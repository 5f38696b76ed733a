/*
 * Loads recipes, binds their parameters and resolves the colours they name. The cookbook keeps
 * parsed documents and content hashes behind one lock, while a reader on top of it records which
 * documents it asked for and which recipes are currently in use. Opening a recipe builds a fresh
 * scope in a fixed order: seed and inherited names, then parameters, then `let`.
 */
#include "bake/recipe/cookbook.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "bake/recipe/expression.h"
#include "bake/recipe/noise.h"

namespace kelvard::baking {
namespace {

std::optional<glm::vec4> hexColor(std::string_view text) {
  if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
  uint32_t bits = 0;
  // Parsing stops at the first character that is no hex digit, so the end must be compared to
  // reject text such as "#12x456".
  if (std::from_chars(text.data() + 1, text.data() + text.size(), bits, 16).ptr != text.data() + text.size()) {
    return std::nullopt;
  }
  if (text.size() == 7) bits = bits << 8 | 0xff;
  return glm::vec4(bits >> 24, bits >> 16 & 0xff, bits >> 8 & 0xff, bits & 0xff) / 255.0f;
}

// In a map, the variant's entry supplies the arguments. Lists and counts supply none and only set
// `variant`, as text or as a number. `std::stod` relies on the caller having checked the name
// against `variantNames`.
Value withVariant(const Value& recipe, const std::string& variant) {
  const Value variants = recipe["variants"];
  const Scope scope = Scope{.seed = hashText(variant)}.withText("variant", variant);
  if (variants.isMap()) return recipe.in(bindParameters(recipe, variants.in(scope)[variant], scope));
  return recipe.in(bindParameters(recipe, {}, variants.isList() ? scope : scope.with("variant", std::stod(variant))));
}

}  // namespace

bool Cookbook::contains(const std::string& path) const { return std::filesystem::is_regular_file(folder_ / path); }

const Entry& Cookbook::document(const std::string& path) {
  const std::lock_guard lock(mutex_);
  const auto known = documents_.find(path);
  if (known != documents_.end()) return known->second;
  // Parsing happens under the lock, so threads do not parse a document twice. The reference is
  // used after the lock is gone, so entries must not be moved or erased.
  return documents_.emplace(path, parseDocument(readFile(folder_ / path), folder_ / path)).first->second;
}

uint64_t Cookbook::contentHash(const std::string& path) {
  const std::lock_guard lock(mutex_);
  const auto [slot, isNew] = hashes_.try_emplace(path, 0);
  if (isNew && contains(path)) slot->second = hashText(readFile(folder_ / path));
  return slot->second;
}

Value RecipeReader::document(const std::string& path) {
  // Noted before loading, so a document that fails to parse is recorded too.
  sources_.insert(path);
  return {cookbook_.document(path), {}};
}

// Tries a recipe file of that name first, then a variant of the parent: "barrel/rusty" can be
// barrel/rusty.yaml or the variant "rusty" of barrel.yaml. A recipe file sees only the user's
// seed, `side` and what `with` hands over; a variant is seeded by its own name.
Value RecipeReader::open(std::string_view kind, const std::string& name, const Value& user) {
  const std::filesystem::path path = std::filesystem::path(kind) / name;
  if (const std::string file = path.string() + ".yaml"; sources_.contains(file) || cookbook_.contains(file)) {
    const Value recipe = document(file);
    Scope scope{.seed = user.scope().seed};
    if (const Value side = user.scope().find("side")) scope = scope.withText("side", side.text());
    return recipe.in(bindParameters(recipe, user.isMap() ? user["with"] : Value(), scope));
  }
  if (const std::string parent = path.parent_path().string() + ".yaml"; cookbook_.contains(parent)) {
    const Value recipe = document(parent);
    if (std::ranges::count(variantNames(recipe), path.filename().string())) return withVariant(recipe, path.filename());
  }
  user.fail(fmt::format("there is no recipe {}.yaml", path.string()));
}

void RecipeReader::use(std::string_view kind, const Value& user, const std::function<void(const Value&)>& body) {
  const std::string name = user["use"].text();
  if (std::ranges::count(inUse_, name)) user.fail(fmt::format("'{}' uses itself", name));
  inUse_.push_back(name);
  try {
    // The body must do its nested work before it returns, as the name counts as in use only until
    // then. Each level wraps the error again, so the message shows the chain of uses.
    body(open(kind, name, user));
  } catch (const RecipeError& error) {
    user.fail(fmt::format("in this use of '{}':\n{}", name, error.what()));
  }
  inUse_.pop_back();
}

glm::vec4 RecipeReader::color(const Value& value) {
  if (value.isMap()) return alongGradient(gradientStops(value), value["by"].number());
  const std::string text = value.text();
  // Splits at the first star, so the factor may itself contain stars: "#808080*3*0.5" brightens by
  // 1.5. Alpha is left as it was.
  const size_t star = text.find('*');
  const glm::vec4 base = namedColor(text.substr(0, star), value);
  if (star == text.npos) return base;
  const float brightness = static_cast<float>(evaluate(std::string_view(text).substr(star + 1), value));
  return glm::clamp(glm::vec4(glm::vec3(base) * brightness, base.a), 0.0f, 1.0f);
}

glm::vec4 RecipeReader::namedColor(const std::string& name, const Value& user) {
  if (const auto color = hexColor(name)) return *color;
  const Value palette = document("palette.yaml");
  // The palette goes before variables of the same name. Its entries must be plain hex, whereas a
  // variable may hold a gradient or a factor.
  if (palette.has(name)) {
    if (const auto color = hexColor(palette[name].text())) return *color;
    palette[name].fail("expected a colour as \"#rrggbb\"");
  }
  if (const Value variable = user.scope().find(name)) return color(variable);
  user.fail(fmt::format("unknown colour '{}'{}", name, suggestion(name, palette.keys())));
}

std::vector<glm::vec4> RecipeReader::gradientStops(const Value& value) {
  value.allowKeys({"colors by"});
  std::vector<glm::vec4> stops;
  for (const Value& stop : value["colors"].items()) stops.push_back(color(stop));
  if (stops.size() < 2) value.fail("a gradient needs at least two 'colors'");
  return stops;
}

glm::vec4 alongGradient(const std::vector<glm::vec4>& stops, float fraction) {
  const float place = glm::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(stops.size() - 1);
  // Needs at least two stops, or the subtraction wraps. With three stops, 0.75 gives place 1.5,
  // halfway between the last two; at 1 the limit keeps `low + 1` inside the list.
  const size_t low = std::min(static_cast<size_t>(place), stops.size() - 2);
  return glm::mix(stops[low], stops[low + 1], place - static_cast<float>(low));
}

std::vector<std::string> variantNames(const Value& recipe) {
  const Value variants = recipe["variants"];
  std::vector<std::string> names;
  if (variants.isMap()) return {variants.keys().begin(), variants.keys().end()};
  if (variants.isList()) {
    for (const Value& name : variants.items()) names.push_back(name.text());
  } else {
    for (int i = 1; i <= variants.count(1, 1000, 0); ++i) names.push_back(std::to_string(i));
  }
  return names;
}

Scope bindParameters(const Value& recipe, const Value& arguments, Scope scope) {
  const Value defaults = recipe["params"];
  for (const std::string& key : arguments.keys()) {
    if (!defaults.has(key))
      arguments.fail(fmt::format("unknown parameter '{}'{}", key, suggestion(key, defaults.keys())));
  }
  for (const std::string& key : defaults.keys()) {
    // The scope grows with each parameter, so a default can use those bound before it: with
    // `radius` defaulting to `height / 4`, an argument of 4 for an earlier `height` gives 1.
    scope = scope.with(key, arguments.has(key) ? arguments[key] : defaults.in(scope)[key]);
  }
  return scope.withAll(recipe["let"]);
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error(fmt::format("{}: cannot be read", path.string()));
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return std::move(bytes).str();
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  const std::string partial = path.string() + ".partial";
  std::ofstream file(partial, std::ios::binary);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the check has to follow it to notice a failed last write. Only
  // a complete file is then renamed over the old one.
  file.close();
  if (!file) throw std::runtime_error(fmt::format("{}: cannot be written", path.string()));
  std::filesystem::rename(partial, path);
}

}  // namespace kelvard::baking
