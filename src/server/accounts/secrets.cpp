/*
 * Turns passwords into stored Argon2id strings and checks them, and makes the random tokens whose
 * digests are kept in their place. Hashing and checking share the semaphore `turns_`, so further
 * calls wait while two are running. Tokens and digests are both 32 bytes, written as 64
 * hexadecimal digits.
 */
#include "server/accounts/secrets.h"

#include <sodium.h>

#include <array>
#include <stdexcept>

namespace kelvard {
namespace {

using Block = std::array<unsigned char, 32>;

std::string inHex(const Block& block) {
  // Two digits for each byte and a closing zero: 2 * 32 + 1 = 65.
  std::array<char, 2 * sizeof(Block) + 1> text;
  return sodium_bin2hex(text.data(), text.size(), block.data(), block.size());
}

}  // namespace

PasswordHasher::PasswordHasher(Effort effort) : effort_(effort) {
  // A repeated call returns 1, not an error, so several hashers can exist in one process.
  if (sodium_init() < 0) throw std::runtime_error("the cryptography library cannot start");
}

std::string PasswordHasher::hash(std::string_view password) {
  const bool full = effort_ == Effort::Full;
  std::array<char, crypto_pwhash_STRBYTES> text;
  turns_.acquire();
  const int result = crypto_pwhash_str_alg(text.data(), password.data(), password.size(),
                                           full ? crypto_pwhash_OPSLIMIT_INTERACTIVE : crypto_pwhash_OPSLIMIT_MIN,
                                           full ? crypto_pwhash_MEMLIMIT_INTERACTIVE : crypto_pwhash_MEMLIMIT_MIN,
                                           crypto_pwhash_ALG_ARGON2ID13);
  // The turn is given back before the result is looked at, so a failed hash does not keep it.
  turns_.release();
  if (result != 0) throw std::runtime_error("there is no memory to hash a password");
  // The text carries its algorithm, limits and salt, which is why `matches` needs no effort
  // setting.
  return text.data();
}

bool PasswordHasher::matches(const std::string& hash, std::string_view password) {
  turns_.acquire();
  const int result = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size());
  turns_.release();
  return result == 0;
}

std::string newToken() {
  Block token;
  randombytes_buf(token.data(), token.size());
  return inHex(token);
}

std::string digestOf(std::string_view token) {
  Block digest;
  // Without a key or salt, equal tokens give equal digests, so a row can be found by its digest.
  crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                     nullptr, 0);
  return inHex(digest);
}

}  // namespace kelvard
