/*
 * Drives buttons, fields, lists and other controls with input events and checks both what they
 * report and what is left for the game. A test builds its controls under the Screen object from a
 * content string, sends gestures that last one frame, then reads click counts, visible texts or
 * TouchInput. Counts, focus and active covers carry over from one step of a test to the next, so
 * the order of the steps matters.
 */
#include "platform/audio/mixer.h"
#include "platform/ui/button.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/gui.h"
#include "platform/ui/input_field.h"
#include "platform/ui/screen_fixture.h"
#include "platform/ui/slider.h"

namespace kelvard {
namespace {

using testing::ElementsAre;

class GuiWindow final : public Component {
 public:
  int clicks = 0;

 private:
  // The button call tells whether it was clicked in this pass. Adding the answer up makes a click
  // that is heard in two passes show as 2.
  void onGui() override { clicks += Gui{.depth = -1}.button({100, 100, 200, 50}, "Start"); }
};

class ControlsTest : public ScreenTest {
 protected:
  ControlsTest() : ScreenTest(registryOf<GuiWindow>()) {}

  void countClicksOf(const std::string& name) {
    get<Button>(name).onClick.listen(get<Button>(name), [this](const Value&) { ++clicks; });
  }

  int clicks = 0;
};

TEST_F(ControlsTest, AButtonClicksOnlyWhenReleasedOnItUncoveredAndInteractable) {
  show("Go: {use: ui/Button, with: {text: Go}}, Cover: {use: ui/Backdrop, active: false}");
  countClicksOf("Go");
  const Vec2 middle = middleOf("Go");
  EXPECT_TRUE(touchReaches(middle, object("Label")));
  tap(middle);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(mixer().takePlayed("ui_tick"));

  // Three ways to spoil a click: release outside the button, lose the focus between press and
  // release, or tap while interactable is off. The count has to stay at 1.
  send({down(middle), up({5, 5})});
  send({down(middle), FocusLostEvent{}, up(middle)});
  get<Button>("Go").interactable = false;
  tap(middle);
  get<Button>("Go").interactable = true;
  object("Cover").setActive(true);
  EXPECT_FALSE(touchReaches(middle, object("Go")));
  tap(middle);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, EscapePressesTheFrontmostBackButtonInReachOrGoesOnToTheGame) {
  show(
      "Page: {use: ui/Column, children: {Leave: {use: ui/Button, components: {Button: {back: true}}},"
      "  Dialog: {use: ui/Row, children: {Other: {use: ui/Button}, Close: {use: ui/Button, components: {Button: {back: "
      "true}}}}},"
      "  Field: {use: ui/InputField}}},"
      "Cover: {use: ui/Backdrop, active: false}");
  int leaves = 0, closes = 0;
  get<Button>("Leave").onClick.listen(get<Button>("Leave"), [&](const Value&) { ++leaves; });
  get<Button>("Close").onClick.listen(get<Button>("Close"), [&](const Value&) { ++closes; });
  countClicksOf("Other");
  const auto escape = [&] {
    // Both counts are totals since the start, so a pair that repeats means Escape pressed neither
    // button.
    press(Key::Escape);
    return std::pair(leaves, closes);
  };
  EXPECT_EQ(escape(), std::pair(0, 1)) << "the dialog on top closes first";
  EXPECT_FALSE(TouchInput::wasPressed(Key::Escape)) << "the game does not see the key the interface took";
  object("Dialog").setActive(false);
  EXPECT_EQ(escape(), std::pair(1, 1));
  tap(middleOf("Field"));
  EXPECT_EQ(escape(), std::pair(1, 1)) << "Escape only ends the typing";
  EXPECT_FALSE(get<InputField>("Field").isFocused());
  // The step before ended the typing, so now the cover alone keeps Leave out of reach, and the key
  // goes on to the game.
  object("Cover").setActive(true);
  EXPECT_EQ(escape(), std::pair(1, 1)) << "a covered button cannot be reached";
  EXPECT_TRUE(TouchInput::wasPressed(Key::Escape));
  EXPECT_EQ(clicks, 0);
}

TEST_F(ControlsTest, AHintNamesTheControlsOfWhoeverPlays) {
  show(
      "Keys: {use: ui/Label, with: {text: Keys}, components: {ControlsHint: {}}},"
      "Fingers: {use: ui/Label, with: {text: Fingers}, components: {ControlsHint: {touch: true}}}");
  EXPECT_THAT(texts(), ElementsAre("Keys"));
  tap({700, 500});
  EXPECT_THAT(texts(), ElementsAre("Fingers"));
  send({MouseMoveEvent{{}, {3, 0}}});
  EXPECT_THAT(texts(), ElementsAre("Keys"));
}

TEST_F(ControlsTest, AClickGoesToTheInterfaceOrToTheGunButNeverToBoth) {
  show("Go: {use: ui/Button}");
  countClicksOf("Go");
  const auto fires = [&](Vec2 at) {
    // Press and release arrive in the same frame, yet the key has to count as held for that frame,
    // or a quick click would not fire.
    send({MouseMoveEvent{at}, KeyEvent{Key::Mouse0, true}, KeyEvent{Key::Mouse0, false}});
    return TouchInput::isHeld(Key::Mouse0);
  };
  EXPECT_FALSE(fires(middleOf("Go")));
  EXPECT_TRUE(fires({5, 5}));
  TouchInput::setCursorLocked(true);
  EXPECT_TRUE(fires(middleOf("Go")));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, AFieldEditsByCharacterAndKeepsTheKeyboardFromThePlayer) {
  show("Name: {use: ui/InputField, components: {InputField: {characterLimit: 4}}}");
  InputField& field = get<InputField>("Name");
  send({KeyEvent{Key::W, true}});
  tap(middleOf("Name"));
  // The line break is dropped, and the limit of 4 counts characters, not bytes: d, é, < and b fit
  // although é takes two bytes in UTF-8, and xyz is cut off.
  send({KeyEvent{Key::D, true}, TextEvent{"dé\n<bxyz"}});
  EXPECT_EQ(field.text(), "dé<b");
  EXPECT_FALSE(TouchInput::isHeld(Key::W) || TouchInput::isHeld(Key::D));
  EXPECT_TRUE(input().wishes().typing);

  // The caret goes from the end, 4, to 2, between é and <. Backspace then takes é and Delete takes
  // <, which leaves db.
  for (const Key key : {Key::LeftArrow, Key::LeftArrow, Key::Backspace, Key::Delete}) press(key);
  field.password = true;
  EXPECT_EQ(field.text(), "db");
  EXPECT_THAT(texts(), ElementsAre("••"));

  send({KeyEvent{Key::Return, true, true}});
  EXPECT_TRUE(field.isFocused()) << "a Return that is still held";
  press(Key::Return);
  EXPECT_FALSE(field.isFocused() || TouchInput::wasPressed(Key::Return));
  field.activate();
  destroyNow(object("Name"));
  EXPECT_FALSE(input().wishes().typing);
}

TEST_F(ControlsTest, DraggingARowScrollsItsListInsteadOfClicking) {
  show(R"(List: {use: ui/List, components: {Rectangle: {height: 140}}, children: {Content: {children: {
      A: {use: ui/Button, with: {text: A}}, B: {use: ui/Button, with: {text: B}},
      C: {use: ui/Button, with: {text: C}}, D: {use: ui/Button, with: {text: D}}}}}})");
  countClicksOf("B");
  EXPECT_FALSE(touchReaches(middleOf("D"), object("D")));
  const Vec2 start = middleOf("B"), end = start + Vec2(0, 72);
  send({down(start), move(end), up(end)});
  EXPECT_EQ(clicks, 0);
  EXPECT_THAT(texts(), ElementsAre("B", "C"));
  scrollIntoView(object("D"));
  EXPECT_TRUE(touchReaches(middleOf("D"), object("D")));
}

