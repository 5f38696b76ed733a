/*
 * Covers two helpers of the menu: the renaming of a room when its master leaves, and the selection
 * of one button within a group. Rooms are checked by pattern because the new number is not fixed.
 * Buttons share the MenuButtonHandler, which tracks the active ones, so it has to be in the scene
 * with them.
 */
#include <gtest/gtest.h>

#include <regex>

#include "app/component_types.h"
#include "core/menus/menu_button.h"
#include "fixtures/test_world.h"

namespace kelvard {
namespace {

TEST(MenuButtons, ALeavingMasterDrawsTheRoomNumberAnew) {
  TestWorld world({.registry = gameRegistry()});
  const struct {
    std::string_view room;
    std::string pattern;
  } cases[] = {
      {"Room 4821: DM", "Room \\d{1,4}"}, {"Den: TDM", "Den\\d{1,4}"},
      {"Room4821", "Room\\d{1,4}"},       {"ab12: GunGame", "ab12\\d{1,4}"},  // only four digits count as a number
      {"1234: DM", "\\d{1,4}"},
  };
  for (const auto& [room, pattern] : cases) {
    // regex_match must cover the whole string, so a leftover ": DM" would fail. "Room 4821: DM"
    // keeps "Room " and gets a new number, while "ab12" keeps its two digits and has the number
    // appended.
    const std::string renamed = renamedRoom(room);
    EXPECT_TRUE(std::regex_match(renamed, std::regex(pattern))) << room << " became " << renamed;
  }
}

TEST(MenuButtons, OneButtonOfAGroupIsSelected) {
  TestWorld world({.registry = gameRegistry()});
  world.build(R"(
Handler: {components: {MenuButtonHandler: {}}}
A: {components: {Image: {color: "#202020"}, MenuButton: {kind: mode, SelectedColor: "#ff0000", action: None}}}
B: {components: {Image: {color: "#202020"}, MenuButton: {kind: mode, SelectedColor: "#ff0000", action: None}}}
)");
  MenuButton& a = world.get<MenuButton>("A");
  MenuButton& b = world.get<MenuButton>("B");
  // An empty event stands for a click made by code; a clickTime of 1 marks a real press. Both
  // select, but only the press shrinks the button. Selecting B returns A to its NormalColor and
  // leaves one entry in ActiveButtons, as both share the kind "mode".
  a.Click({});
  b.Click({.clickTime = 1});
  EXPECT_LT(world.object("B").localScale().x, 1) << "a finger's press gives way";
  EXPECT_EQ(world.object("A").localScale().x, 1) << "a click that code made does not";
  EXPECT_EQ(b.curColor, Color(b.SelectedColor));
  EXPECT_EQ(a.curColor, a.NormalColor);
  EXPECT_EQ(MenuButtonHandler::instance->ActiveButtons.size(), 1);
  world.runFor(0.5);
  EXPECT_NEAR(world.object("B").localScale().x, 1, 1e-3) << "a pressed button springs back";
}

}  // namespace
}  // namespace kelvard
