#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/markup.h"
#include "platform/ui/widget.h"

namespace kelvard {

class TextBlock;

/// What becomes of text that is too long for its rectangle.
enum class Overflow {
  Shrink,    ///< Gets smaller; if that is not enough, it is cut short.
  Wrap,      ///< Breaks into lines; shrinks if these are too many.
  Ellipsis,  ///< Is cut short.
  Spill,
};

/// A label. Its text may have the tags of "platform/ui/markup.h".
class Text final : public Widget {
 public:
  TextStyle style;
  Align align = Align::Left;
  Overflow overflow = Overflow::Shrink;

  Text();
  ~Text() override;

  const std::string& text() const { return text_; }
  /// Pass any part that a player wrote through `escapeTags`.
  void setText(std::string text) { assign(std::move(text), true); }
  /// For what a player wrote: never read as tags.
  void setPlainText(std::string text) { assign(std::move(text), false); }

  Color color() const { return color_.value_or(style.color); }
  /// Coloured parts take only its alpha.
  void setColor(Color color) { color_ = color; }

  static void describe(Type<Text>& type);
  float contentWidth() const override;
  float contentHeight(float width) const override;
  void draw(Painter& painter, Rect rect) override;
  std::string visibleText() const override;

 private:
  void assign(std::string text, bool tags);
  TextBlock& block() const;

  std::string text_;
  bool tags_ = true;
  // Both overrule the style.
  std::optional<ThemeColor> color_;
  std::optional<float> size_;
  mutable std::unique_ptr<TextBlock> block_;
};

/// The name of a picture in the icon font; content is checked against it.
struct IconName {
  std::string name;
};

template <>
struct FieldForm<IconName> {
  static void load(IconName& icon, const Node& node, SceneObject*);
  static Value read(const IconName& icon) { return icon.name; }
};

/// A picture of the icon font, in the middle of its rectangle.
class Icon final : public Widget {
 public:
  IconName icon;
  float size = 28;  // canvas units
  ThemeColor color;
  bool shadow = false;

  static void describe(Type<Icon>& type);
  void prepare(Element& element) override;
  float contentWidth() const override { return size; }
  float contentHeight(float) const override { return size; }
  void draw(Painter& painter, Rect rect) override;
};

}  // namespace kelvard
