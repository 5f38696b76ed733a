#pragma once

#include <functional>
#include <string_view>

namespace kelvard {

/// Takes the lines that an operator wants to see. Text from a client is quoted and escaped; secrets never get here.
using OperatorLog = std::function<void(std::string_view line)>;

}  // namespace kelvard
