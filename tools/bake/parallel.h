#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace kelvard::baking {

/// Runs `work` for each index below `count` on all cores, and returns when all is done. `work` must not throw.
inline void inParallel(size_t count, const std::function<void(size_t)>& work) {
  std::atomic<size_t> next = 0;
  const auto drain = [&] {
    for (size_t index = next++; index < count; index = next++) work(index);
  };
  std::vector<std::jthread> threads;
  while (threads.size() + 1 < std::min<size_t>(count, std::thread::hardware_concurrency())) threads.emplace_back(drain);
  drain();
}

}  // namespace kelvard::baking
