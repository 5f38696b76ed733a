#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/gui.h"
#include "platform/ui/inspection.h"

namespace kelvard {

class Painter;

/// What the `Gui` pens drew in the last frame. Recording is all that a frame costs unless it is shown.
class GuiPass {
 public:
  enum class Layer { UnderCanvases, OverCanvases };

  struct Command {
    enum class Kind { Label, Box, Button, Fill };

    Kind kind;
    Gui pen;
    Rect rect;
    std::string text;
    Asset<Texture> texture;

    Layer layer() const { return pen.depth < 0 ? Layer::OverCanvases : Layer::UnderCanvases; }
  };

  void add(Command command);
  void clear() { commands_.clear(); }
  void draw(Painter& painter, Layer layer);
  std::vector<VisibleText> texts() const;

  // Pixels count from the top left.
  std::optional<Layer> buttonAt(Vec2 pixel) const;
  void click(Vec2 pixel) { click_ = pixel; }
  void forgetClick() { click_.reset(); }
  /// One click presses one button.
  bool takeClickIn(Rect rect);

 private:
  std::vector<Command> commands_;
  std::optional<Vec2> click_;
};

}  // namespace kelvard
