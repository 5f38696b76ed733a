/*
 * Gives each line to one receiver: the application's device if set, else spdlog's default logger.
 */
#include "platform/scene/log.h"

#include <spdlog/spdlog.h>

#include "platform/scene/application.h"

namespace kelvard {

void writeLog(Severity severity, std::string_view line) {
  const Application* current = Application::current();
  if (current && current->devices().log) return current->devices().log(severity, line);

  // Indexed by Severity, so the order must match that enum.
  constexpr spdlog::level::level_enum kLevels[] = {spdlog::level::info, spdlog::level::warn, spdlog::level::err};
  spdlog::default_logger_raw()->log(kLevels[static_cast<int>(severity)], spdlog::string_view_t(line));
}

}  // namespace kelvard
