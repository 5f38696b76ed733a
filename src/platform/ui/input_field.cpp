/*
 * Edits a single line of text with a caret. Typing and the deleting keys go through `replace`,
 * which moves the caret and reports a change. The caret counts letters while `text_` is UTF-8, so
 * the text is decoded for each edit. The user interface holds the focus; `activate` takes it and
 * `deactivate` gives it back and reports the end of the edit. One `TextBlock`, refreshed by
 * `block`, serves measuring, clicks and drawing.
 */
#include "platform/ui/input_field.h"

#include "platform/scene/type.h"
#include "platform/ui/drawing/painter.h"
#include "platform/ui/drawing/text_block.h"
#include "platform/ui/image.h"
#include "platform/ui/user_interface.h"

namespace kelvard {
namespace {

constexpr float kCaretWidth = 2;
constexpr float kPlaceholderAlpha = 0.4f;

bool isControlCharacter(char32_t code) { return code < 0x20 || (code >= 0x7f && code < 0xa0); }

}  // namespace

InputField::InputField() = default;
// Defaulted here, where `TextBlock` is a complete type, as deleting `block_` needs it.
InputField::~InputField() = default;

void InputField::describe(Type<InputField>& type) {
  type.base<Control>()
      .field("text", &InputField::text_)
      .field("placeholder", &InputField::placeholder)
      .field("characterLimit", &InputField::characterLimit)
      .field("password", &InputField::password)
      .field("style", &InputField::style)
      .field("padding", &InputField::padding)
      .field("focusColor", &InputField::focusColor)
      .field("onValueChanged", &InputField::onValueChanged)
      .field("onEndEdit", &InputField::onEndEdit)
      .field("onSubmit", &InputField::onSubmit);
  type.method("activate", &InputField::activate);
}

bool InputField::isFocused() const { return userInterface().focus() == this; }

void InputField::activate() {
  if (isFocused() || !isRunning() || !interactable) return;
  // The other field must go before the focus moves: `deactivate` does nothing in a field without
  // focus, and its `onEndEdit` would be lost.
  if (const Ref<InputField> other = userInterface().focus()) other->deactivate();
  userInterface().setFocus(this);
  // The size is in bytes, which is at least the number of letters, so `moveCaret` clamps it to the
  // end.
  moveCaret(text_.size());
}

void InputField::deactivate() {
  if (!isFocused()) return;
  // The focus is released first, so a listener may activate a field without this one undoing it.
  userInterface().setFocus({});
  onEndEdit.invoke(text_);
}

/// Without `onEndEdit`: whatever that calls may be going away with this.
void InputField::onDisable() {
  Control::onDisable();
  if (isFocused()) userInterface().setFocus({});
}

void InputField::onPointerDown(const PointerEvent& event) {
  activate();
  const Element* element = userInterface().layOut().find(object());
  if (!element) return;
  const float x = unmapped(element->toScreen, flipped(event.position)).x - element->rect.x - padding.left + scroll_;
  // Replaces the caret position at the end that `activate` has just set. Over a placeholder it is
  // clamped to 0, since the text has no letters.
  moveCaret(block().letterAt(x));
}

void InputField::setText(std::string_view text) {
  if (text == text_) return;
  text_ = text;
  moveCaret(text_.size());
  onValueChanged.invoke(text_);
}

void InputField::type(std::string_view typed) {
  std::u32string letters = decodeUtf8(typed);
  std::erase_if(letters, isControlCharacter);
  // Signed, as the text may already be longer than the limit. With a limit of 10 and 8 letters,
  // typing "abc" adds "ab".
  const int room = characterLimit - static_cast<int>(decodeUtf8(text_).size());
  if (room > 0) replace(caret_, 0, letters.substr(0, room));
}

void InputField::pressKey(Key key, bool repeat) {
  if (key == Key::Backspace && caret_ > 0) replace(caret_ - 1, 1, {});
  // At the end of the text this removes nothing, and `replace` then reports no change.
  if (key == Key::Delete) replace(caret_, 1, {});
  if (key == Key::LeftArrow && caret_ > 0) moveCaret(caret_ - 1);
  if (key == Key::RightArrow) moveCaret(caret_ + 1);
  if (key == Key::Home) moveCaret(0);
  if (key == Key::End) moveCaret(text_.size());
  // The Return that opened the field may still be held.
  if (repeat || (key != Key::Return && key != Key::Escape)) return;
  // `onEndEdit` runs before `onSubmit`. Escape also ends the edit, but keeps the text and submits
  // nothing.
  deactivate();
  if (key == Key::Return) onSubmit.invoke(text_);
}

// `first` and `count` are letters. `first` must not lie beyond the end, or the string's `replace`
// throws.
void InputField::replace(size_t first, size_t count, std::u32string_view letters) {
  const std::string before = std::exchange(text_, encodeUtf8(decodeUtf8(text_).replace(first, count, letters)));
  moveCaret(first + letters.size());
  if (text_ != before) onValueChanged.invoke(text_);
}

void InputField::moveCaret(size_t position) {
  caret_ = std::min(position, decodeUtf8(text_).size());
  // Restarts the blinking, so the caret is visible right after a move.
  caretMovedAt_ = realTime();
}

std::string InputField::visibleText() const {
  if (text_.empty()) return placeholder;
  // One dot for each letter, so that caret positions in the dots match those in the text.
  return password ? encodeUtf8(std::u32string(decodeUtf8(text_).size(), U'•')) : text_;
}

TextBlock& InputField::block() const {
  if (!block_) block_ = std::make_unique<TextBlock>();
  block_->set(visibleText(), false, style);
  return *block_;
}

float InputField::contentHeight(float) const { return block().height(kInfinity) + padding.total().y; }

void InputField::draw(Painter& painter, Rect rect) {
  if (isFocused()) drawFocus(painter, rect);
  const Rect window = shrunk(rect, padding);
  const float caret = isFocused() ? block().offsetOf(caret_) : 0;
  // First takes back scrolling that a shorter text no longer needs, then brings the caret into
  // view. In a window of 100, a caret at 150 scrolls to 52; one at 30 then scrolls back to 30.
  // Without focus the caret counts as 0, which shows the start.
  scroll_ = std::min(scroll_, std::max(block().width() + kCaretWidth - window.width, 0.0f));
  scroll_ = std::min(std::max(scroll_, caret + kCaretWidth - window.width), caret);

  // Cuts at the padding on the sides but at the full height of the field, above and below the
  // text.
  painter.clipTo({window.x, rect.y, window.width, rect.height});
  const Color color = style.color.withAlpha(text_.empty() ? kPlaceholderAlpha : style.color.a);
  block().draw(painter, {window.x - scroll_, window.y, window.width, window.height}, color, Align::Left,
               Overflow::Spill);
  // Visible for the first 0.6 of each second since the last move.
  if (!isFocused() || std::fmod(realTime() - caretMovedAt_, 1.0) > 0.6) return;
  const float height = style.size * 1.2f;
  const Rect bar{window.x + caret - scroll_, window.center().y - height / 2, kCaretWidth, height};
  painter.fill(painter.roundedOutline(bar, 0), {focusColor});
}

void InputField::drawFocus(Painter& painter, Rect rect) const {
  const Ref<Image> plate = get<Image>();
  painter.border(painter.roundedOutline(rect, plate ? plate->radius : 0), 2, {focusColor});
}

}  // namespace kelvard
