/*
 * Starts a game on the client's lasting folder and keyring, and collects what it logs.
 */
#include "playtest/client.h"

#include "platform/scene/scenes.h"
#include "playtest/script.h"

namespace kelvard {

Application& Client::game() {
  if (!game_) throw PlayFailure(name_ + " is not running");
  return *game_;
}

void Client::launch(std::shared_ptr<Content> content, Devices devices) {
  // Only the log starts afresh; errors from earlier runs stay until `takeErrors` empties them.
  log_.clear();
  devices.dataFolder = folder_.path();
  devices.keyring = keyring_;
  devices.log = [this](Severity severity, std::string_view line) {
    log_.emplace_back(line);
    if (severity == Severity::Error) errors_.emplace_back(line);
  };
  const Application::Scope scope(game_.emplace(std::move(content), std::move(devices)));
  scenes().load(0);
}

}  // namespace kelvard
