#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <typeinfo>

namespace kelvard {

class Content;

/// A baked file in memory: immutable, loaded once and shared by all applications of the process. An asset type has
///
///     static constexpr std::string_view kFolder = "sounds", kExtension = ".wav";
///     static Asset<T> load(const AssetSource& source);  // throws a ContentError that names the file
///
/// Content names an asset by its path in that folder, without the extension. "file#part" names a part of a file.
template <class T>
using Asset = std::shared_ptr<const T>;

struct AssetSource {
  Content& content;
  std::filesystem::path file;
  std::string_view name;  // as asked for
  std::string_view part;  // what follows '#'
};

struct AssetKind {
  const std::type_info& type;
  std::string_view folder;
  std::string_view extension;
  Asset<void> (*load)(const AssetSource&);
};

template <class T>
const AssetKind& assetKind() {
  static const AssetKind kKind{typeid(T), T::kFolder, T::kExtension,
                               [](const AssetSource& source) -> Asset<void> { return T::load(source); }};
  return kKind;
}

Asset<void> findAsset(const AssetKind& kind, std::string_view name);

/// From the current application's content. Null if the catalogue has no such name.
template <class T>
Asset<T> findAsset(std::string_view name) {
  return std::static_pointer_cast<const T>(findAsset(assetKind<T>(), name));
}

}  // namespace kelvard
