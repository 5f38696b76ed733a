/*
 * Lists the content files and reads the settings at construction, then parses, composes and loads
 * the rest when it is first asked for. Results stay in maps that do not move their entries, so the
 * returned references hold as long as the catalogue. Composing a scene or template calls back for
 * template sources and models, and a loader is handed the catalogue as well, so a request can nest
 * others.
 */
#include "platform/content/content.h"

#include "platform/content/composer.h"
#include "platform/content/settings.h"
#include "platform/scene/application.h"

namespace kelvard {
namespace {

namespace fs = std::filesystem;

/// By path below the subfolder, without the extension.
Content::Files listFiles(std::span<const fs::path> folders, std::string_view subfolder, std::string_view extension) {
  Content::Files files;
  for (const fs::path& folder : folders) {
    std::error_code missing;
    // With the error code, a folder that lacks the subfolder gives an empty range instead of an
    // exception.
    for (const auto& entry : fs::recursive_directory_iterator(folder / subfolder, missing)) {
      if (entry.path().extension() != extension) continue;
      // `templates/props/lamp.yaml` is filed as `props/lamp`. Assigning lets a later folder's file
      // take the place of an earlier one.
      files[entry.path().lexically_relative(folder / subfolder).replace_extension()] = entry.path();
    }
  }
  return files;
}

// Without a slash `rfind` gives npos, and adding 1 wraps to 0, which keeps the whole name.
std::string bareName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

template <class Cache, class Make>
auto& cached(Cache& cache, std::string_view name, Make&& make) {
  const auto found = cache.find(name);
  // `make` runs before anything is stored, so if it throws, no entry stays behind and the next
  // request tries again.
  return found != cache.end() ? found->second : cache.emplace(name, make()).first->second;
}

}  // namespace

Content::Content(Registry registry, ContentFolders folders)
    : registry_(std::move(registry)),
      folders_(std::move(folders)),
      templateFiles_(listFiles(folders_.content, "templates", ".yaml")) {
  for (const auto& [path, file] : listFiles(folders_.content, "scenes", ".yaml")) sceneFiles_[bareName(path)] = file;
  // These point at the keys of `templateFiles_`, which must therefore keep its entries from here
  // on.
  for (const auto& [path, file] : templateFiles_) templatesByBareName_.emplace(bareName(path), &path);
  for (const fs::path& folder : folders_.content) {
    if (!fs::exists(folder / "settings.yaml")) continue;
    const Node sections = Node::parseFile(folder / "settings.yaml");
    // A later folder replaces a section as a whole; its entries are not merged.
    for (const Node& section : sections.entries()) settings_.set(section.key(), section);
  }
}

const std::string* Content::findTemplate(std::string_view name) const {
  if (const auto found = templateFiles_.find(name); found != templateFiles_.end()) return &found->first;
  // If `a/lamp` and `b/lamp` both exist, `lamp` is ambiguous and counts as not found.
  return templatesByBareName_.count(name) == 1 ? templatesByBareName_.find(name)->second : nullptr;
}

const Node& Content::scene(std::string_view name) {
  return cached(scenes_, name, [&] { return composeScene(Node::parseFile(sceneFiles_.at(std::string(name))), *this); });
}

const Node& Content::templateTree(std::string_view path) {
  return cached(templateTrees_, path, [&] { return composeTemplate(std::string(path), *this); });
}

const Node& Content::templateSource(const std::string& path) {
  return cached(templateSources_, path, [&] { return Node::parseFile(templateFiles_.at(path)); });
}

const Content::Files& Content::assetFiles(const AssetKind& kind) {
  const auto [entry, isNew] = assetFiles_.try_emplace(kind.type);
  if (isNew) entry->second = listFiles(folders_.assets, kind.folder, kind.extension);
  return entry->second;
}

Asset<void> Content::asset(const AssetKind& kind, std::string_view name) {
  // `ship#Hull/Door` stands for the part `Hull/Door` of the file `ship`. The cache uses the full
  // name, so each part has an entry of its own.
  const size_t hash = name.find('#');
  const Files& files = assetFiles(kind);
  const auto file = files.find(name.substr(0, hash));
  if (file == files.end()) return nullptr;
  const std::string_view part = hash == name.npos ? std::string_view() : name.substr(hash + 1);
  return cached(assets_[kind.type], name, [&] { return kind.load({*this, file->second, name, part}); });
}

Asset<void> Content::requireAsset(const AssetKind& kind, const Node& name) {
  const std::string& spelled = name.text();
  try {
    if (Asset<void> found = asset(kind, spelled)) return found;
  } catch (const ContentError& fault) {
    // Throws the loader's fault again at the node that named the asset, so the message leads to
    // the place of use.
    name.fail(fault.what());
  }
  name.failUnknown(fmt::format("asset in {}/", kind.folder), spelled, namesOf(assetFiles(kind)));
}

std::vector<std::string> namesOf(const Content::Files& files) {
  std::vector<std::string> names;
  for (const auto& [name, file] : files) names.push_back(name);
  return names;
}

Content& content() { return application().content(); }

Asset<void> findAsset(const AssetKind& kind, std::string_view name) { return content().asset(kind, name); }

const Node* findSettingsSection(std::string_view name) { return content().settings().find(name); }

}  // namespace kelvard
