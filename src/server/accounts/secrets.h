#pragma once

#include <semaphore>
#include <string>
#include <string_view>

namespace kelvard {

/// Argon2id, with a salt of its own in every hash. Any thread may use it.
class PasswordHasher {
 public:
  enum class Effort {
    Full,
    Token,  // for simulations, which guard nothing and must be quick
  };

  explicit PasswordHasher(Effort effort);

  std::string hash(std::string_view password);
  bool matches(const std::string& hash, std::string_view password);

 private:
  Effort effort_;
  /// Each hash takes 64 MiB while it runs.
  std::counting_semaphore<2> turns_{2};
};

/// 256 random bits, in hexadecimal.
std::string newToken();
/// What is stored in a token's place.
std::string digestOf(std::string_view token);

}  // namespace kelvard
