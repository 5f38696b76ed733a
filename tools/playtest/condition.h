#pragma once

#include <functional>
#include <string>

#include "playtest/script.h"

namespace kelvard {

class Client;

struct Verdict {
  bool holds = false;
  std::string found;  // what is there, for the report
};

/// Judged while the client's application is current.
using Condition = std::function<Verdict(const Client&)>;

/// Takes the rest of the line.
Condition readCondition(Words& words);

}  // namespace kelvard
