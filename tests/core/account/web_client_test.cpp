/*
 * Runs logins, progress pushes and leaderboard requests against a web device that answers from a
 * table, so no network is needed. A request waits in the device until it is polled while the world
 * runs, which is why each test sets its replies, makes the call and then lets time pass before
 * checking. Results are read from the account, the status text, the preferences and an in-memory
 * keyring.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>

#include "app/component_types.h"
#include "core/account/authentication.h"
#include "core/account/credentials.h"
#include "core/menus/leaderboards.h"
#include "core/menus/login_interface.h"
#include "fixtures/test_world.h"
#include "platform/storage/keyring.h"
#include "platform/storage/preference_store.h"
#include "platform/web/web_device.h"

namespace kelvard {
namespace {

/// Answers each script with a set reply, and keeps what was asked.
class ScriptedWeb final : public WebDevice {
 public:
  struct Reply {
    int status = 200;
    std::string text;
  };
  // Keyed by the script's file name. A script without an entry is answered with 404.
  std::map<std::string, Reply> replies;
  // Holds answered requests only, in the order of their answers. Sharing ownership keeps the URL
  // and form readable after the client has finished with them.
  std::vector<std::shared_ptr<WebExchange>> asked;

  // Only queues the request, so the caller sees it unfinished until the next poll, as with a real
  // network.
  void start(std::shared_ptr<WebExchange> exchange) override { pending_.push_back(std::move(exchange)); }
  void poll() override {
    // The queue is emptied before the loop. A request started meanwhile lands in the new queue and
    // waits for the next poll, and cannot disturb the iteration.
    for (const auto& exchange : std::exchange(pending_, {})) {
      // A URL ending in "/GetExp.php" gives "GetExp.php". Without a slash, npos + 1 wraps to 0 and
      // the whole URL is the key.
      const std::string script = exchange->url.substr(exchange->url.rfind('/') + 1);
      const auto reply = replies.find(script);
      exchange->status = reply == replies.end() ? 404 : reply->second.status;
      exchange->text = reply == replies.end() ? "There is no such page." : reply->second.text;
      // Set after status and text, so that a finished exchange has its whole reply.
      exchange->isDone = true;
      asked.push_back(exchange);
    }
  }
  bool wasAsked(std::string_view script) const {
    return std::ranges::any_of(asked, [&](const auto& exchange) { return exchange->url.ends_with(script); });
  }

 private:
  std::vector<std::shared_ptr<WebExchange>> pending_;
};

// Feedback and Rows are found by object name, while Row is the template that the fixture supplies
// as templates/Row.yaml.
constexpr const char* kScene = R"(
GameData: {use: core/GameData}
Account: {use: core/Account}
Panel:
  components: {LoginInterface: {Feedback: Status}}
  children: {Status: {components: {Text: {}}}}
Board:
  components: {LeaderboardSp: {RankingScrollRectContent: Rows, RankingSlot: Row}}
  children: {Rows: {}}
)";

constexpr const char* kRow = R"(
components: {SpRankingSlot: {Rank: R, LevelAndUsername: N, KillsZombie: Z, killsHuman: H, Deaths: D}}
children: {R: {components: {Text: {}}}, N: {components: {Text: {}}}, Z: {components: {Text: {}}},
           H: {components: {Text: {}}}, D: {components: {Text: {}}}}
)";

class WebClient : public testing::Test {
 protected:
  // These replies let a whole login succeed; a test replaces just the one it is about. In the
  // statistics, the 9 is the kills, and GetExp's 260 is the account's total experience.
  WebClient() {
    world.build(kScene);
    web->replies["Login.php"] = {200, "Username is valid;Password is valid;"};
    web->replies["PostStatistics.php"] = {200, "Success;4;2;7;0;0;9;1;0;"};
    web->replies["GetExp.php"] = {200, "Success;260;"};
    web->replies["SetSpStats.php"] = {200, "Success;1;2;3;"};
    web->replies["IncrementExperiencePoints.php"] = {200, "Success;260;"};
  }

  Authentication& authentication() { return **Authentication::instance; }
  std::string status() const { return LoginInterface::instance->Feedback->text(); }
  Color statusColor() const { return LoginInterface::instance->Feedback->color(); }

  // The web device and the keyring must stay declared above the world: members are initialised in
  // order, and the world's initialiser reads both pointers.
  std::shared_ptr<ScriptedWeb> web = std::make_shared<ScriptedWeb>();
  std::shared_ptr<MemoryKeyring> keys = std::make_shared<MemoryKeyring>();
  TestWorld world{
      {.registry = gameRegistry(), .files = {{"templates/Row.yaml", kRow}}, .devices = {.web = web, .keyring = keys}}};
};

// Something must also stand before the at sign and between it and the dot, so "@b.c" and "a@.c"
// fail.
TEST(EmailPattern, NeedsOneAtSignAndADotAfterItWithNoBlanks) {
  const std::pair<const char*, bool> cases[] = {
      {"a@b.c", true},    {"ann@example.org", true}, {"ann@example", false}, {"", false}, {"an n@example.org", false},
      {"a@b@c.d", false}, {"@b.c", false},           {"a@.c", false},
  };
  for (const auto& [email, valid] : cases) EXPECT_EQ(Authentication::IsValidEmail(email), valid) << email;
}

// The level is the whole number of bases in the total, plus one: 120 / 50 gives 2, so level 3. The
// count stops at 50 however large the total.
TEST(LevelCurve, EachLevelTakesItsNumberTimesTheBaseAndStopsAtTheTop) {
  EXPECT_EQ(Authentication::levelForExperience(0, 50), 1);
  EXPECT_EQ(Authentication::levelForExperience(49, 50), 1);
  EXPECT_EQ(Authentication::levelForExperience(50, 50), 2);
  EXPECT_EQ(Authentication::levelForExperience(120, 50), 3);
  EXPECT_EQ(Authentication::levelForExperience(1e9f, 50), 50);
}

TEST_F(WebClient, ALoginFetchesTheAccountAndKeepsThePasswordOnlyInTheKeyring) {
  authentication().Login("ann@example.org", "hunter22");
  // Long enough for the login and the requests that follow it, each of which needs a poll of its
  // own.
  world.runFor(2);
  EXPECT_EQ(status(), "Gathering User Data");
  const Account& account = authentication().MyAccount;
  EXPECT_FALSE(account.IsGuest);
  EXPECT_EQ(account.kills, 9);
  EXPECT_EQ(account.experience, 260);
  EXPECT_EQ(account.level, 6) << "260 experience with a base of 50";
  // The password goes under two keyring entries, and the preferences get only the name.
  EXPECT_EQ(keys->read("password"), "hunter22");
  EXPECT_EQ(keys->read("RememberedPassword"), "hunter22");
  EXPECT_FALSE(preferences().hasKey("password"));
  EXPECT_EQ(preferences().getString("RememberedUsername"), "ann@example.org");
}

// If this account was not the last to log in, the base of 50 is taken off the local experience: 50
// leaves 0, so the service's 20 wins; 120 leaves 70, which beats 20. If it was, the local 80
// counts in full. The larger figure is kept, never the sum.
TEST_F(WebClient, TheGuestsStartingGiftIsNotCountedAsEarnedByTheAccount) {
  struct Case {
    const char* lastLogin;
    int localExperience, serverTotal;
    float experience;
    int level;
  };
  // The base experience is 50, and a first guest is given that much.
  const Case cases[] = {
      {"", 50, 20, 20, 1},
      {"", 120, 20, 70, 2},
      {"ann@example.org", 80, 20, 80, 2},
  };
  for (const Case& c : cases) {
    // The store lasts through the loop, so each round sets these values again, and does so before
    // GenerateGuest, which loads the experience from them.
    preferences().setString("LastLoggedInName", c.lastLogin);
    preferences().setInt("Experience", c.localExperience);
    preferences().setInt("ExperienceSpent", 0);
    AccountUtility::GenerateGuest();
    web->replies["GetExp.php"] = {200, fmt::format("Success;{};", c.serverTotal)};
    authentication().Login("ann@example.org", "hunter22");
    world.runFor(2);
    const Account& account = authentication().MyAccount;
    EXPECT_EQ(account.experience, c.experience) << "local " << c.localExperience << ", last login " << c.lastLogin;
    EXPECT_EQ(account.level, c.level) << "local " << c.localExperience << ", last login " << c.lastLogin;
  }
}

TEST_F(WebClient, AFailedOrUnreadableReplyAfterTheLoginIsShownInRed) {
  // One reply fails by its status, the other arrives with 200 but lacks the expected "Success".
  // The login itself still passes, so the fault comes in a later step.
  for (const ScriptedWeb::Reply& broken : {ScriptedWeb::Reply{500, "The account service has a fault."},
                                           ScriptedWeb::Reply{200, "<html>a portal</html>"}}) {
    web->replies["GetExp.php"] = broken;
    authentication().Login("ann@example.org", "hunter22");
    world.runFor(2);
    EXPECT_TRUE(status().starts_with("Error:\n")) << status();
    EXPECT_EQ(statusColor(), LoginInterface::kRed);
  }
}

TEST_F(WebClient, AWrongPasswordChangesNoPreference) {
  // A refused login also arrives with status 200; the text alone tells it apart.
  web->replies["Login.php"] = {200, "Error: Incorrect credentials."};
  preferences().setString("LastLoggedInName", "bob@example.org");
  authentication().Login("ann@example.org", "wrong");
  world.runFor(1);
  EXPECT_EQ(status(), "Incorrect Credentials");
  EXPECT_EQ(statusColor(), LoginInterface::kRed);
  EXPECT_EQ(preferences().getString("LastLoggedInName"), "bob@example.org");
  EXPECT_FALSE(preferences().hasKey("username"));
  EXPECT_FALSE(keys->read("password"));
}

TEST_F(WebClient, APushThatFailsIsCarriedByTheNext) {
  Account& account = authentication().MyAccount;
  account.username = "ann@example.org";
  account.kills = 12;
  web->replies["PostStatistics.php"] = {503, "Down for a moment."};
  authentication().PushProgress();
  world.runFor(1);
  web->replies["PostStatistics.php"] = {200, "Success;0;0;0;0;0;0;0;0;"};
  // Forgets the failed push, so that sentKills looks only at the second one.
  web->asked.clear();
  authentication().PushProgress();
  world.runFor(1);
  const auto sentKills = [&] {
    for (const auto& exchange : web->asked) {
      for (const FormField& field : exchange->form.value_or(std::vector<FormField>{})) {
        // The kills travel in the field planesDestroyed. A zero is passed over, and an empty
        // string comes back if no kills were sent.
        if (field.name == "planesDestroyed" && field.value != "0") return field.value;
      }
    }
    return std::string();
  };
  EXPECT_EQ(sentKills(), "12");
}

TEST_F(WebClient, ALeaderboardLeavesAGuestAGuestAndReadsOnlyWholeRows) {
  AccountUtility::GenerateGuest();
  // Blanks separate the rows. The first has its five fields; the second has four and is dropped.
  web->replies["GetLeaderboard.php"] = {200, "ann@example.org;4;5;6;9 <b>bob</b>;1;2;3 "};
  authentication().GetLeaderboard("Sp");
  world.runFor(1);
  EXPECT_TRUE(authentication().MyAccount.IsGuest);
  EXPECT_FALSE(web->wasAsked("PostStatistics.php"));
  const auto rows = world.object("Board/Rows").children();
  ASSERT_EQ(rows.size(), 1u);
  const SpRankingSlot& row = *rows[0]->get<SpRankingSlot>();
  EXPECT_EQ(row.account.username, "ann");
  // The reply carries no position, so it comes from the row's order. The name is cut at the at
  // sign.
  EXPECT_EQ(row.account.PositionInRanking, 1);
  EXPECT_EQ(row.LevelAndUsername->text(), "1. ann");
}

TEST_F(WebClient, ADestroyedBoardReceivesNoRows) {
  web->replies["GetLeaderboard.php"] = {200, "ann@example.org;4;5;6;9 "};
  authentication().GetLeaderboard("Sp");
  // The request is still queued here, so its reply arrives after the board has gone.
  destroyNow(world.object("Board"));
  world.runFor(1);
  EXPECT_FALSE(LeaderboardSp::instance);
}

TEST_F(WebClient, APlainPasswordInThePreferencesMovesToTheKeyring) {
  preferences().setString("password", "old-secret");
  // Reading is what moves the password: the old value is returned, written to the keyring and
  // removed from the preferences.
  EXPECT_EQ(credentials::read(credentials::Password), "old-secret");
  EXPECT_FALSE(preferences().hasKey("password"));
  EXPECT_EQ(keys->read("password"), "old-secret");
}

}  // namespace
}  // namespace kelvard
