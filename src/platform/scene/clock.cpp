/*
 * Keeps the clock and the shared random numbers as per-application statics, and derives calendar
 * time from the launch time plus the real seconds played.
 */
#include "platform/scene/clock.h"

#include <ctime>

#include "platform/scene/application.h"

namespace kelvard {

Clock& clocks() {
  static Static<Clock> clock;
  return *clock;
}

std::chrono::system_clock::time_point wallClock() {
  using namespace std::chrono;
  return clocks().launch + duration_cast<system_clock::duration>(duration<double>(realTime()));
}

double localSeconds() {
  constexpr double kYearOneTo1970 = 62'135'596'800;
  const auto now = wallClock();
  const std::time_t wholeSeconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&wholeSeconds, &local);
  const double since1970 = std::chrono::duration<double>(now.time_since_epoch()).count();
  // tm_gmtoff counts seconds east of UTC, daylight saving included, so at UTC+2 this adds 7200.
  return kYearOneTo1970 + since1970 + static_cast<double>(local.tm_gmtoff);
}

Random& dice() {
  static Static<Random> random;
  return *random;
}

}  // namespace kelvard
