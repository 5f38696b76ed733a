#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/content/asset.h"
#include "platform/content/node.h"
#include "platform/content/registry.h"

namespace kelvard {

/// Where content lies. A file in a later folder hides one of the same name in an earlier one.
struct ContentFolders {
  std::vector<std::filesystem::path> content;  // each with scenes/, templates/ and settings.yaml
  std::vector<std::filesystem::path> assets;   // each with models/, textures/ and sounds/

  /// Those of this build.
  static ContentFolders shipped();
};

/// The catalogue of scenes, templates and assets. Files are read on first use and never change, so one catalogue
/// serves every application of a process. Names are only ever looked up here, never opened as paths.
class Content {
 public:
  using Files = std::map<std::string, std::filesystem::path, std::less<>>;

  Content(Registry registry, ContentFolders folders);

  const Registry& registry() const { return registry_; }
  const Node& settings() const { return settings_; }
  const Files& sceneFiles() const { return sceneFiles_; }
  const Files& templateFiles() const { return templateFiles_; }
  /// The path of the template with this path or, failing that, the only one with this bare name.
  const std::string* findTemplate(std::string_view name) const;

  /// The object trees, with `use`, `with` and `model` worked in. A scene's objects are its tree's children.
  const Node& scene(std::string_view name);
  const Node& templateTree(std::string_view path);
  /// A template as it is written.
  const Node& templateSource(const std::string& path);

  /// Null if there is no such file.
  Asset<void> asset(const AssetKind& kind, std::string_view name);
  template <class T>
  Asset<T> asset(std::string_view name) {
    return std::static_pointer_cast<const T>(asset(assetKind<T>(), name));
  }
  /// The one that `name` spells; a missing or unreadable one is a fault at that node.
  Asset<void> requireAsset(const AssetKind& kind, const Node& name);
  const Files& assetFiles(const AssetKind& kind);

 private:
  Registry registry_;
  ContentFolders folders_;
  Node settings_;
  Files sceneFiles_;
  Files templateFiles_;
  std::multimap<std::string, const std::string*, std::less<>> templatesByBareName_;
  std::map<std::string, Node, std::less<>> scenes_, templateTrees_, templateSources_;
  std::map<std::type_index, Files> assetFiles_;
  std::map<std::type_index, std::map<std::string, Asset<void>, std::less<>>> assets_;
};

std::vector<std::string> namesOf(const Content::Files& files);

/// The current application's.
Content& content();

/// Builds every scene, template and section of the settings without waking anything, and lists the faults.
std::vector<std::string> checkContent(const std::shared_ptr<Content>& content);

}  // namespace kelvard
