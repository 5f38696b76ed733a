/*
 * Turns the calls on a `Gui` pen into commands for the interface's `GuiPass`, each with a copy of
 * the pen. Nothing is painted here; `GuiPass::draw` does that later from the recorded commands.
 */
#include "platform/ui/gui.h"

#include "platform/render/screen.h"
#include "platform/scene/type.h"
#include "platform/ui/user_interface.h"

namespace kelvard {
namespace {

using Kind = GuiPass::Command::Kind;

GuiPass& pass() { return userInterface().guiPass(); }

}  // namespace

void GuiStyle::describe(Type<GuiStyle>& type) { type.field("text", &GuiStyle::text).field("align", &GuiStyle::align); }

Rect Gui::screen() {
  const Vec2 size = screenSize();
  return {0, 0, size.x, size.y};
}

void Gui::label(Rect rect, std::string_view text) const { pass().add({Kind::Label, *this, rect, std::string(text)}); }
void Gui::box(Rect rect, std::string_view text) const { pass().add({Kind::Box, *this, rect, std::string(text)}); }
void Gui::fill(Rect rect) const { pass().add({Kind::Fill, *this, rect}); }

void Gui::drawTexture(Rect rect, const Asset<Texture>& texture) const {
  if (texture) pass().add({Kind::Fill, *this, rect, {}, texture});
}

bool Gui::button(Rect rect, std::string_view text) const {
  pass().add({Kind::Button, *this, rect, std::string(text)});
  // Taking the click uses it up, so where buttons overlap, the one asked first gets it.
  return pass().takeClickIn(rect);
}

}  // namespace kelvard
