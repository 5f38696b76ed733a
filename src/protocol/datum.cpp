/*
 * Merges changes into properties, adds to counters, and packs or unpacks stream updates against a
 * base.
 */
#include "protocol/datum.h"

#include <algorithm>
#include <limits>

namespace kelvard::wire {

void applyChanges(Properties& properties, const Properties& changes) {
  for (const auto& [key, value] : changes) {
    if (value.as<std::monostate>()) {
      properties.erase(key);
    } else {
      properties[key] = value;
    }
  }
}

int raised(const Datum& counter, int amount) {
  const int* current = counter.as<int>();
  // Added in 64 bits, so the largest int plus 1 is clamped instead of overflowing.
  const int64_t sum = int64_t{current ? *current : 0} + amount;
  return static_cast<int>(std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool fillIn(Data& update, const Data& base) {
  for (size_t i = 0; i < update.size(); ++i) {
    if (!update[i].as<Unchanged>()) continue;
    // Earlier places may already be filled in, so drop the update on false.
    if (i >= base.size()) return false;
    update[i] = base[i];
  }
  return true;
}

Data leaveOut(Data update, const Data& base) {
  // Places beyond a shorter base keep their own value.
  for (size_t i = 0; i < std::min(update.size(), base.size()); ++i) {
    if (update[i] == base[i]) update[i] = Unchanged{};
  }
  return update;
}

}  // namespace kelvard::wire
