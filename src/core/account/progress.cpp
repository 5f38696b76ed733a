// The account's progress: saved on this device for a guest, sent to the account service for an account, and the
// lists that rank players.

#include <fmt/format.h>

#include "core/account/authentication.h"
#include "core/account/service_replies.h"
#include "core/game_data/game_resources.h"
#include "core/menus/leaderboards.h"
#include "match/connect/game_modes.h"
#include "platform/content/settings.h"
#include "platform/net/network_session.h"
#include "platform/scene/clock.h"
#include "platform/scene/log.h"
#include "platform/storage/preference_store.h"
#include "platform/web/web_request.h"

namespace kelvard {
namespace keys = account_keys;
namespace {

// Compared with the whole reply, so it has to match the service's text to the last character, full
// stop included.
constexpr std::string_view kNoSuchBoard = "Error: The leaderboard ID you specified does not exist.";

// Decides two things in leaderboardSequence: whether the offline counters are posted first, and
// whether the reply is read into rows. The match is exact, so "sp" is not an offline board.
bool isOfflineBoard(std::string_view type) { return type == "Sp" || type == "Sp1" || type == "Sp2"; }

/// A row "name;zombie kills;soldier kills;deaths;score" at its place in the reply.
std::optional<Account> offlineBoardRow(std::string_view row, int place) {
  const std::vector<std::string_view> fields = splitReply(row, ';');
  // "ann;12;3;4;90" gives ann with 12 zombie kills, 3 soldier kills and 4 deaths. The fifth field
  // must be there but is not kept. A ";" at the end would make a sixth, empty field, and the row
  // would be refused.
  if (fields.size() != 5) return std::nullopt;
  Account account;
  account.username = nickOf(fields[0]);
  // A count that cannot be read shows as 0 and does not cost the player the row.
  account.KillZombieSp = integerAt(fields, 1).value_or(0);
  account.KillSoldierSp = integerAt(fields, 2).value_or(0);
  account.TotalDeathSp = integerAt(fields, 3).value_or(0);
  account.level = 1;
  account.PositionInRanking = place;
  return account;
}

}  // namespace

void Authentication::describe(Type<Authentication>& type) {
  type.field("keepStats", &Authentication::keepStats)
      .field("NameServer", &Authentication::NameServer)
      .field("MyAccount", &Authentication::MyAccount)
      .field("isGoingSpStats", &Authentication::isGoingSpStats);
  type.state("justRegistered", &Authentication::justRegistered)
      .state("isGoingSpLeaderboard", &Authentication::isGoingSpLeaderboard)
      .state("isSubmittingScore", &Authentication::isSubmittingScore);
  type.method("PushProgress", &Authentication::PushProgress)
      .method("GetLeaderboard", &Authentication::GetLeaderboard)
      .method("GetBestPlayers", &Authentication::GetBestPlayers)
      .method("GetWorstPlayers", &Authentication::GetWorstPlayers);
}

void Authentication::onWake() {
  // Logging out destroys the live copy; going back to the first menu brings another, which holds the same counters.
  if (instance && instance.get().get() != this) destroy(instance->object());
  instance = this;
  keepAcrossLoads(object());
  // Has to be settled before the first ranking request, since rankingUrl reads the member and not
  // the setting. An address that was already filled in wins over the setting.
  if (NameServer.empty()) NameServer = settings<AccountServices>().NameServer;
  const PreferenceStore& store = preferences();
  MyAccount.KillZombieSp = store.getInt(keys::KillZombie);
  MyAccount.KillSoldierSp = store.getInt(keys::KillSoldier);
  MyAccount.TotalDeathSp = store.getInt(keys::OldDeaths);
  MyAccount.spLose = store.getInt(keys::SpLose);
  MyAccount.spWin = store.getInt(keys::SpWin);
  MyAccount.spPlayed = store.getInt(keys::SpPlayed);
  MyAccount.gamesLost = store.getInt(keys::OldGamesLost);
  MyAccount.gamesPlayed = store.getInt(keys::OldGamesPlayed);
  MyAccount.gamesWon = store.getInt(keys::OldGamesWon);
}

std::string Authentication::accountUrl(std::string_view script) const {
  // The slash after the host is added here, so the setting must not end with one, unlike
  // NameServer.
  return fmt::format("{}/database/allgames/{}", settings<AccountServices>().AccountServiceUrl, script);
}

// Nothing is put between the two parts: without the closing "/" the script's name would run into
// the last part of the address.
std::string Authentication::rankingUrl(std::string_view script) const { return NameServer + std::string(script); }

// Both sides are compared as totals ever earned, which is wallet plus spending, because wallets
// alone would hide what was bought. With a wallet of 300, 100 spent and 50 unearned, this device
// earned 350. With 200 and 250 spent, the service has 450. The result is 450 earned, 250 spent and
// a wallet of 200.
float Authentication::agreeOnWallet(float serverExperience, int serverSpent, float unearned) {
  PreferenceStore& store = preferences();
  const int localSpent = store.getInt(keys::ExperienceSpent);
  const int spent = std::max(localSpent, serverSpent);
  // The larger total earned wins: this device may have played offline since, or another device online. What was
  // spent anywhere has left the wallet everywhere.
  const float earnedHere = std::max(0.0f, MyAccount.experience + static_cast<float>(localSpent) - unearned);
  // The unearned part is deducted from this device's side only; the service's total is taken as it
  // stands.
  const float earned = std::max(earnedHere, serverExperience + static_cast<float>(serverSpent));
  MyAccount.experience = earned - static_cast<float>(spent);
  store.setInt(keys::ExperienceSpent, spent);
  store.setInt(keys::Experience, roundToInt(MyAccount.experience));
  return earned;
}

// Unlike agreeOnWallet, this leaves the earned totals alone and deducts only the difference in
// spending. With 100 spent here, 160 on the service and a wallet of 500, the wallet falls to 440.
void Authentication::takeSpendingElsewhere(int serverSpent) {
  PreferenceStore& store = preferences();
  const int localSpent = store.getInt(keys::ExperienceSpent);
  if (serverSpent <= localSpent) return;
  MyAccount.experience -= static_cast<float>(serverSpent - localSpent);
  // Raising the stored total along with the deduction keeps a purchase from being charged twice:
  // the next call with the same figure returns at the check above.
  store.setInt(keys::ExperienceSpent, serverSpent);
  store.setInt(keys::Experience, roundToInt(MyAccount.experience));
}

// A guest's record is written at once, while an account's goes through pushSequence, which stores
// its values as the service answers. A record that is neither a guest's nor named saves only the
// offline counters, so an empty record cannot overwrite the stored level, experience or kills.
void Authentication::PushProgress() {
  PreferenceStore& store = preferences();
  const Account& account = MyAccount;
  const bool inWaveRoom =
      network().inRoom() && network().roomProperties().getString(room_keys::GameMode) == modes::WaveZombies;
  const auto storeOfflineCounters = [&] {
    store.setInt(keys::SpLose, account.spLose);
    store.setInt(keys::SpWin, account.spWin);
    store.setInt(keys::SpPlayed, account.spPlayed);
  };
  if (account.IsGuest) {
    storeOfflineCounters();
    store.setInt(keys::Level, account.level);
    store.setInt(keys::Experience, toInt(account.experience));
    store.setInt(keys::Kills, account.kills);
    store.setInt(keys::Deaths, account.deaths);
    store.setInt(keys::OldKills, account.kills);
    store.setInt(keys::OldDeaths, account.deaths);
    store.setInt(keys::OldGamesPlayed, account.gamesPlayed);
    store.setInt(keys::OldGamesWon, account.gamesWon);
  } else if (!account.username.empty()) {
    // Started and not awaited, so PushProgress may return before the service has answered.
    start(pushSequence());
  }
  if (inWaveRoom) store.setInt(keys::KillZombie, account.KillZombieSp);
  storeOfflineCounters();
  if (account.IsGuest) store.setInt(keys::SpTotalDeath, account.TotalDeathSp);
}

/// The service keeps the larger of what it has and what it is sent, so a push that fails loses nothing: the next one
/// sends the same totals again.
TimedSequence Authentication::pushSequence() {
  // A copy, so that each post of this push names the same address even if the record changes
  // during the waits.
  const std::string email = MyAccount.username;
  // The service's counters are read before anything is sent, so that higher ones from another
  // device are merged first and the totals posted below include them.
  const WebRequest read = WebRequest::post(accountUrl("PostStatistics.php"), readOnlyStatistics(email));
  co_await read;
  // Ending here leaves the record and the preferences untouched and sends no totals.
  if (!isServiceReply(read)) {
    logInfo("The account service did not take the progress: {}", read.failed() ? read.error() : read.text());
    co_return;
  }
  AccountUtility::ParseAccountData(MyAccount, read.text());
  // Has to come before the experience is posted, or the total sent would still contain what
  // another device has spent. A missing field counts as 0, which is not above a stored total of 0
  // or more, so nothing is deducted.
  takeSpendingElsewhere(integerAt(splitReply(read.text(), ';'), kSpentField).value_or(0));
  // A reference to the live record and not a snapshot: lines after a wait see whatever it holds by
  // then.
  const Account& account = MyAccount;
  PreferenceStore& store = preferences();
  // The form's names are the service's own: deaths travel as "timesDestroyed", kills as
  // "planesDestroyed" and lost games as "carriersDestroyed". Renaming one here would put the count
  // in another counter or in none.
  const WebRequest statistics = WebRequest::post(
      accountUrl("PostStatistics.php"), WebForm()
                                            .add("email", email)
                                            .add("gamesPlayed", account.gamesPlayed)
                                            .add("gamesWon", account.gamesWon)
                                            .add("timesDestroyed", account.deaths)
                                            .add("shotsFired", 0)
                                            .add(std::string(kSpentFormField), store.getInt(keys::ExperienceSpent))
                                            .add("planesDestroyed", account.kills)
                                            .add("carriersDestroyed", account.gamesLost)
                                            .add("bombsHit", 0));
  store.setInt(keys::OldGamesPlayed, account.gamesPlayed);
  store.setInt(keys::OldGamesWon, account.gamesWon);
  store.setInt(keys::OldDeaths, account.deaths);
  store.setInt(keys::OldKills, account.kills);
  // Experience is a running total that shops spend from, so the total goes as it is.
  const WebRequest experience =
      WebRequest::post(accountUrl("IncrementExperiencePoints.php"),
                       WebForm().add("email", email).add("experience", fmt::format("{}", account.experience)));
  co_await experience;
  // Kept back when the request failed, because this key stands for what the service has been told.
  if (!experience.failed()) store.setInt(keys::OldExp, toInt(account.experience));
  co_await statistics;
  // Stored whether or not the two posts got through, so this device keeps its progress and the
  // next push can send it.
  store.setInt(keys::Level, account.level);
  store.setInt(keys::Experience, toInt(account.experience));
  store.setInt(keys::Kills, account.kills);
  store.setInt(keys::Deaths, account.deaths);
}

// The sequence takes the string by value, so it owns the text through its waits and the caller's
// copy may go.
void Authentication::GetLeaderboard(std::string type) { start(leaderboardSequence(std::move(type))); }

TimedSequence Authentication::leaderboardSequence(std::string type) {
  // Only an account has progress of its own on the service; a guest only reads, and stays a guest. On an offline
  // board the account's own row shows what this device has played.
  if (!MyAccount.IsGuest && !MyAccount.username.empty()) {
    // Awaited in full before the board is requested, so the request leaves after the progress and
    // counters have been sent.
    co_await pushSequence();
    if (isOfflineBoard(type)) co_await postOfflineCounters();
  }
  const WebRequest reply = WebRequest::post(accountUrl("GetLeaderboard.php"), WebForm().add("leaderboardID", type));
  co_await reply;
  logInfo("Leaderboard {}: {}", type, reply.failed() ? reply.error() : reply.text());
  // Looked up only after the wait, during which the board may have been opened or closed.
  const Ref<LeaderboardSp> board = LeaderboardSp::instance;
  if (reply.failed() || reply.text() == kNoSuchBoard) {
    if (board) board->ShowFault(reply.failed() ? reply.error() : "There is no such leaderboard.");
    co_return;
  }
  // Only the offline boards have rows that can be read here; the reply for another board has been
  // logged above and goes no further.
  if (!isOfflineBoard(type) || !board) co_return;
  std::vector<std::string_view> rows = splitReply(reply.text(), ' ');
  // Each row ends with a space, so the last part is the empty rest behind the final one:
  // "a;1;2;3;9 b;4;5;6;8 " splits into three parts and keeps two. splitReply returns at least one
  // part even for an empty reply, so there is always one to remove.
  rows.pop_back();
  std::vector<Account> accounts;
  for (size_t place = 0; place < rows.size(); ++place) {
    // The place comes from the position in the reply, not from the rows kept. If the second of
    // three rows is refused, the others still show as 1 and 3.
    if (auto account = offlineBoardRow(rows[place], static_cast<int>(place) + 1)) accounts.push_back(*account);
  }
  board->Feed(accounts);
}

// Sends the totals as they stand and changes nothing locally. The outcome is only logged, so the
// callers go on even when the post failed. loginSequence uses the same script with the address
// alone to read the counters back.
TimedSequence Authentication::postOfflineCounters() {
  const WebRequest reply =
      WebRequest::post(accountUrl("SetSpStats.php"), WebForm()
                                                         .add("email", MyAccount.username)
                                                         .add("KillZombie", MyAccount.KillZombieSp)
                                                         .add("KillSoldier", MyAccount.KillSoldierSp)
                                                         .add("TotalDeath", MyAccount.TotalDeathSp));
  co_await reply;
  logInfo("Offline counters: {}", reply.failed() ? reply.error() : reply.text());
}

TimedSequence Authentication::_GetPositionInRanking() {
  if (MyAccount.IsGuest || MyAccount.username.empty()) co_return;
  const WebRequest reply =
      WebRequest::post(rankingUrl("getposition.php"), WebForm().add("username", MyAccount.username));
  co_await reply;
  if (reply.failed()) co_return;
  // The whole body must be the number: "17" is taken, but 17 followed by a line break is not.
  // Then, as after a failed request, the former position stays.
  if (const auto position = integerAt({std::string_view(reply.text())}, 0)) MyAccount.PositionInRanking = *position;
}

void Authentication::GetBestPlayers() { start(rankingList("getbest.php", true)); }
void Authentication::GetWorstPlayers() { start(rankingList("getworst.php", false)); }

// Both rankings share this path; the flag only chooses the vector that is filled, and the script
// has to fit it.
TimedSequence Authentication::rankingList(std::string script, bool best) {
  const WebRequest reply = WebRequest::get(rankingUrl(script));
  co_await reply;
  const Ref<RankingList> list = RankingList::instance;
  if (reply.failed()) {
    if (list) list->ShowFault(reply.error());
    co_return;
  }
  std::vector<std::string_view> rows = splitReply(reply.text(), '|');
  // Here each row ends with "|", so the part behind the last one is dropped, as with the boards'
  // spaces.
  rows.pop_back();
  std::vector<Account>& players = best ? bestPlayers : worstPlayers;
  // Cleared only once a reply has come, so a failed request leaves the former list in place.
  players.clear();
  for (std::string_view row : rows) {
    Account account;
    if (AccountUtility::ParseRankingData(account, row)) players.push_back(std::move(account));
  }
  // The vector is filled even when no list is on screen, so the players can still be read from it
  // later.
  if (list) list->Feed(players);
}

}  // namespace kelvard
