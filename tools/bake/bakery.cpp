/*
 * Turns an art folder of recipes and finished files into models, textures and sounds, baking again
 * only what has changed. For each kind in turn the names are collected and then updated in
 * parallel; an update either carries over the old ledger entry or writes the output and records a
 * new one. Old outputs that the new ledger lacks are deleted last, so that step has to follow all
 * the updates. Errors in single assets are gathered for the report instead of ending the run.
 */
#include "bake/bakery.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "bake/model/gltf_writer.h"
#include "bake/parallel.h"
#include "bake/recipe/noise.h"
#include "bake/sound/mixdown.h"
#include "bake/studio.h"

namespace kelvard::baking {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

/// Lists each output with its sources and their joint hash.
constexpr const char* kLedgerFile = ".ledger.json";

struct AssetKind {
  const char* folder;
  const char* extension;
  std::string (*bake)(Commission& commission, const std::string& name);
};

std::string bakeModel(Commission& commission, const std::string& name) {
  // The path climbs out of the model's own subfolder: for cars/jeep it is ../../textures, for
  // crate ../textures.
  const fs::path toTextures = fs::path("textures").lexically_relative(("models" / fs::path(name)).parent_path());
  return encodeGlb(*commission.model(name), toTextures.string() + "/");
}

std::string bakeTexture(Commission& commission, const std::string& name) {
  return encodePng(*commission.texture(name));
}

std::string bakeSound(Commission& commission, const std::string& name) {
  return encodeWav(mixSound(commission.reader(), commission.reader().open("sounds", name)));
}

/// In the order of baking: textures may be rendered from models.
constexpr AssetKind kKinds[] = {
    {"models", ".glb", bakeModel}, {"textures", ".png", bakeTexture}, {"sounds", ".wav", bakeSound}};

// Gives paths relative to the folder, sorted by the set whatever order the directory yields. A
// missing folder counts as empty.
std::set<std::string> filesBelow(const fs::path& folder) {
  std::set<std::string> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(entry.path().lexically_relative(folder));
  }
  return files;
}

/// A name that begins with '_' marks a recipe, or a folder of them, that is only there to be used by others.
bool isIngredient(const std::string& file) { return file.starts_with('_') || file.find("/_") != file.npos; }

class Bakery {
 public:
  explicit Bakery(const BakeOrder& order) : order_(order), studio_(order.artFolder) {
    const fs::path file = order.outputFolder / kLedgerFile;
    // Parsing without exceptions turns a damaged ledger into a value that is no object; it is then
    // replaced by an empty one and everything is baked again.
    if (fs::exists(file)) oldLedger_ = Json::parse(readFile(file), nullptr, false);
    if (!oldLedger_.is_object()) oldLedger_ = Json::object();
  }

  BakeReport run() && {
    for (const AssetKind& kind : kKinds) {
      const std::vector<std::string> names = assetsOf(kind);
      // Each asset is wrapped by itself, so the others still finish when one throws.
      inParallel(names.size(), [&](size_t i) { noteErrors([&] { update(kind, names[i]); }); });
    }
    removeStale();
    if (ledger_ != oldLedger_) writeFile(order_.outputFolder / kLedgerFile, ledger_.dump(1));
    // Parallel updates finish in no fixed order, so sorting keeps the report stable.
    std::ranges::sort(report_.baked);
    report_.errors.assign(errors_.begin(), errors_.end());
    return std::move(report_);
  }

 private:
  std::vector<std::string> assetsOf(const AssetKind& kind) {
    std::set<std::string> names;
    for (const fs::path file : filesBelow(order_.artFolder / kind.folder)) {
      const std::string name = fs::path(file).replace_extension();
      // A finished crate.glb and a recipe crate.yaml give the same name, which the set keeps once.
      if (file.extension() == kind.extension) names.insert(name);
      if (file.extension() != ".yaml" || isIngredient(file)) continue;
      noteErrors([&] {
        const auto variants = variantNames(Value(studio_.cookbook().document(kind.folder / file), {}));
        // A recipe with variants is baked only as those: crate with red and blue gives crate/red
        // and crate/blue, but no plain crate.
        if (variants.empty()) names.insert(name);
        for (const std::string& variant : variants) names.insert(name + "/" + variant);
      });
    }
    return {names.begin(), names.end()};
  }

  /// A finished file in the art folder takes the place of the recipe of its name.
  void update(const AssetKind& kind, const std::string& name) {
    const std::string output = std::string(kind.folder) + "/" + name + kind.extension;
    // The old entry has to be recorded again, or removeStale would delete a file that is still
    // wanted. The const view keeps operator[] from inserting while other threads read the same
    // ledger.
    if (isFresh(output)) return record(output, std::as_const(oldLedger_)[output], false);
    Commission commission(studio_);
    const bool readyMade = studio_.cookbook().contains(output);
    writeFile(order_.outputFolder / output,
              readyMade ? readFile(order_.artFolder / output) : kind.bake(commission, name));
    commission.reader().dependOn({output});
    record(output, {{"hash", hashOf(commission.reader().sources())}, {"sources", commission.reader().sources()}}, true);
  }

  bool isFresh(const std::string& output) {
    if (!oldLedger_.contains(output) || !fs::exists(order_.outputFolder / output)) return false;
    const Json& entry = std::as_const(oldLedger_)[output];
    return entry.value("hash", uint64_t{0}) == hashOf(entry.value("sources", std::set<std::string>()));
  }

  uint64_t hashOf(const std::set<std::string>& sources) {
    // Starting from the baker's hash makes all outputs stale when it changes, even if their
    // sources stay the same.
    uint64_t hash = order_.bakerHash;
    for (const std::string& source : sources) hash = mixHash(hash, studio_.cookbook().contentHash(source));
    return hash;
  }

  void record(const std::string& output, const Json& entry, bool baked) {
    const std::lock_guard lock(mutex_);
    ledger_[output] = entry;
    if (baked) report_.baked.push_back(output);
  }

  /// Only what the ledger lists is ours to remove: other steps of the build write into the same folder.
  void removeStale() {
    for (const auto& [output, entry] : oldLedger_.items()) {
      // The removal returns false for a file that is already gone, so the report lists real
      // deletions only.
      if (!ledger_.contains(output) && fs::remove(order_.outputFolder / output)) report_.removed.push_back(output);
    }
  }

  void noteErrors(const std::function<void()>& work) {
    try {
      work();
    } catch (const std::exception& error) {
      const std::lock_guard lock(mutex_);
      // The set keeps one copy of a message that several assets share, such as an error in a
      // recipe they all use.
      errors_.insert(error.what());
    }
  }

  const BakeOrder& order_;
  Studio studio_;
  Json oldLedger_;
  std::mutex mutex_;  ///< Guards the members below.
  Json ledger_ = Json::object();
  std::set<std::string> errors_;
  BakeReport report_;
};

}  // namespace

BakeReport bakeAll(const BakeOrder& order) { return Bakery(order).run(); }

uint64_t hashFolder(const fs::path& folder) {
  uint64_t hash = 0;
  // The name is hashed along with the content, so renaming a file changes the result too.
  for (const std::string& file : filesBelow(folder)) hash = mixHash(hash, hashText(file + readFile(folder / file)));
  return hash;
}

}  // namespace kelvard::baking
