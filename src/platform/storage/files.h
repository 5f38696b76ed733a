#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kelvard {

/// Where this user's preferences and saved games live.
std::filesystem::path userDataFolder();

/// Nothing if the file is missing or cannot be read.
std::optional<std::string> readFile(const std::filesystem::path& file);
/// Whatever happens meanwhile, the file holds the old bytes or the new ones. Logs a warning when it fails.
[[nodiscard]] bool replaceFile(const std::filesystem::path& file, std::string_view bytes);
/// Renames a damaged file to an unused name beside it, so that it is never overwritten.
bool setAside(const std::filesystem::path& file);

}  // namespace kelvard
