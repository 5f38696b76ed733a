#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

// Tags in texts: <color=red>, <color=#ff8800> or <color=accent> up to </color>, <b> up to </b>, and <lt> for "<".
// Anything else is shown as it is written.

namespace kelvard {

/// Makes what a player typed safe to put into a text that has tags: it will be shown letter for letter.
std::string escapeTags(std::string_view typed);
std::string withoutTags(std::string_view text);

struct Letter {
  char32_t code = 0;
  bool bold = false;
  std::optional<Color> color;
};

std::vector<Letter> parseTags(std::string_view text);
std::vector<Letter> plainLetters(std::string_view text);

/// Bytes that are not UTF-8 become U+FFFD.
std::u32string decodeUtf8(std::string_view text);
std::string encodeUtf8(std::u32string_view text);

}  // namespace kelvard
