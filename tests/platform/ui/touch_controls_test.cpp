/*
 * Checks how the on-screen stick, look pad and buttons turn fingers into the axes and keys that
 * the game reads from TouchInput. The fixture builds the controls and locks the cursor, then the
 * tests move numbered fingers frame by frame and compare the result.
 */
#include "platform/ui/touch_controls.h"

#include "platform/ui/screen_fixture.h"

namespace kelvard {
namespace {

class TouchControlsTest : public ScreenTest {
 protected:
  TouchControlsTest() {
    show("Controls: {use: ui/TouchControls}");
    TouchInput::setCursorLocked(true);
  }
};

TEST_F(TouchControlsTest, TwoFingersWorkStickAndLookPadAtOnce) {
  const Vec2 stick = middleOf("Stick"), pad(700, 500);
  send({down(stick, 1), down(pad, 2)});
  // The stick's push is cut to length 1, so a diagonal gives 0.707 on both axes and also presses W
  // and D. The pad turns a movement of 50 into 5, a tenth.
  send({move(stick + Vec2(100, 100), 1), move(pad + Vec2(50, -20), 2)});
  EXPECT_NEAR(TouchInput::axis(Axis::Horizontal), 0.707f, 0.001f);
  EXPECT_NEAR(TouchInput::axis(Axis::Vertical), 0.707f, 0.001f);
  EXPECT_TRUE(TouchInput::wasPressed(Key::W) && TouchInput::isHeld(Key::D));
  EXPECT_FLOAT_EQ(TouchInput::axis(Axis::MouseX), 5);
  EXPECT_FLOAT_EQ(TouchInput::axis(Axis::MouseY), -2);
  EXPECT_FALSE(TouchInput::isHeld(Key::Mouse0));

  send({up(pad + Vec2(50, -20), 2)});
  EXPECT_EQ(TouchInput::axis(Axis::MouseX), 0);
  EXPECT_TRUE(TouchInput::isHeld(Key::W));
  send({up(stick + Vec2(100, 100), 1)});
  EXPECT_TRUE(TouchInput::wasReleased(Key::W));
  EXPECT_EQ(TouchInput::axis(Axis::Vertical), 0);
}

TEST_F(TouchControlsTest, TheFireButtonLooksWhileHeldAndLetsGoWhenHidden) {
  const Vec2 fire = middleOf("Fire");
  send({down(fire), move(fire + Vec2(-200, 0))});
  EXPECT_TRUE(TouchInput::isHeld(Key::Mouse0));
  EXPECT_FLOAT_EQ(TouchInput::axis(Axis::MouseX), -20);
  // The finger is still down here; hiding the control has to release the key by itself, or the gun
  // would go on firing.
  object("Controls").setActive(false);
  world.runFrames(1);
  EXPECT_FALSE(TouchInput::isHeld(Key::Mouse0));
}

TEST_F(TouchControlsTest, AControlWithoutOutputOnlyNoticesTheFinger) {
  TouchButton& jump = get<TouchButton>("Jump");
  jump.setOutputEnabled(false);
  send({down(middleOf("Jump")), move({300, 400})});
  EXPECT_TRUE(jump.isPressed());
  EXPECT_EQ(jump.pointerPosition(), Vec2(300, 400));
  EXPECT_FALSE(TouchInput::isHeld(Key::Space));
}

TEST_F(TouchControlsTest, KeyboardAndButtonShareAKeyAndEscapeActsAsTab) {
  send({down(middleOf("Jump")), KeyEvent{Key::Space, true}});
  // The keyboard lets go of Space while the finger still rests on Jump, so the key stays held
  // until both are gone.
  send({KeyEvent{Key::Space, false}});
  EXPECT_TRUE(TouchInput::isHeld(Key::Space));
  press(Key::Escape);
  EXPECT_TRUE(TouchInput::wasPressed(Key::Tab));
  // Losing the focus drops keys and fingers alike, although no release was sent for A or for the
  // finger on Jump.
  send({KeyEvent{Key::A, true}, FocusLostEvent{}});
  world.runFrames(1);
  EXPECT_FALSE(TouchInput::isHeld(Key::Space) || TouchInput::isHeld(Key::A) || TouchInput::isHeld(Key::Tab));
}

TEST_F(TouchControlsTest, ControlsShowOnlyForFingersOrWhileEdited) {
  tap({700, 500});
  EXPECT_TRUE(input().showsTouchControls());
  send({MouseMoveEvent{{}, {3, 0}}});
  EXPECT_FALSE(input().showsTouchControls());
  TouchInput::setEditingControls(true);
  EXPECT_TRUE(input().showsTouchControls());
}

}  // namespace
}  // namespace kelvard
