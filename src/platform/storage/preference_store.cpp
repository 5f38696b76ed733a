/*
 * Keeps small named values in memory and mirrors them in a JSON file in the application's data
 * folder. The constructor loads the file; reads go through find, and changes through set or the
 * delete methods lead to noteChange, which starts a countdown. Once that has run out saveIfDue
 * writes the file, while save does so at once. Without a data folder the values live in memory
 * alone.
 */
#include "platform/storage/preference_store.h"

#include <nlohmann/json.hpp>

#include "platform/math/scalar.h"
#include "platform/scene/application.h"
#include "platform/scene/clock.h"
#include "platform/storage/files.h"

namespace kelvard {
namespace {

using Entries = std::map<std::string, PreferenceStore::Entry, std::less<>>;

constexpr double kSaveDelay = 2;  // seconds

/// Empty for an application that stores nothing.
std::filesystem::path preferenceFile() {
  const std::filesystem::path& folder = application().devices().dataFolder;
  return folder.empty() ? folder : folder / "preferences.json";
}

// One value of a kind the store cannot hold, such as a bool or a nested object, fails the whole
// text. Skipping it instead would lose it at the next save.
std::optional<Entries> parseEntries(const std::string& text) {
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return {};
  Entries entries;
  for (const auto& [key, value] : json.items()) {
    if (value.is_number_integer()) {
      entries[key] = toInt(value.get<double>());
    } else if (value.is_number_float()) {
      entries[key] = value.get<float>();
    } else if (value.is_string()) {
      entries[key] = value.get<std::string>();
    } else {
      return {};
    }
  }
  return entries;
}

template <class T>
T valueOr(const PreferenceStore::Entry* entry, T fallback) {
  const T* value = std::get_if<T>(entry);
  return value ? *value : fallback;
}

}  // namespace

PreferenceStore& preferences() {
  static Static<PreferenceStore> service;
  return *service;
}

PreferenceStore::PreferenceStore() {
  const std::filesystem::path file = preferenceFile();
  std::error_code error;
  if (file.empty() || !std::filesystem::exists(file, error)) return;
  // An unreadable file becomes an empty text, which does not parse, and so is treated like a
  // damaged one.
  if (auto entries = parseEntries(readFile(file).value_or(""))) {
    entries_ = std::move(*entries);
  } else {
    mayWrite_ = setAside(file);
  }
}

int PreferenceStore::getInt(std::string_view key, int fallback) const { return valueOr(find(key), fallback); }

float PreferenceStore::getFloat(std::string_view key, float fallback) const { return valueOr(find(key), fallback); }

std::string PreferenceStore::getString(std::string_view key, std::string_view fallback) const {
  return valueOr(find(key), std::string(fallback));
}

const PreferenceStore::Entry* PreferenceStore::find(std::string_view key) const {
  const auto found = entries_.find(key);
  return found == entries_.end() ? nullptr : &found->second;
}

void PreferenceStore::set(std::string_view key, Entry value) {
  const float* real = std::get_if<float>(&value);
  if (real && !std::isfinite(*real)) return;  // The file has no way to say it, and would be damaged.
  if (const Entry* old = find(key); old && *old == value) return;
  entries_.insert_or_assign(std::string(key), std::move(value));
  noteChange();
}

void PreferenceStore::deleteKey(std::string_view key) {
  if (entries_.erase(std::string(key)) > 0) noteChange();
}

void PreferenceStore::deleteAll() {
  entries_.clear();
  noteChange();
}

void PreferenceStore::noteChange() {
  // Only the first change since the last save sets the deadline, so a value that changes in every
  // frame cannot put the write off for ever.
  if (!std::exchange(changed_, true)) saveAt_ = realTime() + kSaveDelay;
}

void PreferenceStore::save() {
  if (!changed_ || !mayWrite_ || preferenceFile().empty()) return;
  auto json = nlohmann::json::object();
  for (const auto& entry : entries_) std::visit([&](const auto& value) { json[entry.first] = value; }, entry.second);
  // Cleared before the write, so that noteChange sets a fresh deadline if the write fails and
  // saveIfDue tries again after kSaveDelay.
  changed_ = false;
  // With the default error handler, a string that is not valid UTF-8 would make dump throw.
  const std::string text = json.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!replaceFile(preferenceFile(), text)) noteChange();
}

void PreferenceStore::saveIfDue() {
  if (changed_ && realTime() >= saveAt_) save();
}

}  // namespace kelvard
