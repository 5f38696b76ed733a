/*
 * Makes models and textures on demand and shares the finished ones between threads. Each asset is
 * made by a Commission of its own, whose reader gathers its sources; these are kept with the
 * product and passed on to whoever asks, even when nothing had to be made. The prefix of an
 * asset's name decides the type behind the void pointer, so the casts rely on it.
 */
#include "bake/studio.h"

#include "bake/model/assembly.h"
#include "bake/texture/painter.h"

namespace kelvard::baking {

std::shared_ptr<const Model> Commission::model(const std::string& name, const Value& user) {
  return std::static_pointer_cast<const Model>(obtain("models/" + name, user, [&](Commission& inner) {
    return std::make_shared<const Model>(assembleModel(inner.reader(), inner.reader().open("models", name, user)));
  }));
}

std::shared_ptr<const Image> Commission::texture(const std::string& name, const Value& user) {
  return std::static_pointer_cast<const Image>(obtain("textures/" + name, user, [&](Commission& inner) {
    const std::string readyMade = "textures/" + name + ".png";
    if (!studio_.cookbook().contains(readyMade)) {
      return std::make_shared<const Image>(paintTexture(inner, inner.reader().open("textures", name, user)));
    }
    // The picture is read without going through a recipe, so it has to be named as a source by
    // hand.
    inner.reader().dependOn({readyMade});
    auto image = std::make_shared<const Image>(decodePng(readFile(studio_.cookbook().folder() / readyMade)));
    if (image->pixels.empty()) user.fail(readyMade + " is not a picture");
    return image;
  }));
}

/// Two threads may make the same asset at once. That wastes a little, but neither can ever wait for the other.
std::shared_ptr<const void> Commission::obtain(const std::string& asset, const Value& user, const Maker& make) {
  // Without this, two assets that need each other would recurse without end.
  if (underway_.contains(asset)) user.fail(asset + " is rendered from itself");
  std::unique_lock lock(studio_.mutex_);
  if (!studio_.finished_.contains(asset)) {
    // `make` may come back here for another asset, and this mutex cannot be locked twice by one
    // thread.
    lock.unlock();
    Commission inner(studio_);
    inner.underway_ = underway_;
    inner.underway_.insert(asset);
    std::shared_ptr<const void> product = make(inner);
    lock.lock();
    studio_.finished_[asset] = {std::move(product), inner.reader().sources()};
  }
  reader_.dependOn(studio_.finished_[asset].sources);
  return studio_.finished_[asset].product;
}

}  // namespace kelvard::baking
