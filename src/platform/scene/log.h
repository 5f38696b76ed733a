#pragma once

#include <fmt/core.h>

#include <string_view>

namespace kelvard {

/// An `Error` is a fault of the game: tests and playthroughs fail on one that they do not expect.
enum class Severity { Info, Warning, Error };

/// Goes to the current application's log device, or to the console.
void writeLog(Severity severity, std::string_view line);

template <class... Args>
void logInfo(fmt::format_string<Args...> format, Args&&... args) {
  writeLog(Severity::Info, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void logWarning(fmt::format_string<Args...> format, Args&&... args) {
  writeLog(Severity::Warning, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void logError(fmt::format_string<Args...> format, Args&&... args) {
  writeLog(Severity::Error, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace kelvard
