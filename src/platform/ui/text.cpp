/*
 * Shows labels and icons. A label keeps its text, a flag for tags and its style, and passes them
 * to a `TextBlock` whenever it is measured or drawn, so setters need not invalidate anything. An
 * icon looks its glyph up by name and draws it centred.
 */
#include "platform/ui/text.h"

#include "platform/scene/type.h"
#include "platform/ui/drawing/painter.h"
#include "platform/ui/drawing/text_block.h"

namespace kelvard {

// Defined here because `unique_ptr` needs the complete `TextBlock` to destroy it, and the header
// only declares that class.
Text::Text() = default;
Text::~Text() = default;

void Text::describe(Type<Text>& type) {
  type.field("text", &Text::text_)
      .field("tags", &Text::tags_)
      .field("style", &Text::style)
      .field("size", &Text::size_)
      .field("color", &Text::color_)
      .field("align", &Text::align)
      .field("overflow", &Text::overflow);
  type.method("setText", &Text::setText).method("setPlainText", &Text::setPlainText);
}

void Text::assign(std::string text, bool tags) {
  text_ = std::move(text);
  tags_ = tags;
}

TextBlock& Text::block() const {
  // Made on first use, from const methods, hence the mutable member.
  if (!block_) block_ = std::make_unique<TextBlock>();
  TextStyle sized = style;
  sized.size = size_.value_or(style.size);
  block_->set(text_, tags_, sized);
  return *block_;
}

float Text::contentWidth() const { return block().width(); }
// Only wrapping text depends on the width; the others are measured as if they had endless room.
float Text::contentHeight(float width) const { return block().height(overflow == Overflow::Wrap ? width : kInfinity); }
void Text::draw(Painter& painter, Rect rect) { block().draw(painter, rect, color(), align, overflow); }

std::string Text::visibleText() const {
  // Fully transparent text counts as not visible.
  if (color().a <= 0) return {};
  return tags_ ? withoutTags(text_) : text_;
}

void FieldForm<IconName>::load(IconName& icon, const Node& node, SceneObject*) {
  icon.name = node.isNothing() ? "" : node.text();
  // An empty name is allowed and means no icon; any other must exist in the font.
  if (!icon.name.empty() && !fonts().icon(icon.name)) node.failUnknown("icon", icon.name, fonts().iconNames());
}

void Icon::describe(Type<Icon>& type) {
  type.field("icon", &Icon::icon)
      .field("size", &Icon::size)
      .field("color", &Icon::color)
      .field("shadow", &Icon::shadow);
}

/// So that a button without an icon keeps no room for one.
void Icon::prepare(Element& element) { element.hidden |= icon.name.empty(); }

void Icon::draw(Painter& painter, Rect rect) {
  const std::optional<Glyph> glyph = fonts().icon(icon.name);
  if (!glyph) return;
  // Glyph measures are scaled by `size`. Half the advance to the left centres it across, and the
  // font's middle does so vertically.
  const Vec2 pen = rect.center() + Vec2(-glyph->advance / 2, fonts().middle(Font::Icons)) * size;
  // Drawn first, so that it lies beneath the glyph.
  if (shadow) painter.glyphShadow(*glyph, size, pen, color.a);
  painter.glyph(*glyph, size, pen, color);
}

}  // namespace kelvard
