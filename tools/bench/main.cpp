/*
 * Collects benchmarks under their names while Benchmark objects are constructed, then runs those
 * that the command line names, in the order they registered, with their figures going to standard
 * output.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "bench.h"

namespace kelvard {
namespace {

// A static inside a function is made at first use, so Benchmark objects at namespace scope
// elsewhere can register before main() in whatever order their constructors run.
auto& benchmarks() {
  static std::map<std::string_view, std::vector<void (*)()>> byName;
  return byName;
}

}  // namespace

Benchmark::Benchmark(std::string_view name, void (*measure)()) { benchmarks()[name].push_back(measure); }

void printFigure(std::string_view figure, double value) { fmt::print("{} {:.5g}\n", figure, value); }

FrameTimes::FrameTimes(size_t expected) {
  milliseconds_.reserve(expected);
  if (const char* frames = std::getenv("KELVARD_PROFILE_FRAMES")) {
    std::istringstream list(frames);
    for (std::string number; std::getline(list, number, ',');) profiledFrames_.push_back(std::stoul(number));
    // time() looks frames up by binary search.
    std::ranges::sort(profiledFrames_);
  }
}

void FrameTimes::print() const {
  if (milliseconds_.empty()) return;
  std::vector<double> sorted = milliseconds_;
  std::ranges::sort(sorted);
  printFigure("frame_mean_ms", std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size()));
  // The index stays below the size: 1800 frames give 1782, and 100 give 99, the slowest.
  printFigure("frame_p99_ms", sorted.at(sorted.size() * 99 / 100));
  if (const char* path = std::getenv("KELVARD_FRAME_TIMES")) {
    std::ofstream file(path);
    // Written from the unsorted vector, so that the order of lines is that of the frames.
    for (const double milliseconds : milliseconds_) file << milliseconds << '\n';
  }
}

}  // namespace kelvard

int main(int argumentCount, char** arguments) {
  const auto& benchmarks = kelvard::benchmarks();
  const auto chosen = argumentCount == 2 ? benchmarks.find(arguments[1]) : benchmarks.end();
  if (chosen == benchmarks.end()) {
    fmt::print(stderr, "usage: bench NAME, where NAME is one of:\n");
    for (const auto& [name, measures] : benchmarks) fmt::print(stderr, "  {}\n", name);
    return 2;
  }
  for (const auto measure : chosen->second) measure();
}
