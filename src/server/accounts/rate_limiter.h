#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

#include "server/allowance.h"

namespace kelvard {

/// An allowance of attempts for each key. Any thread may use it.
class RateLimiter {
 public:
  explicit RateLimiter(Allowance::Rate rate) : rate_(rate) {}

  bool allows(const std::string& key, double now);
  void forgive(const std::string& key);

 private:
  Allowance::Rate rate_;
  std::mutex mutex_;
  std::unordered_map<std::string, Allowance> allowances_;
  double nextSweepAt_ = 0;
};

}  // namespace kelvard
