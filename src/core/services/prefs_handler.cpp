/*
 * Reads and writes preferences in the platform's store, with one prefix put before each name. A
 * getter with a default writes it first when the key is missing and then reads the store, so a
 * read can change what is stored. Booleans travel as the integers 1 and 0.
 */
#include "core/services/prefs_handler.h"

#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

// The name "Coins" becomes "KELVARD v2Coins", so a changed prefix leaves the values stored under
// the old one out of reach.
std::string keyOf(std::string_view name) { return std::string(m_PrefsHandler::UniqueGameID).append(name); }

}  // namespace

void m_PrefsHandler::SetInt(std::string_view name, int value) { preferences().setInt(keyOf(name), value); }
void m_PrefsHandler::SetFloat(std::string_view name, float value) { preferences().setFloat(keyOf(name), value); }
void m_PrefsHandler::SetBool(std::string_view name, bool value) { SetInt(name, value ? 1 : 0); }

void m_PrefsHandler::SetString(std::string_view name, std::string_view value) {
  preferences().setString(keyOf(name), value);
}

bool m_PrefsHandler::HasKey(std::string_view name) { return preferences().hasKey(keyOf(name)); }

int m_PrefsHandler::GetInt(std::string_view name, int defaultValue) {
  if (defaultValue != kNoDefault && !HasKey(name)) SetInt(name, defaultValue);
  return preferences().getInt(keyOf(name));
}

float m_PrefsHandler::GetFloat(std::string_view name, float defaultValue) {
  if (defaultValue != kNoDefault && !HasKey(name)) SetFloat(name, defaultValue);
  return preferences().getFloat(keyOf(name));
}

// A default of `true` converts to 1, so a missing key is stored as 1 and reads as true.
bool m_PrefsHandler::GetBool(std::string_view name, int defaultValue) { return GetInt(name, defaultValue) == 1; }

std::string m_PrefsHandler::GetString(std::string_view name, std::string_view defaultValue) {
  if (!defaultValue.empty() && !HasKey(name)) SetString(name, defaultValue);
  return preferences().getString(keyOf(name));
}

void m_PrefsHandler::RemoveKey(std::string_view name) { preferences().deleteKey(keyOf(name)); }
void m_PrefsHandler::DeleteAll() { preferences().deleteAll(); }

}  // namespace kelvard