TEST_F(ControlsTest, SliderToggleAndDropdownReportWhatThePlayerChose) {
  show(R"(Form: {use: ui/Column, children: {
      Volume: {use: ui/Slider, components: {Slider: {maxValue: 10, wholeNumbers: true}}}, Fog: {use: ui/Toggle},
      Quality: {use: ui/Dropdown, with: {options: [Low, High]}}}})");
  std::vector<Value> heard;
  for (Event* event : {&get<Slider>("Volume").onValueChanged, &get<Toggle>("Fog").onValueChanged,
                       &get<Dropdown>("Quality").onValueChanged}) {
    event->listen(get<Slider>("Volume"), [&](const Value& value) { heard.push_back(value); });
  }
  // Pressing the middle of the range 0 to 10 reports 5. Releasing far beyond the right end reports
  // 10, the limit, and nothing larger.
  send({down(middleOf("Volume")), up({5000, 0})});
  tap(middleOf("Fog"));
  tap(middleOf("Quality"));
  EXPECT_THAT(texts(), ElementsAre("Low", "Low", "High"));
  // The open list adds its options after the caption, so the last text is the option High,
  // reported as index 1.
  tap(visibleTexts().back().screenRect.center());
  EXPECT_THAT(texts(), ElementsAre("High"));
  EXPECT_TRUE(heard == (std::vector<Value>{5.0f, 10.0f, true, 1}));
}

TEST_F(ControlsTest, AButtonOfTheGuiPassIsSeenAndClickedOnce) {
  show("Window: {components: {GuiWindow: {}}}");
  world.runFrames(2);
  EXPECT_THAT(texts(), ElementsAre("Start"));
  // The GUI pass measures y from the top and touches measure it from the bottom. The button's
  // middle is 100 + 50 / 2 = 125 down, hence 720 - 125.
  tap({200, 720 - 125});
  world.runFrames(2);
  EXPECT_EQ(get<GuiWindow>("Window").clicks, 1);
}

}  // namespace
}  // namespace kelvard
