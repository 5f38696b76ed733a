#include "platform/scene/static.h"

#include <atomic>

namespace kelvard {

void* StaticStore::create(size_t slot, Factory factory, const void* declaration) {
  // The value may use other statics as it is made. They are then older, and so outlive it.
  std::shared_ptr<void> value = factory(declaration);
  if (slot >= values_.size()) values_.resize(slot + 1);
  values_[slot] = value.get();
  owners_.emplace_back(slot, std::move(value));
  return values_[slot];
}

void StaticStore::clear() {
  while (!owners_.empty()) {
    auto [slot, value] = std::move(owners_.back());
    owners_.pop_back();
    value.reset();
    values_[slot] = nullptr;
  }
}

size_t StaticStore::newSlot() {
  static constinit std::atomic<size_t> count = 0;
  return count++;
}

}  // namespace kelvard
