/*
 * Shapes a text into glyphs once, then measures, breaks and draws it at any size. Advances,
 * tracking and line widths are parts of the font size, so a room is divided by the size before it
 * is compared with them. `set` comes first, as the other methods read the letters and the natural
 * width that it leaves. `draw` lets `fit` choose the lines and the size, then paints line by line.
 */
#include "platform/ui/drawing/text_block.h"

#include "platform/ui/drawing/painter.h"

namespace kelvard {
namespace {

constexpr float kLineHeight = 1.3f;  // as a part of the size
constexpr float kSmallestShrink = 0.6f;
constexpr float kSmallestLegible = 18;  // canvas units
constexpr float kSlack = 0.01f;         // lets a text fit the very width that it asked for
constexpr char32_t kEllipsis = U'…';

// In these ranges a capital lies 0x20 below its small letter: 'a' is 0x61, 'A' is 0x41. The
// division sign would become a multiplication sign, so it is left out.
char32_t capital(char32_t code) {
  const bool small =
      (code >= 'a' && code <= 'z') || (code >= U'à' && code <= U'þ' && code != U'÷') || (code >= U'а' && code <= U'я');
  return small ? code - 0x20 : code;
}

/// Closes the holes between slanting capitals. The fonts keep their own pairs in a table that FreeType does not read.
float kerning(char32_t left, char32_t right) {
  const auto overhangs = [](char32_t code) { return code == 'T' || code == 'V' || code == 'W' || code == 'Y'; };
  if (left == 'L' && overhangs(right)) return -0.12f;
  if ((left == 'A' && overhangs(right)) || (overhangs(left) && right == 'A')) return -0.1f;
  return (left == 'P' || left == 'F') && right == 'A' ? -0.07f : 0;
}

}  // namespace

void TextBlock::set(std::string_view text, bool tags, const TextStyle& style) {
  // Size, colour and shadow are not compared, as the shaped letters do not depend on them. The
  // style is still stored, and before `shape` runs, which reads it.
  const bool same = text == text_ && tags == tags_ && style.font == style_.font && style.tracking == style_.tracking &&
                    style.capitals == style_.capitals;
  style_ = style;
  if (same) return;
  text_ = text;
  tags_ = tags;
  letters_.clear();
  for (const Letter& letter : tags ? parseTags(text) : plainLetters(text)) letters_.push_back(shape(letter));
  for (size_t i = 1; i < letters_.size(); ++i) {
    letters_[i - 1].glyph.advance += kerning(letters_[i - 1].code, letters_[i].code);
  }
  const std::vector<Line> lines = breakLines(kInfinity);
  naturalLines_ = lines.size();
  naturalWidth_ = 0;
  for (const Line& line : lines) naturalWidth_ = std::max(naturalWidth_, line.width);
}

TextBlock::Shaped TextBlock::shape(Letter letter) const {
  const Font font = letter.bold && style_.font == Font::Regular ? Font::Bold : style_.font;
  const char32_t code = style_.capitals ? capital(letter.code) : letter.code;
  // A line feed borrows the blank's glyph but keeps its own code, by which `lineEnd` finds it.
  Glyph glyph = fonts().glyph(font, std::max(code, U' '));
  glyph.advance += style_.tracking;
  return {code, glyph, letter.color};
}

float TextBlock::height(float wrapWidth) const {
  const size_t lines = wrapWidth >= width() ? naturalLines_ : breakLines(wrapWidth / style_.size).size();
  return std::ceil(static_cast<float>(lines) * kLineHeight * style_.size);
}

float TextBlock::offsetOf(size_t letter) const {
  return lineOf(0, std::min(letter, letters_.size())).width * style_.size;
}

// The caret goes to the nearer side of a letter. With advances of 0.6 and 0.5 at size 20, offset
// 16 becomes 0.8, passes the first letter, and the remaining 0.2 is below 0.25: the result is 1.
size_t TextBlock::letterAt(float offset) const {
  size_t letter = 0;
  for (offset /= style_.size; letter < letters_.size() && offset > letters_[letter].glyph.advance / 2; ++letter) {
    offset -= letters_[letter].glyph.advance;
  }
  return letter;
}

TextBlock::Line TextBlock::lineOf(size_t first, size_t end) const {
  // Each advance ends with the tracking, so one is taken off: n letters have n - 1 gaps.
  Line line{first, end, first < end ? -style_.tracking : 0};
  for (size_t i = first; i < end; ++i) line.width += letters_[i].glyph.advance;
  return line;
}

/// At a line feed, else at the last blank that fits, else inside a word that is longer than the line.
size_t TextBlock::lineEnd(size_t first, float maxWidth) const {
  // `lastBlank == first` means that no blank was found. A line takes at least one letter, however
  // narrow the room, or `breakLines` would not get ahead.
  size_t lastBlank = first, at = first;
  for (float width = -style_.tracking; at < letters_.size() && letters_[at].code != '\n'; ++at) {
    if (letters_[at].code == ' ') lastBlank = at;
    width += letters_[at].glyph.advance;
    if (width > maxWidth + kSlack && at > first) return lastBlank > first ? lastBlank : at;
  }
  return at;
}

std::vector<TextBlock::Line> TextBlock::breakLines(float maxWidth) const {
  std::vector<Line> lines;
  for (size_t first = 0;;) {
    const size_t end = lineEnd(first, maxWidth);
    lines.push_back(lineOf(first, end));
    if (end == letters_.size()) return lines;
    // Skips just the one blank or line feed at the break. A text that ends in a line feed thus
    // gets an empty last line, and an empty text has one line.
    first = end + (letters_[end].code == ' ' || letters_[end].code == '\n');
  }
}

TextBlock::Fitted TextBlock::fit(Vec2 room, Overflow overflow) const {
  // Size 40 may go down to 24, size 20 only to 18, and size 12 stays as it is.
  const float smallest = std::min(std::max(style_.size * kSmallestShrink, kSmallestLegible), style_.size);
  Fitted fitted{breakLines(overflow == Overflow::Wrap ? room.x / style_.size : kInfinity), style_.size};
  if (overflow == Overflow::Spill) return fitted;
  if (overflow == Overflow::Shrink && width() > room.x + kSlack)
    fitted.size = std::max(room.x / naturalWidth_, smallest);
  if (overflow == Overflow::Wrap) {
    const auto linesThatFit = [&] { return std::max(toInt(room.y / (kLineHeight * fitted.size) + 0.2f), 1); };
    // Widths are relative to the size, so each smaller size needs the lines broken anew.
    while (std::ssize(fitted.lines) > linesThatFit() && fitted.size - 1 >= smallest) {
      fitted.lines = breakLines(room.x / --fitted.size);
    }
    // The last line kept gets an ellipsis even if it is short, because the text goes on after it.
    if (std::ssize(fitted.lines) > linesThatFit()) {
      fitted.lines.resize(linesThatFit());
      cutShort(fitted.lines.back(), room.x / fitted.size);
    }
  }
  for (Line& line : fitted.lines) {
    if (line.width > room.x / fitted.size + kSlack) cutShort(line, room.x / fitted.size);
  }
  return fitted;
}

void TextBlock::cutShort(Line& line, float maxWidth) const {
  // A line that is already cut does not get a second ellipsis. Letters then go from the end until
  // it fits, if need be until the ellipsis stands alone.
  if (!std::exchange(line.cut, true)) line.width += shape({kEllipsis}).glyph.advance;
  while (line.width > maxWidth && line.end > line.first) line.width -= letters_[--line.end].glyph.advance;
}

void TextBlock::draw(Painter& painter, Rect rect, Color color, Align align, Overflow overflow) const {
  if (letters_.empty() || color.a <= 0 || style_.size <= 0) return;
  const auto [lines, size] = fit(rect.size(), overflow);
  const Vec2 fraction = fractionOf(align);
  const float lineHeight = kLineHeight * size;
  float middle = rect.y + (rect.height - static_cast<float>(lines.size()) * lineHeight) * fraction.y + lineHeight / 2;
  for (const Line& line : lines) {
    const Vec2 pen(rect.x + (rect.width - line.width * size) * fraction.x, middle + fonts().middle(style_.font) * size);
    drawLine(painter, line, pen, size, color);
    middle += lineHeight;
  }
}

void TextBlock::drawLine(Painter& painter, const Line& line, Vec2 pen, float size, Color color) const {
  const auto forEachLetter = [&](auto draw) {
    Vec2 at = pen;
    // `cut` adds one step, in which the ellipsis stands in for the letter at `line.end`.
    for (size_t i = line.first; i < line.end + line.cut; ++i) {
      const Shaped letter = i < line.end ? letters_[i] : shape({kEllipsis});
      draw(letter.glyph, at, letter.color ? letter.color->withAlpha(letter.color->a * color.a) : color);
      at.x += letter.glyph.advance * size;
    }
  };
  // All shadows come before the first glyph, so none falls on a neighbouring letter.
  if (style_.shadow)
    forEachLetter([&](Glyph glyph, Vec2 at, Color ink) { painter.glyphShadow(glyph, size, at, ink.a); });
  forEachLetter([&](Glyph glyph, Vec2 at, Color ink) { painter.glyph(glyph, size, at, ink); });
}

}  // namespace kelvard
