#pragma once

#include <algorithm>

namespace kelvard {

/// A budget that refills with time.
class Allowance {
 public:
  struct Rate {
    double burst = 0;
    double perSecond = 0;
  };

  Allowance(Rate rate, double now) : rate_(rate), left_(rate.burst), at_(now) {}

  /// False, and nothing is taken, if there is not enough left.
  bool spend(double amount, double now) {
    left_ = leftAt(now);
    at_ = now;
    if (left_ < amount) return false;
    left_ -= amount;
    return true;
  }
  bool isFull(double now) const { return leftAt(now) >= rate_.burst; }

 private:
  double leftAt(double now) const { return std::min(rate_.burst, left_ + std::max(now - at_, 0.0) * rate_.perSecond); }

  Rate rate_;
  double left_;
  double at_;
};

}  // namespace kelvard
