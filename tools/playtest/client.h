#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/application.h"
#include "platform/storage/keyring.h"
#include "platform/storage/temporary_folder.h"

namespace kelvard {

/// One player's machine: a data folder and a keyring that last, and the game while it runs.
class Client {
 public:
  explicit Client(std::string name) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  bool isRunning() const { return game_.has_value(); }
  /// A `PlayFailure` if it is not running.
  Application& game();
  const std::filesystem::path& dataFolder() const { return folder_.path(); }

  /// Adds its own storage and log to the devices, and asks for the first scene.
  void launch(std::shared_ptr<Content> content, Devices devices);
  void close() { game_.reset(); }

  /// Since the last launch.
  const std::vector<std::string>& log() const { return log_; }
  std::vector<std::string> takeErrors() { return std::exchange(errors_, {}); }

 private:
  std::string name_;
  TemporaryFolder folder_;
  std::shared_ptr<Keyring> keyring_ = std::make_shared<MemoryKeyring>();
  std::vector<std::string> log_;
  std::vector<std::string> errors_;
  std::optional<Application> game_;
};

}  // namespace kelvard
