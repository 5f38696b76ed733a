#pragma once

#include "bake/model/model.h"
#include "bake/recipe/cookbook.h"
#include "bake/texture/image.h"

namespace kelvard::baking {

/// Keeps the models and textures made so far, since icons and previews are rendered from them. Shared by all threads.
class Studio {
 public:
  explicit Studio(std::filesystem::path artFolder) : cookbook_(std::move(artFolder)) {}

  Cookbook& cookbook() { return cookbook_; }

 private:
  friend class Commission;

  struct Work {
    std::shared_ptr<const void> product;
    std::set<std::string> sources;
  };

  Cookbook cookbook_;
  std::mutex mutex_;
  std::map<std::string, Work> finished_;
};

/// The making of one asset, and of those it is rendered from. Its reader ends up knowing every source of them all.
class Commission {
 public:
  explicit Commission(Studio& studio) : studio_(studio), reader_(studio.cookbook()) {}

  /// `user` is the entry that asks for the asset, if any. It takes the blame if there is none of that name.
  std::shared_ptr<const Model> model(const std::string& name, const Value& user = {});
  std::shared_ptr<const Image> texture(const std::string& name, const Value& user = {});

  RecipeReader& reader() { return reader_; }

 private:
  using Maker = std::function<std::shared_ptr<const void>(Commission&)>;

  std::shared_ptr<const void> obtain(const std::string& asset, const Value& user, const Maker& make);

  Studio& studio_;
  RecipeReader reader_;
  std::set<std::string> underway_;  ///< The assets that wait for this one.
};

}  // namespace kelvard::baking
