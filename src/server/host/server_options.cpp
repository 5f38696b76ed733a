/*
 * Builds the server's settings from defaults, the environment and the command line. The defaults
 * are filled in first, each option is bound to its field, and parsing then overwrites the fields
 * whose options were given.
 */
#include "server/host/server_options.h"

#include <CLI/CLI.hpp>
#include <cstdlib>

namespace kelvard {
namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable gives a null pointer, from which a string must not be built.
  return value ? value : "";
}

std::filesystem::path userDataFolder() {
  const std::filesystem::path chosen = environment("XDG_DATA_HOME");
  // An unset or relative XDG_DATA_HOME is passed over. With HOME=/home/kelvard, the database then
  // defaults to /home/kelvard/.local/share/kelvard-server/accounts.db.
  return chosen.is_absolute() ? chosen : std::filesystem::path(environment("HOME")) / ".local/share";
}

}  // namespace

ServerOptions ServerOptions::parse(int argc, char** argv) {
  ServerOptions options{.database = userDataFolder() / "kelvard-server/accounts.db"};
  // Not an option, since a process's arguments can show up in process listings.
  options.mail.password = environment("KELVARD_MAIL_PASSWORD");

  CLI::App line("One region of Kelvard: rooms, accounts, rankings and high scores. See docs/hosting.md.");
  // Must precede the options, which take over these settings when they are added. The help then
  // shows each field's present value as its default.
  line.option_defaults()->always_capture_default();
  line.add_option("--address", options.web.address, "IPv4 address to listen on; 0.0.0.0 lets other machines in");
  line.add_option("--room-port", options.roomPort, "UDP port of the rooms; 0 takes any free one");
  line.add_option("--web-port", options.web.port, "TCP port of the web services; 0 takes any free one");
  line.add_option("--database", options.database, "SQLite file of the accounts; created if it is missing");
  auto* certificate = line.add_option("--tls-certificate", options.web.certificate, "PEM chain; turns HTTPS on");
  auto* key = line.add_option("--tls-key", options.web.privateKey, "PEM private key of that certificate");
  auto* mail = line.add_option("--mail-server", options.mail.server, "smtp://host:port or smtps://..., for recovery");
  auto* from = line.add_option("--mail-from", options.mail.from, "Sender's address of those mails");
  line.add_option("--mail-user", options.mail.user, "Login there; its password is read from KELVARD_MAIL_PASSWORD");
  line.add_option("--public-url", options.publicUrl, "Scheme and host of this server, for the links in those mails");
  // Certificate and key must come together. A mail server needs a sender, but a sender alone is
  // accepted.
  certificate->needs(key);
  key->needs(certificate);
  mail->needs(from);
  try {
    line.parse(argc, argv);
  } catch (const CLI::ParseError& outcome) {
    // A request for help arrives here as well. `exit` prints the fitting text and returns the
    // process's exit code.
    std::exit(line.exit(outcome));
  }
  return options;
}

}  // namespace kelvard
