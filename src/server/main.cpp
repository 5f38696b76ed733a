/*
 * Starts the server and runs it until SIGTERM or SIGINT. `serve` opens the room socket, the
 * database, the optional mailer and the web server, then runs the rooms on the main thread while
 * the web and mail work on their own. A signal sets `stopRequested`, which ends the room loop, and
 * the parts are then destroyed in reverse order. A failure on the way is logged and gives exit
 * code 1.
 */
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <atomic>
#include <csignal>
#include <optional>

#include "server/host/room_host.h"
#include "server/host/server_options.h"

namespace kelvard {
namespace {

std::atomic<bool> stopRequested = false;

void stopOnSignals() {
  // The handler does no more than set an atomic flag, since little else is allowed inside a signal
  // handler.
  for (const int number : {SIGTERM, SIGINT}) std::signal(number, [](int) { stopRequested = true; });
  // Writing to a connection that the other end has closed would otherwise kill the process; now
  // the write returns an error.
  std::signal(SIGPIPE, SIG_IGN);
}

Database openDatabase(const std::filesystem::path& file) {
  try {
    // Has to precede the creation of folders and files: a mode of 0666 becomes 0600, and 0777
    // becomes 0700. It holds for the whole process from here on, but does not change files that
    // exist.
    umask(S_IRWXG | S_IRWXO);
    // A bare file name has no parent, and an empty path cannot be created.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    return Database(file);
  } catch (const std::exception& failure) {
    throw std::runtime_error(fmt::format("Cannot write the database {}: {}", file.string(), failure.what()));
  }
}

RoomHost openRooms(const std::string& address, uint16_t port) {
  const std::optional<Endpoint> endpoint = Endpoint::resolve(address, port);
  if (!endpoint) throw std::runtime_error(fmt::format("Cannot find the address {}", address));
  try {
    // Built directly in the caller's variable, without a move. `RoomHost` hands `*this` to its
    // service, so its address must not change.
    return RoomHost(*endpoint);
  } catch (const std::system_error& failure) {
    throw std::runtime_error(fmt::format("Cannot listen on {}:{} (UDP): {}", address, port, failure.what()));
  }
}

void serve(const ServerOptions& options) {
  RoomHost rooms = openRooms(options.web.address, options.roomPort);
  Database database = openDatabase(options.database);
  // Declared before `web`, and so destroyed after it: requests that are finishing may still post
  // mails or use the database.
  std::optional<Mailer> mailer;
  WebHost web(options.web);

  // Asks `web` for the port, since the option may be 0 while the link needs the real one.
  const std::string url = fmt::format("{}://{}:{}", web.isSecure() ? "https" : "http", options.web.address, web.port());
  AccountService::Options accounts{.publicUrl = options.publicUrl.empty() ? url : options.publicUrl,
                                   .log = [](std::string_view line) { spdlog::info(line); }};
  if (!options.mail.server.empty()) {
    mailer.emplace(options.mail);
    // If this stays unset, `recover` refuses with 503.
    accounts.sendMail = [&](Mail mail) { mailer->post(std::move(mail)); };
  }
  web.serve(std::make_unique<AccountService>(database, std::move(accounts)));

  spdlog::info("Accounts are kept in {}", options.database.string());
  if (!mailer) spdlog::info("No mail server is set, so passwords cannot be recovered");
  if (!web.isSecure() && !options.web.address.starts_with("127.")) {
    spdlog::warn("No TLS certificate is set, so passwords travel unencrypted");
  }
  spdlog::info("Serving rooms on {}:{} and the web on {}", options.web.address, rooms.port(), url);
  // The flag is looked at once a round, after its three polls and the flushes, so stopping waits
  // for the round to end.
  rooms.runUntil([] { return stopRequested.load(); });
}

}  // namespace
}  // namespace kelvard

int main(int argc, char** argv) {
  const auto options = kelvard::ServerOptions::parse(argc, argv);
  // Set before anything is opened, so that a signal during the start is remembered and the room
  // loop ends before its first round.
  kelvard::stopOnSignals();
  try {
    kelvard::serve(options);
  } catch (const std::exception& failure) {
    spdlog::critical(failure.what());
    return 1;
  }
  spdlog::info("Stopped");
}
