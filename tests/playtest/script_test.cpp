/*
 * Runs play scripts from end to end. play() writes a scene, its settings and the script into a
 * temporary folder, adds that folder to the shipped content and returns the player's report.
 * Tally, registered for these tests, gives the scripts fields, log lines and a connection to
 * check, worked by the scene's buttons. One test expects a long script to leave the report empty;
 * the other plays single failing lines and looks for the cause in the report.
 */
#include <gmock/gmock.h>

#include <sstream>

#include "app/component_types.h"
#include "platform/net/network_component.h"
#include "playtest/script_player.h"

namespace kelvard {
namespace {

using testing::HasSubstr;

class Tally final : public NetworkComponent {
 public:
  enum class Link { Offline, Online };

  int taps = 0;
  Link link = Link::Offline;
  Ref<SceneObject> partner;

  // Scripts and scenes reach members by the names given here, as in "field Tally.taps" or "call:
  // Tally.Count". A name that is not described is reported as an error, which the Tally.tops line
  // below relies on.
  static void describe(Type<Tally>& type) {
    type.state("taps", &Tally::taps).state("link", &Tally::link).field("partner", &Tally::partner);
    type.method("Count", &Tally::Count).method("Break", &Tally::Break).method("Connect", &Tally::Connect);
  }

 private:
  void Count() { logInfo("counted {}", ++taps); }
  // The scene leaves partner unset, so a tap on Break logs an error: one script allows it, another
  // expects it to be reported.
  void Break() { partner->setActive(false); }
  void Connect() { network().connect("eu", "1.0"); }
  void onConnected() override { link = Link::Online; }
  void onDisconnected(DisconnectCause) override { link = Link::Offline; }
};

// Covered and Count have the same anchor and size, and Count comes later, so it lies on top and
// Covered cannot be tapped.
constexpr const char* kScene = R"(
objects:
  Menu:
    use: ui/Screen
    components: {Tally: }
    children:
      Covered: {use: ui/Button, with: {text: Covered}, components: {Rectangle: {anchor: Center, width: 200, height: 80}}}
      Count:
        use: ui/Button
        with: {text: Count up}
        components: {Rectangle: {anchor: Center, width: 200, height: 80}, Button: {onClick: {call: Tally.Count}}}
      Break:
        use: ui/Button
        components: {Rectangle: {anchor: Top, width: 200, height: 80}, Button: {onClick: {call: Tally.Break}}}
      Connect:
        use: ui/Button
        components: {Rectangle: {anchor: Bottom, width: 200, height: 80}, Button: {onClick: {call: Tally.Connect}}}
      Hidden: {use: ui/Button, with: {text: Hidden}, active: false})";

/// The report, which is empty if every line held.
std::string play(const std::string& lines) {
  // Declared first so that it is destroyed last, after the playthrough that uses its content.
  const TemporaryFolder folder;
  folder.write("settings.yaml", "scenes: [Buttons]");
  folder.write("scenes/Buttons.yaml", kScene);
  folder.write("scripts/start.play", "client ann  # and a comment");
  ContentFolders folders = ContentFolders::shipped();
  folders.content.push_back(folder.path());
  Registry registry = gameRegistry();
  registry.add<Tally>();

  Playthrough playthrough(std::make_shared<Content>(registry, folders), {});
  std::ostringstream report;
  const bool held = playScript(folder.write("scripts/test.play", "include start.play\n" + lines), playthrough, report);
  EXPECT_EQ(held, report.str().empty());
  return report.str();
}

TEST(Scripts, PlaySeveralClientsAgainstTheServices) {
  // Each client has its own state: bob starts at 0 taps while ann keeps 2, and his preferences do
  // not reach her. Kept survives the crash because a relaunch followed it; Lost was set after that
  // relaunch and is gone.
  EXPECT_EQ(play(R"(
    tap "Count up"
    tap name=Count
    expect field Tally.taps == 2
    expect log "counted 2"
    expect field Tally.partner == none
    expect count Button >= 4
    expect not text Hidden
    allow "missing or destroyed SceneObject"
    tap name=Break

    client bob
    expect count Tally.taps=0 == 1
    set field Tally.taps 7
    expect field Tally.taps > 6
    network 100 30 10
    tap name=Connect
    until 5 field Tally.link == Online
    server down
    until 20 field Tally.link == Offline

    set pref Kept 1
    relaunch
    set pref Lost 1
    crash
    relaunch
    expect pref Kept == 1
    expect pref Lost == none

    client ann
    expect pref Kept == none
    expect field Tally.taps == 2)"),
            "");
}

TEST(Scripts, ALineThatDoesNotHoldIsReportedWithWhatWasFound) {
  const std::pair<std::string, std::string> failures[] = {
      {"tap \"Covered\"", "Covered is there, but out of a finger's reach"},
      {"tap \"Hidden\"", "Hidden is not there"},
      {"tap name=Break", "ann logged an error: Tally on Menu"},
      {"until 1 field Tally.taps == 3", "found: 0"},
      {"expect not scene Buttons", "found: scene Buttons"},
      {"expect not field Tally.tops == 1", "Tally describes no field tops"},
      {"wait 1 2", "did not expect 2"}};
  for (const auto& [line, cause] : failures) {
    // Each line plays in a fresh world, so taps starts at 0. Whatever the cause, the report must
    // also show the text of the button that can be seen.
    EXPECT_THAT(play(line),
                testing::AllOf(HasSubstr("test.play:2: " + line), HasSubstr(cause), HasSubstr("\"Count up\"")));
  }
}

}  // namespace
}  // namespace kelvard
