/*
 * Fetches scores from a web service and hands them out to the lists on screen. A list registers
 * through `listen`, and the controller posts a request, waits, splits the reply and calls each
 * registered list once for each entry. Each list then adds a row from its own template and fills
 * it through `r_StatsItem`. The controller and both kinds of list publish themselves in a static
 * `instance` when they wake, which is how they and `submitWin` find one another; a call that finds
 * no controller does nothing.
 */
#include "core/menus/high_scores.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "core/account/authentication.h"
#include "core/account/service_replies.h"
#include "platform/content/settings.h"
#include "platform/net/network_session.h"
#include "platform/scene/log.h"
#include "platform/web/web_request.h"

namespace kelvard {
namespace {

// Looked for anywhere in a reply, not just at its start.
constexpr std::string_view kSuccess = "success";

/// A newer copy takes over, and the older one's object goes.
template <class T>
void takeOver(Static<Ref<T>>& instance, T& newer) {
  // The comparison with `newer` keeps a component that is already the instance from destroying its
  // own object.
  if (const Ref<T> older = instance.get(); older && older.get() != &newer) destroy(Ref<SceneObject>(older->object()));
  instance = &newer;
}

}  // namespace

// Rows and lists

void r_StatsItem::describe(Type<r_StatsItem>& type) {
  type.field("m_IndexText", &r_StatsItem::m_IndexText)
      .field("m_UsernameText", &r_StatsItem::m_UsernameText)
      .field("m_ScoreText", &r_StatsItem::m_ScoreText)
      .field("indexTxt", &r_StatsItem::indexTxt)
      .field("usernameTxt", &r_StatsItem::usernameTxt)
      .field("scoreTxt", &r_StatsItem::scoreTxt);
}

void r_StatsItem::Set(int index, std::string username, int score) {
  // `indexTxt` alone picks the set for all three texts; a text missing from the chosen set is
  // skipped, not taken from the other one.
  const bool rich = static_cast<bool>(indexTxt);
  const Ref<Text>& place = rich ? indexTxt : m_IndexText;
  const Ref<Text>& name = rich ? usernameTxt : m_UsernameText;
  const Ref<Text>& wins = rich ? scoreTxt : m_ScoreText;
  // The first row comes with index 1. The older texts show it as "#1", the newer ones as "#2",
  // since there the header holds the first place.
  if (place) place->setText(fmt::format("#{}", rich ? index + 1 : index));
  // The service's names are typed by players: never tags.
  if (name) name->setPlainText(std::move(username));
  if (wins) wins->setText(fmt::to_string(score));
}

void HighScoreList::describe(Type<HighScoreList>& type) {
  type.field("m_Content", &HighScoreList::m_Content)
      .field("displayFirst10OnStart", &HighScoreList::displayFirst10OnStart);
  type.method("Clean", &HighScoreList::Clean).method("OnRecievedHighscore", &HighScoreList::OnRecievedHighscore);
}

void HighScoreList::Clean() {
  if (!m_Content) return;
  const std::vector<Ref<SceneObject>> rows = m_Content->children();
  // Starts at 1 to spare the header, and walks a copy of the children so that destroying rows does
  // not disturb the loop. Rows have to go at once because `OnRecievedHighscore` takes places from
  // the child count.
  for (size_t index = 1; index < rows.size(); ++index) destroyNow(rows[index]);
}

void HighScoreList::OnRecievedHighscore(std::string username, int score) {
  if (!m_Content || !rowTemplate()) return;
  const Ref<SceneObject> row = instantiate(rowTemplate(), {.parent = m_Content});
  // The new row is already among the children: a header and three rows become five with this one,
  // which gives 5 - 1 = 4. A row without an `r_StatsItem` stays, unfilled.
  if (const Ref<r_StatsItem> item = row->get<r_StatsItem>()) item->Set(m_Content->childCount() - 1, username, score);
}

void HighScoreList::listen() {
  if (!r_HighscoreController::instance.get()) return;
  std::vector<Ref<HighScoreList>>& listeners = r_HighscoreController::m_RecievedHighscore.get();
  // `AskTop` comes here on every press, and a list registered twice would add each entry as two
  // rows.
  if (std::ranges::find(listeners, Ref<HighScoreList>(this)) == listeners.end()) listeners.push_back(this);
}

void HighScoreList::onDestroy() {
  // Takes the list out of the static vector, which outlives any one scene object.
  std::erase(r_HighscoreController::m_RecievedHighscore.get(), Ref<HighScoreList>(this));
}

void r_LeaderboardUIController::describe(Type<r_LeaderboardUIController>& type) {
  type.base<HighScoreList>();
  type.field("m_ItemTemplate", &r_LeaderboardUIController::m_ItemTemplate);
  type.method("AskTop", &r_LeaderboardUIController::AskTop);
}

void r_LeaderboardUIController::AskTop(int amount) {
  if (const Ref<r_HighscoreController> controller = r_HighscoreController::instance) {
    controller->GetHighScores(amount, true);
    listen();
  }
}

void r_LeaderboardUIController::onWake() { takeOver(instance, *this); }

void r_LeaderboardUIController::onFirstFrame() {
  const Ref<r_HighscoreController> controller = r_HighscoreController::instance;
  if (!controller) return;
  // Asks for a single entry; longer lists come through `AskTop`.
  controller->start(controller->OnGetHighScores(1, true));
  listen();
}

void r_LeaderboardUIControllerPLAY::describe(Type<r_LeaderboardUIControllerPLAY>& type) {
  type.base<HighScoreList>();
  type.field("m_ItemTemplatePLAY", &r_LeaderboardUIControllerPLAY::m_ItemTemplatePLAY)
      .field("m_LocalWinsText", &r_LeaderboardUIControllerPLAY::m_LocalWinsText);
}

void r_LeaderboardUIControllerPLAY::onWake() { takeOver(instance, *this); }

// The service

void r_HighscoreController::describe(Type<r_HighscoreController>& type) {
  type.field("m_WebsiteUrl", &r_HighscoreController::m_WebsiteUrl)
      .field("link_WebsiteUrl", &r_HighscoreController::link_WebsiteUrl)
      .field("notConnected", &r_HighscoreController::notConnected);
  type.method("GetHighScores", &r_HighscoreController::GetHighScores)
      .method("SubmitScore", &r_HighscoreController::SubmitScore);
}

void r_HighscoreController::onWake() {
  const HighScoreService& service = settings<HighScoreService>();
  // Values set on the component win over the settings, each on its own. They are filled in before
  // the instance is published, so whoever finds the controller finds its addresses complete.
  if (m_WebsiteUrl.empty()) m_WebsiteUrl = service.m_WebsiteUrl;
  if (link_WebsiteUrl.empty()) link_WebsiteUrl = service.link_WebsiteUrl;
  takeOver(instance, *this);
}

// The parts are joined as they stand: `m_WebsiteUrl` has to bring its own final "/", while the one
// before "core.php" is added here.
std::string r_HighscoreController::readUrl() const { return m_WebsiteUrl + link_WebsiteUrl + "/core.php"; }
std::string r_HighscoreController::submitUrl() const { return m_WebsiteUrl + "core.php"; }

// Returns owned strings, so the parts stay valid after `text` is gone.
std::vector<std::string> r_HighscoreController::Split(std::string_view text) {
  std::vector<std::string> parts;
  for (const std::string_view part : splitReply(text, ';')) parts.emplace_back(part);
  return parts;
}

bool r_HighscoreController::raiseEntries(std::string_view reply) {
  if (reply.find(kSuccess) == std::string_view::npos) return false;
  for (const std::string_view entry : splitReply(reply, ';')) {
    if (entry.empty()) continue;
    const std::vector<std::string_view> parts = splitReply(entry, '-');
    // Field 1 is the name and field 2 the score; field 0 is not used. "1-ann-12" raises ("ann",
    // 12), and an entry whose third field gives no number is passed over.
    const std::optional<int> score = integerAt(parts, 2);
    if (!score) continue;
    // A copy, since a listener may add or go while it hears.
    const std::vector<Ref<HighScoreList>> listeners = m_RecievedHighscore.get();
    for (const Ref<HighScoreList>& list : listeners) {
      if (list) list->OnRecievedHighscore(std::string(parts[1]), *score);
    }
  }
  // True even if no entry was raised, so a successful but empty reply does not count as a lost
  // connection.
  return true;
}

TimedSequence r_HighscoreController::OnGetHighScores(int _top_value, bool _clean) {
  // Cleans before the request goes out, so the list stays empty while waiting and after a failure.
  // Just `r_LeaderboardUIController` is cleaned; the listening list keeps its rows and appends.
  if (_clean && r_LeaderboardUIController::instance.get()) r_LeaderboardUIController::instance.get()->Clean();
  const WebRequest reply =
      WebRequest::post(readUrl(), WebForm().add("action", "get").add("amount", std::max(_top_value, 0)));
  co_await reply;
  // A failed request is not parsed. A reply without the success word has the same effect as a
  // failure: `notConnected` shows.
  const bool read = !reply.failed() && raiseEntries(reply.text());
  if (notConnected) notConnected->setActive(!read);
}

TimedSequence r_HighscoreController::OnSetHighscore(std::string _username) {
  // Sends a name and no score. A failure is logged and the submission is not repeated here.
  const WebRequest reply = WebRequest::post(submitUrl(), WebForm().add("action", "set").add("username", _username));
  co_await reply;
  if (reply.failed()) {
    logInfo("[Leaderboards Error] ({})", reply.error());
    co_return;
  }
  if (reply.text().find(kSuccess) != std::string::npos) logInfo("suc");
  logInfo("[Leaderboards] : {}", reply.text());
}

void submitWin() {
  const Ref<r_HighscoreController> controller = r_HighscoreController::instance;
  const Ref<Authentication> account = Authentication::instance;
  if (!controller || !account) return;
  const Account& mine = account->MyAccount;
  // An account that is not a guest but has no username also goes by the network nick.
  controller->SubmitScore(mine.IsGuest || mine.username.empty() ? network().localPlayer().nickName() : mine.username);
}

}  // namespace kelvard
