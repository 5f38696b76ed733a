#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web/web_request.h"

namespace kelvard {

/// The account service answers in fields separated by ";", the first of them "Success".
std::vector<std::string_view> splitReply(std::string_view text, char separator);
/// The whole number in that field, if there is one.
std::optional<int> integerAt(const std::vector<std::string_view>& fields, size_t index);

/// It came, and it is one of the service's answers.
bool isServiceReply(const WebRequest& reply);
/// Of an answer of the service: nothing for a failed request or another reply.
std::optional<int> replyInteger(const WebRequest& reply, size_t field);

/// A statistics post of zeros, which only reads the account's counters.
WebForm readOnlyStatistics(const std::string& email);

/// The experience spent in the shops, of a statistics reply. The service keeps it in its "bombsDropped" counter,
/// which the game has no other use for, as the largest total that any device sent.
inline constexpr size_t kSpentField = 5;
inline constexpr std::string_view kSpentFormField = "bombsDropped";

}  // namespace kelvard
