#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <set>

#include "bake/recipe/value.h"

namespace kelvard::baking {

/// The art folder: each file is read and parsed once. Shared by all threads.
class Cookbook {
 public:
  explicit Cookbook(std::filesystem::path folder) : folder_(std::move(folder)) {}

  const std::filesystem::path& folder() const { return folder_; }
  /// Paths count from the art folder, as in "models/props/crate.yaml".
  bool contains(const std::string& path) const;
  const Entry& document(const std::string& path);
  uint64_t contentHash(const std::string& path);

 private:
  std::filesystem::path folder_;
  std::mutex mutex_;
  std::map<std::string, Entry> documents_;
  std::map<std::string, uint64_t> hashes_;
};

/// The keys that a recipe of any kind may have.
inline constexpr std::string_view kRecipeKeys = "params let variants";

/// One asset's way into the cookbook. It remembers each file it opens: a change to one of them bakes the asset again.
class RecipeReader {
 public:
  explicit RecipeReader(Cookbook& cookbook) : cookbook_(cookbook) {}

  /// The recipe `name` below `kind` ("models"), or that variant of its parent, with its variables bound.
  /// `user` is the entry that asks for it, if any: it takes the blame, and its `with` gives the parameters.
  Value open(std::string_view kind, const std::string& name, const Value& user = {});
  /// Opens the recipe that `user` names under `use` and runs `body` on it. Refuses a recipe that uses itself.
  void use(std::string_view kind, const Value& user, const std::function<void(const Value&)>& body);

  /// Red, green and blue in sRGB, and alpha.
  glm::vec4 color(const Value& value);
  /// The colours of a gradient, `{colors: [...], by: fraction}`; at least two.
  std::vector<glm::vec4> gradientStops(const Value& value);

  Cookbook& cookbook() { return cookbook_; }
  const std::set<std::string>& sources() const { return sources_; }
  void dependOn(const std::set<std::string>& paths) { sources_.insert(paths.begin(), paths.end()); }

 private:
  Value document(const std::string& path);
  glm::vec4 namedColor(const std::string& name, const Value& user);

  Cookbook& cookbook_;
  std::set<std::string> sources_;
  std::vector<std::string> inUse_;
};

glm::vec4 alongGradient(const std::vector<glm::vec4>& stops, float fraction);

/// The names of the assets that a recipe stands for, if it has `variants`.
std::vector<std::string> variantNames(const Value& recipe);

/// The arguments laid over the defaults in `recipe.params`, then `recipe.let`, all added to `scope`.
Scope bindParameters(const Value& recipe, const Value& arguments, Scope scope);

std::string readFile(const std::filesystem::path& path);
/// Makes the folder if need be. Readers see the old or the new file, never half of one.
void writeFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace kelvard::baking
