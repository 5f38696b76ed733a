#include "server/accounts/rate_limiter.h"

namespace kelvard {
namespace {

constexpr double kSweepInterval = 60;  // seconds
/// Forgetting a key early would give it fresh attempts, so beyond this many it is new keys that must wait.
constexpr size_t kMaxKeys = 100'000;

}  // namespace

bool RateLimiter::allows(const std::string& key, double now) {
  const std::lock_guard lock(mutex_);
  if (now >= nextSweepAt_) {
    nextSweepAt_ = now + kSweepInterval;
    std::erase_if(allowances_, [&](const auto& entry) { return entry.second.isFull(now); });
  }
  if (allowances_.size() >= kMaxKeys && !allowances_.contains(key)) return false;
  return allowances_.try_emplace(key, rate_, now).first->second.spend(1, now);
}

void RateLimiter::forgive(const std::string& key) {
  const std::lock_guard lock(mutex_);
  allowances_.erase(key);
}

}  // namespace kelvard
