/*
 * Shows the chosen option as a caption and, on a click, builds a list with one row for each
 * option. A click on a row closes the list and goes through `setValue`, which reports a change.
 * `openList_` holds the open list, and `close` is the one way to drop it.
 */
#include "platform/ui/dropdown.h"

#include "platform/render/screen.h"
#include "platform/scene/type.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/inspection.h"
#include "platform/ui/scroll_view.h"

namespace kelvard {
namespace {

constexpr float kGap = 8;  // canvas units to the dropdown and to the edges of the screen

/// Under the dropdown, or as much higher as it takes to stay on the screen.
void hangUnder(Rectangle& list, Rect dropdown) {
  // Rectangles come in pixels and are divided into canvas units. With the dropdown at 300 and a
  // list 200 high, the list's lower edge is at 92; with the dropdown at 100 it would be at -108
  // and is raised to 8.
  const float scale = canvasScale(), screenHeight = screenSize().y / scale;
  const float height = std::min(list.size().y, screenHeight - 2 * kGap);
  list.anchor = Align::BottomLeft;
  list.setSize({dropdown.width / scale, height});
  list.offset = {dropdown.x / scale, std::max(dropdown.y / scale - kGap - height, kGap)};
}

}  // namespace

void Dropdown::describe(Type<Dropdown>& type) {
  type.base<Control>()
      .field("options", &Dropdown::options)
      .field("value", &Dropdown::value_)
      .field("onValueChanged", &Dropdown::onValueChanged)
      .field("caption", &Dropdown::caption)
      .field("list", &Dropdown::list)
      .field("row", &Dropdown::row);
  type.method("setValue", &Dropdown::setValue);
}

void Dropdown::setValue(int index) {
  // The lower bound is applied last, so that no options give 0 and not -1. The cast keeps `size()
  // - 1` from wrapping round.
  index = std::max(std::min(index, static_cast<int>(options.size()) - 1), 0);
  if (std::exchange(value_, index) != index) onValueChanged.invoke(index);
}

void Dropdown::prepare(Element& element) {
  Control::prepare(element);
  // `options` can change without `setValue`, so the index is checked again here.
  if (caption) caption->setText(value_ >= 0 && value_ < std::ssize(options) ? options[value_] : "");
}

void Dropdown::onPointerClick(const PointerEvent&) {
  tick();
  // A list that is still open goes first, or its reference would be overwritten.
  close();
  openList_ = instantiate(list, {.parent = object()});
  openList_->get<Button>()->onClick.listen(*this, [this](const Value&) { close(); });
  const Ref<ScrollView> rows = openList_->inChildren<ScrollView>();
  for (int index = 0; index < std::ssize(options); ++index) addRow(*rows->content, index);
  hangUnder(*rows->get<Rectangle>(), screenRectOf(object()).value_or(Rect()));
}

void Dropdown::addRow(SceneObject& parent, int index) {
  const Ref<SceneObject> added = instantiate(row, {.parent = parent});
  added->inChildren<Text>()->setText(options[index]);
  added->inChildren<Icon>()->setEnabled(index == value_);
  // The index is captured by value, as the loop is long over when the row is clicked.
  added->get<Button>()->onClick.listen(*this, [this, index](const Value&) {
    close();
    setValue(index);
  });
}

void Dropdown::close() { destroy(std::exchange(openList_, {})); }

void Dropdown::onDisable() {
  Control::onDisable();
  close();
}

}  // namespace kelvard
