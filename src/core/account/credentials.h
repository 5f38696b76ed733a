#pragma once

#include <string>
#include <string_view>

namespace kelvard {

/// Passwords live only in the keyring. Where there is none they are not remembered.
namespace credentials {

inline constexpr std::string_view Password = "password";
inline constexpr std::string_view RememberedPassword = "RememberedPassword";

/// From the keyring. A password that an older version left in the preferences moves to the keyring, and leaves them.
std::string read(std::string_view name);
void store(std::string_view name, std::string_view secret);
void erase(std::string_view name);

}  // namespace credentials
}  // namespace kelvard
