/*
 * Creates opponents at run time and checks the names and colours they receive from the scene's
 * shared name list and palette.
 */
#include <gtest/gtest.h>

#include <set>

#include "app/component_types.h"
#include "fixtures/test_world.h"
#include "vehicles/racing/laps_manager.h"
#include "vehicles/racing/race_cars.h"

namespace kelvard {
namespace {

TEST(Opponents, FiveNamesGoToFiveCarsOnceAndTheSixthKeepsItsOwn) {
  TestWorld world({.registry = gameRegistry()});
  world.build(R"(
Names: {components: {RandomCarNames: {names: [Vex, Rook, Nova, Kite, Blaze]}}}
Palette: {components: {RandomColorManager: {}}}
)");
  world.get<RandomColorManager>("Palette").colors = {kRed, {0, 1, 0, 1}};
  std::set<std::string> names;
  // Six cars draw from five names. The set drops duplicates, so finding all five names plus
  // "Template" proves that no name was given twice and that the sixth car kept its own.
  for (int i = 0; i < 6; ++i) {
    const Ref<SceneObject> car = createObject("Template");
    car->add<CarLaps>();
    car->add<CarRandomColor>();
    names.insert(car->name());
    const Color colour = car->get<CarLaps>()->carColor;
    // The extra parentheses keep the commas inside the braces from splitting the macro's argument.
    EXPECT_TRUE((colour == Color(kRed) || colour == Color{0, 1, 0, 1})) << "a colour of the shop's palette";
  }
  EXPECT_EQ(names, (std::set<std::string>{"Vex", "Rook", "Nova", "Kite", "Blaze", "Template"}));
}

TEST(Opponents, WithoutAPaletteEveryChannelIsAtLeastATenth) {
  TestWorld world({.registry = gameRegistry()});
  world.build("Palette: {components: {RandomColorManager: {}}}");
  // The colours are random, so the lower bound is checked over fifty draws.
  for (int i = 0; i < 50; ++i) {
    const Color colour = RandomColorManager::getRandomColor();
    EXPECT_GE(std::min({colour.r, colour.g, colour.b}), 0.1f);
    EXPECT_EQ(colour.a, 1);
  }
}

}  // namespace
}  // namespace kelvard
