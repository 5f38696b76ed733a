/*
 * Answers the frame's input and draws the interface. `handleInput` sends the posted events to the
 * `take` overloads, whose result says whether the game still gets them. Presses try the GUI pass's
 * buttons first and then the pointer router, while keys and text go to the focused field. Hit
 * tests and drawing ask `layOut` for a fresh tree, so a pointer to an `Element` must not be kept
 * across another layout.
 */
#include "platform/ui/user_interface.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/ui/button.h"
#include "platform/ui/drawing/painter.h"
#include "platform/ui/scroll_view.h"

namespace kelvard {
namespace {

constexpr float kWheelStep = 72;  // canvas units a notch

void drawElement(const ElementTree& tree, const Element& element, Painter& painter) {
  // An element that is fully transparent, or whose clip leaves nothing of its bounds, is skipped
  // with all its widgets.
  if (element.alpha > 0 && intersection(element.clip, element.screenBounds()).size() != Vec2(0)) {
    painter.begin(element);
    for (Widget* widget : tree.widgetsOf(element)) widget->guarded([&] { widget->draw(painter, element.rect); });
  }
}

}  // namespace

UserInterface& userInterface() {
  static Static<UserInterface> service;
  return *service;
}

UserInterface::UserInterface() {
  graphics().paintOverlay = [this](Overlay& overlay) { draw(overlay); };
}

void UserInterface::remove(const Canvas& canvas) {
  // Empty references are swept out along with the canvas.
  std::erase_if(canvases_, [&](const Ref<Canvas>& other) { return !other || other == &canvas; });
}

const ElementTree& UserInterface::layOut() {
  const auto order = [](const Ref<Canvas>& canvas) { return canvas->sortingOrder; };
  // The stable sort keeps canvases of equal order as they were added: orders 0, 5, 0 become 0, 0,
  // 5, with the earlier 0 still first.
  if (!std::ranges::is_sorted(canvases_, {}, order)) std::ranges::stable_sort(canvases_, {}, order);
  tree_.layOut(canvases_);
  return tree_;
}

void UserInterface::draw(Overlay& overlay) {
  Painter painter(overlay, atlas_);
  guiPass_.draw(painter, GuiPass::Layer::UnderCanvases);
  for (const Element& element : layOut().elements()) drawElement(tree_, element, painter);
  guiPass_.draw(painter, GuiPass::Layer::OverCanvases);
}

void UserInterface::handleInput() {
  guiPass_.forgetClick();
  input().beginFrame([&](const InputEvent& event) { return std::visit([&](auto& it) { return take(it); }, event); });
  // Hovering waits until the events are through, so it uses the last mouse position. A mouse that
  // is locked or unknown loses its press and its hovering instead.
  mouseIsFree() ? pointers_.hover(PointerRouter::kMouse, *mouse_) : pointers_.cancel(PointerRouter::kMouse);
  // Cleared last, because the presses above are tested against the buttons it holds.
  guiPass_.clear();
}

bool UserInterface::mouseIsFree() const { return mouse_ && !TouchInput::isCursorLocked(); }

bool UserInterface::guiButtonIsAt(Vec2 screenPoint) {
  const std::optional<GuiPass::Layer> layer = guiPass_.buttonAt(flipped(screenPoint));
  // A button over the canvases counts without a layout; only one under them needs the hit test.
  return layer && (layer == GuiPass::Layer::OverCanvases || !layOut().hit(screenPoint));
}

bool UserInterface::press(PointerRouter::Id pointer, Vec2 position) {
  if (focus_) {
    // `layOut()` is evaluated before the argument, so `tree_.hit` already sees the new layout. A
    // press outside the focused field, or on nothing at all, ends the typing.
    const Element* receiver = layOut().receiverOf(tree_.hit(position));
    if (!receiver || receiver->object != &focus_->object()) focus_->deactivate();
  }
  if (!guiButtonIsAt(position)) return pointers_.press(pointer, position);
  guiPass_.click(flipped(position));
  return true;
}

bool UserInterface::take(const TouchEvent& event) {
  mouse_.reset();
  if (event.kind == TouchEvent::Kind::Down) return press(event.finger, event.position);
  // Lifting a finger also counts as a move, so the pointer has reached its final position before
  // it is released.
  pointers_.move(event.finger, event.position);
  if (event.kind == TouchEvent::Kind::Up) pointers_.release(event.finger, event.position);
  return false;
}

bool UserInterface::take(const MouseMoveEvent& event) {
  mouse_ = event.position;
  if (mouseIsFree()) pointers_.move(PointerRouter::kMouse, event.position);
  return false;
}

bool UserInterface::take(const MouseWheelEvent& event) {
  const Element* hit = mouseIsFree() ? layOut().hit(*mouse_) : nullptr;
  if (!hit) return false;
  // The wheel is taken wherever an element is hit, even with no scroll view around it. One
  // positive notch scrolls by -72.
  if (const auto view = hit->object->inParents<ScrollView>()) view->scrollBy(-event.notches * kWheelStep);
  return true;
}

/// A release always goes on to the game, which ignores it unless it saw the press.
bool UserInterface::takeMouseButton(const KeyEvent& event) {
  // While the mouse is locked or unknown, a button press is kept from the game only if a field has
  // the focus.
  if (!mouseIsFree()) return event.down && focus_;
  if (event.key != Key::Mouse0) return event.down && layOut().hit(*mouse_);
  if (event.down) return press(PointerRouter::kMouse, *mouse_);
  pointers_.release(PointerRouter::kMouse, *mouse_);
  return false;
}

bool UserInterface::take(const KeyEvent& event) {
  if (isMouseButton(event.key)) return takeMouseButton(event);
  if (!focus_ && event.down && !event.repeat && event.key == Key::Escape) return pressBackButton();
  // Key releases go on to the game even during typing, so a key held since before the focus does
  // not stay down there.
  if (!focus_ || !event.down) return false;
  event.key == Key::Tab ? focusNextField() : focus_->pressKey(event.key, event.repeat);
  return true;
}

/// Without a back button in reach, Escape goes on to the game: in a match it opens the match menu.
bool UserInterface::pressBackButton() {
  const std::optional<Vec2> middle = backButtonInReach();
  if (!middle || guiButtonIsAt(*middle)) return false;
  // Press and release at one point make a click. The separate id leaves the presses of the mouse
  // and of real fingers alone.
  pointers_.press(PointerRouter::kBackKey, *middle);
  pointers_.release(PointerRouter::kBackKey, *middle);
  return true;
}

std::optional<Vec2> UserInterface::backButtonInReach() {
  const ElementTree& tree = layOut();
  const std::span<const Element> elements = tree.elements();
  // Elements are drawn from first to last, so walking backwards meets the frontmost button first.
  for (auto element = elements.rbegin(); element != elements.rend(); ++element) {
    const Ref<Button> button = element->object->get<Button>();
    if (!button || !button->back || !button->isRunning()) continue;
    const Vec2 middle = flipped(element->screenBounds().center());
    const Element* receiver = tree.receiverOf(tree.hit(middle));
    // A button whose middle is covered by something else, or that is inert, is passed over and the
    // search goes on behind it.
    if (receiver == &*element && !receiver->inert) return middle;
  }
  return std::nullopt;
}

bool UserInterface::take(const TextEvent& event) {
  if (focus_) focus_->type(event.text);
  return true;
}

bool UserInterface::take(const FocusLostEvent&) {
  mouse_.reset();
  pointers_.cancelAll();
  return false;
}

void UserInterface::setFocus(const Ref<InputField>& field) {
  focus_ = field;
  input().setTyping(static_cast<bool>(field));
}

void UserInterface::focusNextField() {
  std::vector<Ref<InputField>> fields;
  for (const Element& element : layOut().elements()) {
    const Ref<InputField> field = element.object->get<InputField>();
    if (field && field->interactable) fields.push_back(field);
  }
  // The step wraps round: from the last of three fields, (2 + 1) % 3 leads back to field 0. If the
  // focused field is not in the list, which covers an empty list too, nothing happens.
  const auto current = std::find(fields.begin(), fields.end(), focus_);
  if (current != fields.end()) fields[(current - fields.begin() + 1) % fields.size()]->activate();
}

}  // namespace kelvard
