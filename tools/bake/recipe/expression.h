#pragma once

#include <string_view>

namespace kelvard::baking {

class Value;

/// Works out arithmetic such as `width/2 - sin(t*360)`, with the variables of `source`, which also takes the blame.
double evaluate(std::string_view text, const Value& source);

}  // namespace kelvard::baking
