/*
 * Converts between UTF-8 and characters, and reads tags into letters that each carry their own
 * boldness and colour. `parseTags`, `plainLetters` and `decodeUtf8` all go through
 * `takeCharacter`, which consumes at least one byte a call, so their loops end on broken input
 * too. `withoutTags` runs the same parser and keeps only the codes.
 */
#include "platform/ui/markup.h"

#include <bit>

#include "platform/content/settings.h"
#include "platform/ui/theme.h"

namespace kelvard {
namespace {

constexpr char32_t kReplacement = 0xfffd;

/// Takes one character off the front.
char32_t takeCharacter(std::string_view& text) {
  const auto lead = static_cast<uint8_t>(text.front());
  // The leading one bits give the length: 0 for ASCII, 2 to 4 for a longer sequence. A single one
  // marks a continuation byte, which cannot start a character.
  const int size = std::countl_one(lead);
  text.remove_prefix(1);
  if (size == 0) return lead;
  if (size == 1 || size > 4) return kReplacement;
  char32_t code = lead & (0x7f >> size);
  for (int i = 1; i < size; ++i, text.remove_prefix(1)) {
    // The byte that breaks the sequence is left in `text`, so it starts the next character.
    if (text.empty() || (text.front() & 0xc0) != 0x80) return kReplacement;
    code = code << 6 | (text.front() & 0x3f);
  }
  // Indexed by length, to refuse codes written longer than needed: the bytes C0 80 decode to 0,
  // but two bytes must give at least 0x80.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  return code >= kSmallest[size] && code <= 0x10ffff ? code : kReplacement;
}

std::optional<Color> colorNamed(std::string_view name) {
  if (name.starts_with('#')) return Color::parse(name);
  const auto& colors = settings<Palette>().colors;
  const auto found = colors.find(std::string(name));
  return found == colors.end() ? std::nullopt : std::optional(found->second);
}

class TagParser {
 public:
  std::vector<Letter> parse(std::string_view text) {
    while (!text.empty()) {
      // A "<" that begins no valid tag is added as a letter, and reading resumes right behind it.
      // In "<3 <b>x" the first try sees "3 <b" and fails, yet the later <b> still works.
      const size_t close = text.front() == '<' ? text.find('>') : std::string_view::npos;
      if (close != std::string_view::npos && obey(text.substr(1, close - 1))) {
        text.remove_prefix(close + 1);
      } else {
        add(takeCharacter(text));
      }
    }
    return std::move(letters_);
  }

 private:
  void add(char32_t code) {
    letters_.push_back({code, bold_, colors_.empty() ? std::nullopt : std::optional(colors_.back())});
  }

  /// False if it is no tag after all.
  bool obey(std::string_view tag) {
    if (tag == "lt") {
      add('<');
    } else if (tag == "b" || tag == "/b") {
      // Bold is a plain flag, so one </b> ends any number of <b>, while colours stack and </color>
      // returns to the one outside.
      bold_ = tag == "b";
    } else if (tag == "/color" && !colors_.empty()) {
      colors_.pop_back();
    } else if (const auto color = tag.starts_with("color=") ? colorNamed(tag.substr(6)) : std::nullopt) {
      colors_.push_back(*color);
    } else {
      return false;
    }
    return true;
  }

  std::vector<Letter> letters_;
  std::vector<Color> colors_;
  bool bold_ = false;
};

}  // namespace

// A lone ">" is ordinary text to the parser, so only "<" has to be replaced.
std::string escapeTags(std::string_view typed) {
  std::string escaped;
  for (const char byte : typed) byte == '<' ? escaped += "<lt>" : escaped += byte;
  return escaped;
}

std::string withoutTags(std::string_view text) {
  std::u32string plain;
  for (const Letter& letter : parseTags(text)) plain += letter.code;
  return encodeUtf8(plain);
}

std::vector<Letter> parseTags(std::string_view text) { return TagParser().parse(text); }

std::vector<Letter> plainLetters(std::string_view text) {
  std::vector<Letter> letters;
  while (!text.empty()) letters.push_back({takeCharacter(text)});
  return letters;
}

std::u32string decodeUtf8(std::string_view text) {
  std::u32string decoded;
  while (!text.empty()) decoded += takeCharacter(text);
  return decoded;
}

std::string encodeUtf8(std::u32string_view text) {
  std::string encoded;
  for (const char32_t code : text) {
    const int following = (code >= 0x80) + (code >= 0x800) + (code >= 0x10000);
    // The low byte becomes the lead mark: C0, E0 or F0 for one, two or three following bytes.
    // U+00E9 has one, and gives C3 A9.
    const char32_t mark = following == 0 ? 0 : 0xff80 >> following;
    encoded += static_cast<char>(mark | code >> (6 * following));
    for (int i = following - 1; i >= 0; --i) encoded += static_cast<char>(0x80 | (code >> (6 * i) & 0x3f));
  }
  return encoded;
}

}  // namespace kelvard
