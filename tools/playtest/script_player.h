#pragma once

#include <filesystem>
#include <iosfwd>

#include "playtest/playthrough.h"

namespace kelvard {

/// Plays a script; docs/playtest.md has the language. Says whether every line held. If one did not, the report names
/// it, says what was found and what each client shows. A test that goes on measuring afterwards leaves the clients
/// running.
bool playScript(const std::filesystem::path& script, Playthrough& play, std::ostream& report, bool closeClients = true);

}  // namespace kelvard
