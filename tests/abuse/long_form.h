#pragma once

#include <cstdlib>

namespace kelvard {

/// KELVARD_ABUSE_ROUNDS asks for the long form of the abuse tests: that many rounds where a test counts rounds, an
/// hour of virtual time where it counts minutes. Every build runs the short form.
inline bool longForm() { return std::getenv("KELVARD_ABUSE_ROUNDS") != nullptr; }

inline int rounds(int usual) { return longForm() ? std::atoi(std::getenv("KELVARD_ABUSE_ROUNDS")) : usual; }

}  // namespace kelvard
