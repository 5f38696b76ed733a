/*
 * Exercises web requests against a real server process over HTTP and TLS, and against simulated
 * services inside a coroutine. Requests make progress as the world runs its frames, so the tests
 * keep running frames until a reply or an error is there.
 */
#include "platform/web/web_request.h"

#include <gmock/gmock.h>

#include <thread>

#include "fixtures/test_world.h"
#include "local_services/server_process.h"
#include "local_services/simulated_services.h"

namespace kelvard {
namespace {

using testing::HasSubstr;

WebForm credentials() {
  // The values hold +, &, =, %, a space and é, which a form has to encode; a bare & would split
  // the password into two fields.
  return WebForm().add("email", "a+b@example.org").add("username", "a+b@example.org").add("password", "a&b=c %é");
}

WebRequest completed(TestWorld& world, WebRequest request) {
  // The server is a separate process and needs real time, so the loop sleeps between frames. It
  // ends only when the request succeeds or fails.
  while (!request.isDone()) {
    world.runFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return request;
}

TEST(WebRequest, PostsFormsAndKeepsTheSessionCookie) {
  const TemporaryFolder folder;
  const ServerProcess server(folder.path());
  TestWorld world({.devices = {.web = makeHttpDevice()}});
  const auto post = [&](const std::string& script) {
    return completed(world, WebRequest::post(server.webUrl() + "/database/allgames/" + script, credentials()));
  };
  EXPECT_EQ(post("Register.php").text(), "Success");
  EXPECT_EQ(post("GetExp.php").error(), "Please log in first.");
  post("Login.php");
  EXPECT_EQ(post("GetExp.php").text(), "Success;0;");
  EXPECT_EQ(completed(world, WebRequest::get(server.webUrl() + "/ranking/getbest.php")).text(), "1;1;a+b;0;0|");
  EXPECT_TRUE(completed(world, WebRequest::get("file:///etc/hostname")).failed());
}

TEST(WebRequest, AcceptsOnlyATrustedCertificate) {
  const TemporaryFolder folder;
  const std::string certificate = folder.path() / "certificate.pem", key = folder.path() / "key.pem";
  // The certificate is self-signed and thus its own authority: handing its path to the device is
  // what makes the server trusted.
  ASSERT_EQ(0, std::system(fmt::format("openssl req -x509 -newkey ed25519 -nodes -subj /CN=test -out {} -keyout {} "
                                       "-addext subjectAltName=IP:127.0.0.1 2>/dev/null",
                                       certificate, key)
                               .c_str()));
  const ServerProcess server(folder.path(), {"--tls-certificate", certificate, "--tls-key", key});
  const auto errorTrusting = [&](const std::string& authorities) {
    TestWorld world({.devices = {.web = makeHttpDevice(authorities)}});
    return completed(world, WebRequest::get(server.webUrl() + "/status")).error();
  };
  EXPECT_THAT(errorTrusting(""), HasSubstr("certificate"));
  EXPECT_EQ(errorTrusting(certificate), "");
}

struct Registrar final : Component {
  TimedSequence signUp() {
    // The request is a local of the coroutine, so it outlives the wait and can be read afterwards.
    const WebRequest request = WebRequest::post("http://any/database/allgames/Register.php", credentials());
    co_await request;
    outcomes.push_back(request.failed() ? request.error() : request.text());
  }
  std::vector<std::string> outcomes;
};

TEST(WebRequest, ASequenceWaitsForTheReplyOrTheFailure) {
  SimulatedServices services;
  TestWorldOptions options{.registry = registryOf<Registrar>()};
  services.equip(options.devices);
  TestWorld world(std::move(options));
  const Ref<Registrar> registrar = createObject("Registrar")->add<Registrar>();
  const auto tryOnce = [&] {
    registrar->start(registrar->signUp());
    services.advance(kWebTimeLimit + 1);
    world.runFrames(2);
  };
  tryOnce();
  services.stop();
  tryOnce();
  // The services are still stopped, but with every packet lost not even the refusal arrives, so
  // the outcome changes from a failed connection to a timeout.
  services.setConditions({.loss = 1});
  tryOnce();
  EXPECT_THAT(registrar->outcomes, testing::ElementsAre("Success", HasSubstr("connect"), HasSubstr("Timeout")));
}

}  // namespace
}  // namespace kelvard
