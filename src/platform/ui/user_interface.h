#pragma once

#include <optional>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/ui/drawing/glyph_atlas.h"
#include "platform/ui/gui_pass.h"
#include "platform/ui/input_field.h"
#include "platform/ui/tree/pointer_router.h"

namespace kelvard {

class Overlay;

/// The canvases and the GUI pass of one application, as the frame loop sees them.
class UserInterface {
 public:
  UserInterface();

  /// The first stage of a frame: answers the posted input, and passes on to `TouchInput` what it leaves.
  void handleInput();
  /// After the GUI pass, in frames that are shown.
  void draw(Overlay& overlay);

  /// Lays everything out as it is now. The result is good until the next call, or until game code runs.
  const ElementTree& layOut();
  GuiPass& guiPass() { return guiPass_; }
  /// The GUI pass's buttons count only where no canvas covers them.
  bool guiButtonIsAt(Vec2 screenPoint);

  void add(Canvas& canvas) { canvases_.emplace_back(canvas); }
  void remove(const Canvas& canvas);
  const Ref<InputField>& focus() const { return focus_; }
  void setFocus(const Ref<InputField>& field);

 private:
  // Each says whether the interface took the event.
  bool take(const KeyEvent& event);
  bool take(const MouseMoveEvent& event);
  bool take(const MouseWheelEvent& event);
  bool take(const TouchEvent& event);
  bool take(const TextEvent& event);
  bool take(const FocusLostEvent& event);
  bool takeMouseButton(const KeyEvent& event);
  bool press(PointerRouter::Id pointer, Vec2 position);
  bool pressBackButton();
  /// The middle of the frontmost back button that a finger would press there.
  std::optional<Vec2> backButtonInReach();
  bool mouseIsFree() const;
  void focusNextField();

  std::vector<Ref<Canvas>> canvases_;
  ElementTree tree_;
  PointerRouter pointers_;
  GuiPass guiPass_;
  GlyphAtlas atlas_;
  Ref<InputField> focus_;
  std::optional<Vec2> mouse_;  // nothing until it moves, and again once a finger is used
};

UserInterface& userInterface();

}  // namespace kelvard
