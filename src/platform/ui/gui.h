#pragma once

#include <optional>
#include <string_view>

#include "platform/content/model.h"
#include "platform/ui/placement.h"
#include "platform/ui/theme.h"

namespace kelvard {

/// How the GUI pass writes a text; also what a component's skin field holds.
struct GuiStyle {
  /// Left out: the theme's style `hud`.
  std::optional<TextStyle> text;
  Align align = Align::Center;

  static void describe(Type<GuiStyle>& type);
};

/// A pen for `onGui`; what it draws lasts for that frame.
///
///     Gui gui{.depth = 10, .color = kWhite.withAlpha(fade)};
///     gui.drawTexture(Gui::screen(), bloodyScreen);
///
/// Rectangles are pixels from the top left. Text grows with `canvasScale()` and is never cut off or read as tags.
struct Gui {
  /// A lower one lies on top. Below 0 it also lies over the canvases, otherwise under them.
  int depth = 0;
  /// Multiplies all that is drawn.
  Color color = kWhite;
  GuiStyle style;

  static Rect screen();

  void label(Rect rect, std::string_view text) const;
  /// A dark plate, widened to hold its text.
  void box(Rect rect, std::string_view text = {}) const;
  /// Stretched over the rectangle; nothing is drawn without a texture.
  void drawTexture(Rect rect, const Asset<Texture>& texture) const;
  void fill(Rect rect) const;
  /// True in the frame in which it was clicked.
  bool button(Rect rect, std::string_view text) const;
};

}  // namespace kelvard
