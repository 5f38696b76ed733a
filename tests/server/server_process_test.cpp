/*
 * Runs the real server program as a child process, sends it requests with the curl command and
 * judges it by replies, exit status and log. Each test keeps its data in a temporary folder that
 * outlives the process, so a second server can be started on what the first one left behind.
 */
#include "local_services/server_process.h"

#include <gmock/gmock.h>

#include <csignal>
#include <cstdio>

#include "platform/storage/temporary_folder.h"

namespace kelvard {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

constexpr const char* kForm = "-d email=ann@example.org -d username=ann@example.org -d password=hunter2";

/// The reply's text, a blank and its status.
std::string curl(const ServerProcess& server, const std::string& script, const std::string& options) {
  // The command passes through a shell, so options bring their own quotes. The time limit of 15 s
  // keeps a server that never answers from hanging the test, and proxies set in the environment
  // are bypassed.
  const std::string command = "curl -s --noproxy '*' -m 15 -w ' %{http_code}' " + options + " " + server.webUrl() +
                              "/database/allgames/" + script;
  const std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  // Room for 4096 bytes, cut down to what was read. The status comes last, so a longer reply would
  // lose it.
  std::string output(4096, '\0');
  output.resize(fread(output.data(), 1, output.size(), pipe.get()));
  return output;
}

// Searches from the end, because a web address has a colon after its scheme as well: "host:7001"
// gives "7001".
std::string portOf(const std::string& address) { return address.substr(address.rfind(':') + 1); }

TEST(ServerProgram, AnAcknowledgedRegistrationSurvivesBeingKilled) {
  const TemporaryFolder folder;
  const std::string jar = (folder.path() / "cookies").string();
  {
    ServerProcess server(folder.path());
    ASSERT_EQ(curl(server, "Register.php", kForm), "Success 200");
    // SIGKILL cannot be caught, so the program gets no chance to save on its way out. The account
    // can only survive if it was stored before the reply.
    server.stop(SIGKILL);
  }
  ServerProcess server(folder.path());
  // The brackets make the right-hand side a std::string first; two plain C strings cannot be
  // added. Login writes the cookie to the jar, and GetExp succeeds with it and answers 401 without
  // it, even with the right password.
  EXPECT_EQ(curl(server, "Login.php", kForm + (" -c " + jar)), "Username is valid;Password is valid; 200");
  EXPECT_EQ(curl(server, "GetExp.php", kForm + (" -b " + jar)), "Success;0; 200");
  EXPECT_THAT(curl(server, "GetExp.php", kForm), EndsWith(" 401"));
  EXPECT_THAT(curl(server, "Recover.php", kForm), EndsWith(" 503")) << "there is no mail server";
  EXPECT_EQ(server.stop(SIGTERM), 0);
  EXPECT_THAT(server.log(), testing::Not(HasSubstr("hunter2")));
}

TEST(ServerProgram, RefusesRequestsThatItCannotBound) {
  const TemporaryFolder folder;
  const ServerProcess server(folder.path());
  EXPECT_THAT(curl(server, "Login.php", "-d '%zz&&='"), EndsWith(" 400"));
  EXPECT_THAT(curl(server, "Login.php", "-d email=" + std::string(5000, 'x')), EndsWith(" 413"));
  // A chunked body does not announce its length, and a compressed one announces only its packed
  // size, so neither can be measured against a limit beforehand.
  EXPECT_THAT(curl(server, "Login.php", "-d a=b -H 'Transfer-Encoding: chunked'"), EndsWith(" 411"));
  EXPECT_THAT(curl(server, "Login.php", "-d a=b -H 'Content-Encoding: gzip'"), EndsWith(" 411"));
  std::string withManyHeaders = kForm;
  // Forty headers of 1000 characters exceed 40'000 bytes together. The check accepts whatever
  // answer is not a 200.
  for (int i = 0; i < 40; ++i) withManyHeaders += " -H X:" + std::string(1000, 'x');
  EXPECT_THAT(curl(server, "Login.php", withManyHeaders), testing::Not(EndsWith(" 200")));
  // Nobody has registered in this folder, so 200 does not mean a login: it shows that the same
  // server still reads and answers an ordinary request.
  EXPECT_THAT(curl(server, "Login.php", kForm), EndsWith(" 200"));
}

TEST(ServerProgram, SaysWhyItCannotStart) {
  const TemporaryFolder folder, otherFolder;
  const ServerProcess running(folder.path());
  // Serves three ways: as a folder that it is not, as a database and as a certificate with its
  // key.
  const std::string notADatabase = otherFolder.write("notes.txt", std::string(200, 'x'));
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--room-port", portOf(running.roomAddress())}, "(UDP): Address already in use"},
      {{"--web-port", portOf(running.webUrl())}, "(TCP): Address already in use"},
      {{"--database", notADatabase + "/accounts.db"}, "Cannot write the database"},
      {{"--database", notADatabase}, "Cannot write the database"},
      {{"--tls-certificate", notADatabase, "--tls-key", notADatabase}, "Cannot use the certificate"},
  };
  for (const auto& [arguments, message] : cases) {
    // Runs in the other folder, so the argument under test is all it can clash over. A server told
    // to stop exits with 0, as the first test shows, so 1 means that it gave up by itself.
    ServerProcess failing(otherFolder.path(), arguments);
    EXPECT_EQ(failing.stop(SIGTERM), 1) << message;
    EXPECT_THAT(failing.log(), HasSubstr(message));
  }
}

}  // namespace
}  // namespace kelvard
