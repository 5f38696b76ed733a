/*
 * Splits a script line into words once, in the constructor, then hands them out from the front
 * through one shared position. Quotes group blanks and are dropped from the text; an unquoted #
 * ends the line. Every taking method goes through word(), which throws when nothing is left.
 */
#include "playtest/script.h"

#include <charconv>
#include <utility>

namespace kelvard {

Words::Words(std::string_view line) {
  bool inQuotes = false, inWord = false;
  for (const char letter : line) {
    if (!inQuotes && letter == '#') break;
    if (!inQuotes && std::isspace(static_cast<unsigned char>(letter))) {
      inWord = false;
      continue;
    }
    // For name="My room" this yields one word, name=My room, with quoted false, as the quote came
    // after the first letter.
    if (!std::exchange(inWord, true)) words_.push_back({"", letter == '"'});
    if (letter == '"') {
      inQuotes = !inQuotes;
    } else {
      words_.back().text += letter;
    }
  }
  if (inQuotes) throw PlayFailure("a quote is not closed");
}

const Word& Words::word() {
  if (empty()) throw PlayFailure("the line ends too early");
  return words_[next_++];
}

double Words::number() {
  const std::string& spelled = text();
  if (const auto parsed = parseNumber(spelled)) return *parsed;
  throw PlayFailure("expected a number, not " + spelled);
}

bool Words::skip(std::string_view keyword) {
  // A quoted word is never a keyword.
  const bool isNext = !empty() && !words_[next_].quoted && words_[next_].text == keyword;
  next_ += isNext;
  return isNext;
}

std::string Words::rest() {
  std::string joined = text();
  while (!empty()) joined += " " + text();
  return joined;
}

void Words::expectEnd() const {
  if (!empty()) throw PlayFailure("did not expect " + words_[next_].text);
}

std::optional<double> parseNumber(std::string_view text) {
  double number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The whole text must parse, so 1.5x gives nothing.
  return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

}  // namespace kelvard
