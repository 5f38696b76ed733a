#pragma once

#include <string>
#include <vector>

#include "platform/ui/drawing/fonts.h"
#include "platform/ui/text.h"

namespace kelvard {

/// A text turned into glyphs, ready to be measured, broken into lines and drawn.
class TextBlock {
 public:
  /// Cheap when nothing has changed.
  void set(std::string_view text, bool tags, const TextStyle& style);

  float width() const { return naturalWidth_ * style_.size; }
  float height(float wrapWidth) const;
  // For a caret in a single line.
  float offsetOf(size_t letter) const;
  size_t letterAt(float offset) const;

  void draw(Painter& painter, Rect rect, Color color, Align align, Overflow overflow) const;

 private:
  struct Shaped {
    char32_t code;
    Glyph glyph;  // its advance includes the tracking
    std::optional<Color> color;
  };
  struct Line {
    size_t first = 0, end = 0;
    float width = 0;  // as a part of the size
    bool cut = false;
  };
  struct Fitted {
    std::vector<Line> lines;
    float size;
  };

  Shaped shape(Letter letter) const;
  Line lineOf(size_t first, size_t end) const;
  size_t lineEnd(size_t first, float maxWidth) const;
  std::vector<Line> breakLines(float maxWidth) const;
  Fitted fit(Vec2 room, Overflow overflow) const;
  void cutShort(Line& line, float maxWidth) const;
  void drawLine(Painter& painter, const Line& line, Vec2 pen, float size, Color color) const;

  std::string text_;
  bool tags_ = false;
  TextStyle style_;
  std::vector<Shaped> letters_;
  float naturalWidth_ = 0;
  size_t naturalLines_ = 1;
};

}  // namespace kelvard
