/*
 * Turns YAML text into a tree of entries that stands on its own. convert() walks the nodes and
 * calls itself for what lists and maps hold, while convertMap() keeps keys and items in step and
 * refuses a key that is repeated or has no value. The entries share one file name, and faults of
 * the syntax and of the content both surface as RecipeError.
 */
#include "bake/recipe/document.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "bake/recipe/noise.h"

namespace kelvard::baking {
namespace {

std::optional<double> literalOf(const std::string& text) {
  double number = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number);
  // Leftover characters, as in `4px`, or a value such as `inf` mean that the entry has no literal.
  if (error != std::errc() || stop != end || !std::isfinite(number)) return std::nullopt;
  return number;
}

Entry convert(const YAML::Node& node, const std::shared_ptr<const std::string>& file, uint64_t salt);

void convertMap(const YAML::Node& node, Entry& map) {
  map.kind = Entry::Kind::kMap;
  for (const auto& pair : node) {
    const std::string& key = pair.first.Scalar();
    const int line = pair.first.Mark().line + 1;
    if (std::ranges::count(map.keys, key)) throw RecipeError(*map.file, line, fmt::format("'{}' is given twice", key));
    if (pair.second.IsNull()) throw RecipeError(*map.file, line, fmt::format("'{}' has no value", key));
    map.keys.push_back(key);
    // A child's salt starts from its key, not its position, so a new key beside it leaves it
    // unchanged.
    map.items.push_back(convert(pair.second, map.file, hashText(key)));
  }
}

Entry convert(const YAML::Node& node, const std::shared_ptr<const std::string>& file, uint64_t salt) {
  Entry entry{.file = file, .line = std::max(node.Mark().line, 0) + 1, .salt = salt};
  if (node.IsMap()) {
    convertMap(node, entry);
  } else if (node.IsSequence()) {
    entry.kind = Entry::Kind::kList;
    // List items start from their index, which gives two equal items different salts.
    for (const auto& item : node) entry.items.push_back(convert(item, file, mixHash(salt, entry.items.size())));
  } else {
    entry.text = node.Scalar();
    entry.literal = literalOf(entry.text);
    entry.salt = mixHash(salt, hashText(entry.text));
  }
  for (const Entry& item : entry.items) entry.salt = mixHash(entry.salt, item.salt);
  return entry;
}

}  // namespace

RecipeError::RecipeError(std::string_view file, int line, std::string_view cause)
    : std::runtime_error(fmt::format("{}:{}: {}", file, line, cause)) {}

Entry parseDocument(const std::string& yaml, const std::string& file) {
  try {
    return convert(YAML::Load(yaml), std::make_shared<const std::string>(file), 0);
  } catch (const YAML::Exception& error) {
    throw RecipeError(file, error.mark.line + 1, error.msg);
  }
}

}  // namespace kelvard::baking
