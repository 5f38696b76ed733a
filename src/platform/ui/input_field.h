#pragma once

#include <memory>
#include <string>

#include "platform/input/key.h"
#include "platform/ui/control.h"

namespace kelvard {

class TextBlock;

/// One line that the player types; it is never read as tags. Return, Escape or a press elsewhere ends the editing,
/// and Tab goes on to the next field.
class InputField final : public Control {
 public:
  std::string placeholder;
  int characterLimit = 64;
  bool password = false;
  TextStyle style;
  Insets padding;
  /// Of the caret, and of the outline while it is edited.
  ThemeColor focusColor;
  /// All three come with the text; `onSubmit` follows `onEndEdit` when Return ended it.
  Event onValueChanged, onEndEdit, onSubmit;

  InputField();
  ~InputField() override;

  const std::string& text() const { return text_; }
  void setText(std::string_view text);

  bool isFocused() const;
  /// Starts and ends the editing. A hidden field cannot be edited.
  void activate();
  void deactivate();

  // For the interface, which sends the keyboard here while it is focused.
  void type(std::string_view typed);
  void pressKey(Key key, bool repeat);

  static void describe(Type<InputField>& type);
  float contentHeight(float width) const override;
  void draw(Painter& painter, Rect rect) override;
  std::string visibleText() const override;

 private:
  void onPointerDown(const PointerEvent& event) override;
  void onDisable() override;
  void replace(size_t first, size_t count, std::u32string_view letters);
  void moveCaret(size_t position);
  TextBlock& block() const;
  void drawFocus(Painter& painter, Rect rect) const;

  std::string text_;
  size_t caret_ = 0;  // in characters
  double caretMovedAt_ = 0;
  float scroll_ = 0;  // canvas units of text to the left of the field
  mutable std::unique_ptr<TextBlock> block_;
};

}  // namespace kelvard
