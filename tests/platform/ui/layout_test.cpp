/*
 * Checks where rectangles end up and which texts are shown, by building small trees and comparing
 * screen rectangles with sums worked out by hand. Sizes in the content are units of a 1280 x 720
 * screen, which the canvas scales to the real one, while rectOf and middleOf answer in screen
 * points.
 */
#include "platform/ui/canvas.h"
#include "platform/ui/rectangle.h"
#include "platform/ui/screen_fixture.h"
#include "platform/ui/text.h"

namespace kelvard {
namespace {

using LayoutTest = ScreenTest;
using testing::ElementsAre;

TEST_F(LayoutTest, AnchorsKeepToTheirCornerOnEveryShapeOfScreen) {
  show("Box: {components: {Rectangle: {anchor: TopRight, width: 200, height: 100, margin: 20}}}");
  // The scale is the smaller of width / 1280 and height / 720. For 640 x 480 that is 0.5, so x =
  // 640 - 10 - 100 = 530; for 2400 x 1080 it is 1.5, so x = 2400 - 30 - 300 = 2070.
  const std::pair<Resolution, Rect> cases[] = {
      {{1280, 720}, {1060, 600, 200, 100}}, {{640, 480}, {530, 420, 100, 50}}, {{2400, 1080}, {2070, 900, 300, 150}}};
  for (const auto& [size, expected] : cases) {
    display().setMode(size, false);
    EXPECT_EQ(rectOf("Box"), expected) << size.width;
  }
}

TEST_F(LayoutTest, ARowSharesWhatIsLeftAndSkipsHiddenAndAnchoredChildren) {
  show(R"(Row: {components: {Layout: {flow: Row, padding: 10, spacing: 20}}, children: {
      Fixed: {components: {Rectangle: {width: 220, height: 100}}},
      Hidden: {active: false, components: {Rectangle: {width: 500}}},
      Badge: {components: {Rectangle: {anchor: BottomLeft, width: 8, height: 8}}},
      A: {use: ui/Spacer}, B: {use: ui/Spacer}}})");
  EXPECT_EQ(rectOf("Fixed"), (Rect{10, 310, 220, 100}));
  // The spacers split 1280 - 2 * 10 - 220 - 2 * 20 = 1000 into 500 each. Hidden and Badge take
  // neither width nor a gap, and Badge ignores the padding.
  EXPECT_EQ(rectOf("A"), (Rect{250, 10, 500, 700}));
  EXPECT_EQ(rectOf("B"), (Rect{770, 10, 500, 700}));
  EXPECT_EQ(rectOf("Badge"), (Rect{0, 0, 8, 8}));
}

TEST_F(LayoutTest, APanelGrowsWithItsWrappedTextAndItsGrid) {
  show(R"(Panel: {use: ui/Panel, components: {Rectangle: {anchor: Top, width: 300}}, children: {
      Words: {use: ui/Paragraph, with: {text: Short}},
      Grid: {components: {Layout: {flow: Grid, cell: [100, 50], spacing: 10}}, children: {A: {}, B: {}, C: {}}}}})");
  const float oneLine = rectOf("Words").height;
  // Inside the padding of 28 a width of 244 is left, enough for two cells of 100 but not three. C
  // wraps below A, and the grid is 50 + 10 + 50 = 110 high.
  EXPECT_EQ(rectOf("Panel").height, 28 + oneLine + 16 + 110 + 28);
  EXPECT_EQ(rectOf("C").x, rectOf("A").x);
  get<Text>("Words").setText("Several words that cannot share one line");
  EXPECT_NEAR(rectOf("Panel").height, 28 + 2 * oneLine + 16 + 110 + 28, 1);
}

TEST_F(LayoutTest, CodePlacesARectangleByScreenPoints) {
  display().setMode({2560, 1440}, false);
  show("Box: {components: {Rectangle: {anchor: BottomRight, width: 50, height: 50}}}");
  Rectangle& box = get<Rectangle>("Box");
  box.offset = box.offsetToReach({400, 300});
  EXPECT_EQ(middleOf("Box"), Vec2(400, 300));
  box.offset = {};
  box.setScreenPosition({1000, 200});
  EXPECT_EQ(middleOf("Box"), Vec2(1000, 200));
}

TEST_F(LayoutTest, WhatAPlayerTypedIsNeverReadAsTags) {
  show("Line: {use: ui/Label}");
  Text& line = get<Text>("Line");
  const std::string typed = "</color><color=red><b><lt>é";
  // Only the outer colour tag is obeyed and vanishes; a lone < and a tag with an unknown colour
  // stay visible as written.
  line.setText("<color=#FF8800>" + escapeTags(typed) + "</color> 1<2 <color=nope>");
  EXPECT_THAT(texts(), ElementsAre(typed + " 1<2 <color=nope>"));
  line.setPlainText(typed);
  EXPECT_THAT(texts(), ElementsAre(typed));
  line.setText("a\xff\xc0\xbc\xe2\x82");
  EXPECT_THAT(texts(), ElementsAre("a���"));
  world.get<Canvas>("Screen").setEnabled(false);
  EXPECT_THAT(texts(), ElementsAre());
}

TEST_F(LayoutTest, AMisspeltColourStyleOrIconIsRefusedWithASuggestion) {
  const std::pair<std::string, std::string> cases[] = {
      {"Image: {color: acent}", "accent"}, {"Text: {style: titel}", "title"}, {"Icon: {icon: acount}", "account"}};
  for (const auto& [component, suggestion] : cases) {
    EXPECT_THAT([&] { world.build("Bad: {components: {" + component + "}}"); },
                testing::ThrowsMessage<ContentError>(testing::HasSubstr(suggestion)));
  }
}

}  // namespace
}  // namespace kelvard
