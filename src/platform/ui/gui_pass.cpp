/*
 * Records the commands of the `Gui` pens, paints them in two layers and hands clicks to buttons.
 * `add` fills the list, `draw` sorts it and paints the commands of one layer, and `clear` empties
 * it. A click is stored by `click` and waits until a button takes it or it is forgotten.
 */
#include "platform/ui/gui_pass.h"

#include <algorithm>
#include <functional>

#include "platform/ui/canvas.h"
#include "platform/ui/drawing/painter.h"
#include "platform/ui/drawing/text_block.h"

namespace kelvard {
namespace {

using Kind = GuiPass::Command::Kind;

constexpr float kPlateRadius = 8, kPlatePadding = 12;  // canvas units

// Grows around the centre and does not shrink: 100 wide with 154 asked for gives 154, starting 27
// further left.
Rect grownTo(Rect rect, Vec2 size) {
  size = glm::max(size, rect.size());
  return {rect.center().x - size.x / 2, rect.center().y - size.y / 2, size.x, size.y};
}

void drawPlate(Painter& painter, const GuiPass::Command& command, Rect rect) {
  const Color color = command.kind == Kind::Button ? themeColor("control") : themeColor("hud");
  const Outline outline = painter.roundedOutline(rect, kPlateRadius * canvasScale());
  painter.fill(outline, {color.withAlpha(color.a * command.pen.color.a)});
}

void drawWithText(Painter& painter, const GuiPass::Command& command) {
  TextStyle style = command.pen.style.text ? *command.pen.style.text : themeStyle("hud");
  // Scaled before the text is measured, so that the block's width and height are pixels like the
  // rectangle.
  style.size *= canvasScale();
  TextBlock block;
  block.set(command.text, false, style);
  Rect rect = command.rect;
  // Without a text there is no padding, and an empty box keeps exactly the rectangle it was given.
  const float padding = command.kind == Kind::Label || command.text.empty() ? 0 : kPlatePadding * canvasScale();
  if (command.kind == Kind::Box && padding > 0) {
    rect = grownTo(rect, {block.width() + 2 * padding, block.height(kInfinity)});
  }
  if (command.kind != Kind::Label) drawPlate(painter, command, rect);
  block.draw(painter, shrunk(rect, {padding, 0, padding, 0}), style.color * command.pen.color, command.pen.style.align,
             command.kind == Kind::Button ? Overflow::Shrink : Overflow::Spill);
}

}  // namespace

void GuiPass::add(Command command) {
  // A fully clear pen leaves no command, so `texts` and `buttonAt` do not see it either.
  if (command.pen.color.a > 0) commands_.push_back(std::move(command));
}

void GuiPass::draw(Painter& painter, Layer layer) {
  // Greater depths are painted first and end up below. The sort is stable, so at equal depth the
  // later call lies on top.
  std::ranges::stable_sort(commands_, std::greater(), [](const Command& command) { return command.pen.depth; });
  painter.begin({.clip = Gui::screen()});
  for (const Command& command : commands_) {
    if (command.layer() != layer) continue;
    if (command.kind == Kind::Fill) {
      const Paint paint{.color = command.pen.color, .texture = command.texture, .picture = command.rect};
      painter.fill(painter.roundedOutline(command.rect, 0), paint);
    } else {
      drawWithText(painter, command);
    }
  }
}

std::vector<VisibleText> GuiPass::texts() const {
  std::vector<VisibleText> texts;
  for (const Command& command : commands_) {
    const bool onScreen = Gui::screen().contains(command.rect.center());
    // Pens count y from the top, so the rectangle is flipped for the list of visible texts.
    if (onScreen && !command.text.empty()) texts.push_back({command.text, {}, flipped(command.rect)});
  }
  return texts;
}

std::optional<GuiPass::Layer> GuiPass::buttonAt(Vec2 pixel) const {
  const auto button = std::ranges::find_if(
      commands_, [&](const Command& command) { return command.kind == Kind::Button && command.rect.contains(pixel); });
  return button == commands_.end() ? std::nullopt : std::optional(button->layer());
}

bool GuiPass::takeClickIn(Rect rect) {
  const bool clicked = click_ && rect.contains(*click_);
  if (clicked) forgetClick();
  return clicked;
}

}  // namespace kelvard
