/*
 * Takes the account service's text replies apart and builds the form that reads its counters. The
 * parts are views into the reply's text, so the reply must outlive them.
 */
#include "core/account/service_replies.h"

#include <charconv>

namespace kelvard {

std::vector<std::string_view> splitReply(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (size_t start = 0;;) {
    // Empty parts are kept: "a;;b;" gives "a", "", "b" and "", and an empty text gives one empty
    // part.
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::optional<int> integerAt(const std::vector<std::string_view>& fields, size_t index) {
  if (index >= fields.size()) return std::nullopt;
  int value = 0;
  const std::string_view field = fields[index];
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The number must fill the field: "12x", " 12", "+12" and a value too large for int all give
  // nothing.
  if (error != std::errc() || end != field.data() + field.size() || field.empty()) return std::nullopt;
  return value;
}

bool isServiceReply(const WebRequest& reply) {
  return reply.isDone() && !reply.failed() && reply.text().starts_with("Success;");
}

std::optional<int> replyInteger(const WebRequest& reply, size_t field) {
  if (!isServiceReply(reply)) return std::nullopt;
  return integerAt(splitReply(reply.text(), ';'), field);
}

WebForm readOnlyStatistics(const std::string& email) {
  WebForm form;
  form.add("email", email);
  for (const char* counter : {"gamesPlayed", "gamesWon", "timesDestroyed", "shotsFired", "bombsDropped",
                              "planesDestroyed", "carriersDestroyed", "bombsHit"}) {
    form.add(counter, 0);
  }
  return form;
}

}  // namespace kelvard
