/*
 * Keeps secrets by name, either through libsecret or in memory. `keyring()` asks the current
 * application for its device on each call and falls back to a keyring that refuses everything, so
 * callers get a usable object and learn from `store` or an empty `read` that nothing is kept.
 */
#include "platform/storage/keyring.h"

#include <libsecret/secret.h>

#include "platform/scene/application.h"

namespace kelvard {
namespace {

// Lookups match the schema's name as well as the attribute, so changing either loses sight of
// secrets already stored.
const SecretSchema kSchema{"org.kelvard.Game", SECRET_SCHEMA_NONE, {{"name", SECRET_SCHEMA_ATTRIBUTE_STRING}}};

/// Every failure, such as no service on the bus, means the same here: nothing is remembered.
class SystemKeyring final : public Keyring {
 public:
  std::optional<std::string> read(const std::string& name) override {
    // Blocks until the service answers. A missing secret and an error both come back as null; the
    // last `nullptr` ends the attribute list.
    const std::unique_ptr<gchar, void (*)(gchar*)> secret(
        secret_password_lookup_sync(&kSchema, nullptr, nullptr, "name", name.c_str(), nullptr), secret_password_free);
    return secret ? std::optional<std::string>(secret.get()) : std::nullopt;
  }

  bool store(const std::string& name, const std::string& secret) override {
    // A secret already stored under the same name is replaced.
    return secret_password_store_sync(&kSchema, SECRET_COLLECTION_DEFAULT, "Kelvard", secret.c_str(), nullptr, nullptr,
                                      "name", name.c_str(), nullptr);
  }

  void erase(const std::string& name) override {
    secret_password_clear_sync(&kSchema, nullptr, nullptr, "name", name.c_str(), nullptr);
  }
};

class ForgetfulKeyring final : public Keyring {
 public:
  std::optional<std::string> read(const std::string&) override { return {}; }
  // False tells the caller that the secret was not kept.
  bool store(const std::string&, const std::string&) override { return false; }
  void erase(const std::string&) override {}
};

}  // namespace

std::shared_ptr<Keyring> systemKeyring() { return std::make_shared<SystemKeyring>(); }

std::optional<std::string> MemoryKeyring::read(const std::string& name) {
  const auto found = secrets_.find(name);
  return found == secrets_.end() ? std::nullopt : std::optional(found->second);
}

bool MemoryKeyring::store(const std::string& name, const std::string& secret) {
  secrets_[name] = secret;
  return true;
}

Keyring& keyring() {
  static Static<ForgetfulKeyring> none;
  const auto& device = application().devices().keyring;
  return device ? *device : *none;
}

}  // namespace kelvard
