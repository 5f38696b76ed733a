#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelvard {

/// The real `kelvard-server` of this build, as a child process on loopback. It never outlives its parent.
class ServerProcess {
 public:
  /// Keeps database and log in `folder`, and takes free ports unless the arguments name some. Returns once the server
  /// serves or has ended.
  explicit ServerProcess(const std::filesystem::path& folder, std::vector<std::string> arguments = {});
  ServerProcess(const ServerProcess&) = delete;
  ~ServerProcess();

  pid_t id() const { return id_; }
  /// Empty if it did not start.
  const std::string& roomAddress() const { return roomAddress_; }
  const std::string& webUrl() const { return webUrl_; }
  std::string log() const;

  /// Sends the signal unless it has ended already, waits, and gives the exit code; 128 and the signal if that killed
  /// it.
  int stop(int signal);

 private:
  bool readAddresses();
  void reap(int options);

  std::filesystem::path logFile_;
  pid_t id_ = 0;
  std::optional<int> exitCode_;
  std::string roomAddress_;
  std::string webUrl_;
};

}  // namespace kelvard
