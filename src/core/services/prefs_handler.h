#pragma once

#include <string>
#include <string_view>

namespace kelvard {

/// The preferences that are stored under the game's own prefix. A getter that is given a default stores it when the
/// key is missing.
class m_PrefsHandler {
 public:
  static constexpr std::string_view UniqueGameID = "KELVARD v2";
  /// As a default: there is none, so a missing key reads as zero and stays missing. For a text that is "".
  static constexpr int kNoDefault = -1000;

  static void SetInt(std::string_view name, int value);
  static void SetFloat(std::string_view name, float value);
  static void SetString(std::string_view name, std::string_view value);
  static void SetBool(std::string_view name, bool value);

  static bool HasKey(std::string_view name);
  static int GetInt(std::string_view name, int defaultValue = kNoDefault);
  static float GetFloat(std::string_view name, float defaultValue = kNoDefault);
  /// Only exactly 1 is true.
  static bool GetBool(std::string_view name, int defaultValue = kNoDefault);
  static std::string GetString(std::string_view name, std::string_view defaultValue = {});

  static void RemoveKey(std::string_view name);
  /// Every preference, with or without the prefix.
  static void DeleteAll();
};

}  // namespace kelvard
