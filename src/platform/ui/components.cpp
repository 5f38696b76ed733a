/*
 * Registers the interface's settings types and its widgets, from canvases to touch controls, in a
 * single call; a widget type added to the interface needs a place in these lists to be registered
 * with them.
 */
#include "platform/content/registry.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/input_field.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/slider.h"
#include "platform/ui/touch_controls.h"

namespace kelvard {

void registerInterfaceComponents(Registry& registry) {
  registry.addSettings<Palette>();
  registry.addSettings<TextStyles>();
  registry.add<Canvas, CanvasGroup, Rectangle, Layout, Text, Icon, Image>();
  registry.add<Button, Toggle, Slider, Dropdown, InputField, ScrollView>();
  registry.add<TouchButton, TouchStick, LookPad, ControlsHint>();
}

}  // namespace kelvard
