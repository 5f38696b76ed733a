/*
 * Holds the experience balance in the preferences, with `add` and `spend` both changing it through
 * `setCash`, which also updates the account record when there is one.
 */
#include "vehicles/racing/wallet.h"

#include "core/account/authentication.h"
#include "platform/storage/preference_store.h"
#include "vehicles/racing/racing_keys.h"

namespace kelvard::wallet {

int cash() { return preferences().getInt(racing_keys::Experience); }

bool exists() { return preferences().hasKey(racing_keys::Experience); }

void setCash(int amount) {
  preferences().setInt(racing_keys::Experience, amount);
  if (Authentication::instance) Authentication::instance->MyAccount.experience = static_cast<float>(amount);
}

void add(int amount) { setCash(cash() + amount); }

bool spend(int price) {
  const int held = cash();
  // Holding exactly the price is enough: 300 held against 300 leaves 0.
  if (held < price) return false;
  setCash(held - price);
  return true;
}

}  // namespace kelvard::wallet
