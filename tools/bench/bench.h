#pragma once

#include <chrono>
#include <string_view>

namespace kelvard {

/// Declared at namespace scope, it adds `measure` to what `bench NAME` runs. Several may share a name.
struct Benchmark {
  Benchmark(std::string_view name, void (*measure)());
};

void printFigure(std::string_view figure, double value);

/// The seconds that `work` takes, at the best of several runs: other processes only ever add to a time.
template <class Work>
double bestSeconds(int runs, Work&& work) {
  auto best = std::chrono::duration<double>::max();
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min<std::chrono::duration<double>>(best, std::chrono::steady_clock::now() - start);
  }
  return best.count();
}

}  // namespace kelvard
