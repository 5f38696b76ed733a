#pragma once

#include <time.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <vector>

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

/// The milliseconds of each frame that it times, by the thread's own clock. The machine is shared, and the wall clock
/// would also count the time that other processes hold the core; a frame here never waits for anything. Under
/// `valgrind --tool=callgrind --instr-atstart=no`, only the timed frames are profiled, or only those of
/// $KELVARD_PROFILE_FRAMES if it is set (numbers from 0, separated by commas), such as the slowest of an earlier run.
class FrameTimes {
 public:
  explicit FrameTimes(size_t expected);

  template <class Work>
  void time(Work&& work) {
    const bool profiled = profiledFrames_.empty() || std::ranges::binary_search(profiledFrames_, milliseconds_.size());
    const double start = threadMilliseconds();
    if (profiled) CALLGRIND_START_INSTRUMENTATION;
    work();
    if (profiled) CALLGRIND_STOP_INSTRUMENTATION;
    milliseconds_.push_back(threadMilliseconds() - start);
  }

  /// `frame_mean_ms` and `frame_p99_ms`; and each frame's time, a line each, to the file $KELVARD_FRAME_TIMES if it is
  /// set, to compare the frames of several runs.
  void print() const;

 private:
  static double threadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
  }

  std::vector<double> milliseconds_;
  std::vector<size_t> profiledFrames_;  // sorted; empty for all
};

/// Under valgrind, the figures of wall time mean nothing, and the benchmarks leave them out.
inline bool isProfiled() { return RUNNING_ON_VALGRIND; }

}  // namespace kelvard
