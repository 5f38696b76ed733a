#include "core/account/credentials.h"

#include "platform/storage/keyring.h"
#include "platform/storage/preference_store.h"

namespace kelvard::credentials {
namespace {

/// Moves a plain password out of the preferences: into the keyring where there is one, or nowhere.
void takeFromPreferences(const std::string& name) {
  PreferenceStore& store = preferences();
  if (!store.hasKey(name)) return;
  const std::string plain = store.getString(name);
  store.deleteKey(name);
  if (!plain.empty()) keyring().store(name, plain);
}

}  // namespace

std::string read(std::string_view name) {
  const std::string key(name);
  takeFromPreferences(key);
  return keyring().read(key).value_or("");
}

void store(std::string_view name, std::string_view secret) {
  const std::string key(name);
  takeFromPreferences(key);
  keyring().store(key, std::string(secret));
}

void erase(std::string_view name) {
  const std::string key(name);
  preferences().deleteKey(key);
  keyring().erase(key);
}

}  // namespace kelvard::credentials
