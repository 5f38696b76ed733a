#pragma once

#include <filesystem>
#include <string>

#include "protocol/limits.h"
#include "server/host/mailer.h"
#include "server/host/web_host.h"

namespace kelvard {

struct ServerOptions {
  WebHost::Options web{.address = "127.0.0.1", .port = wire::kDefaultWebPort};  // the rooms use this address too
  uint16_t roomPort = wire::kDefaultRoomPort;
  std::filesystem::path database;
  std::string publicUrl;
  Mailer::Options mail;

  /// Ends the process after printing the help, or what is wrong with the arguments.
  static ServerOptions parse(int argc, char** argv);
};

}  // namespace kelvard
