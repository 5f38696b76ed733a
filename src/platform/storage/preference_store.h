#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace kelvard {

/// Small values that outlive the run. Reading a missing key, or one of another type, gives the fallback.
class PreferenceStore {
 public:
  using Entry = std::variant<int, float, std::string>;

  /// Reads the current application's file; one that cannot be read is set aside.
  PreferenceStore();

  int getInt(std::string_view key, int fallback = 0) const;
  float getFloat(std::string_view key, float fallback = 0) const;
  std::string getString(std::string_view key, std::string_view fallback = {}) const;
  void setInt(std::string_view key, int value) { set(key, value); }
  void setFloat(std::string_view key, float value) { set(key, value); }
  void setString(std::string_view key, std::string_view value) { set(key, std::string(value)); }

  const Entry* find(std::string_view key) const;
  bool hasKey(std::string_view key) const { return find(key) != nullptr; }
  void deleteKey(std::string_view key);
  void deleteAll();

  /// Writes any changes now. Scene loads, quitting and suspending do so too.
  void save();
  /// For the frame loop: writes a change within a few seconds.
  void saveIfDue();

 private:
  void set(std::string_view key, Entry value);
  void noteChange();

  std::map<std::string, Entry, std::less<>> entries_;
  bool changed_ = false;
  bool mayWrite_ = true;  // not over a damaged file that could not be set aside
  double saveAt_ = 0;
};

PreferenceStore& preferences();

}  // namespace kelvard
