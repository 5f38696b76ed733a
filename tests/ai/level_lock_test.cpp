#include <gtest/gtest.h>

#include <optional>

#include "ai/menus/campaign.h"
#include "app/component_types.h"
#include "fixtures/test_world.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/control.h"

namespace kelvard {
namespace {

// The level screen opens as many levels as the store says were passed; anything out of range opens the first only.
TEST(LevelLock, OpensTheStoredCountOfLevelsInOrder) {
  struct Case {
    std::optional<int> stored;
    int open;
  };
  for (const Case& c : {Case{std::nullopt, 1}, Case{0, 1}, Case{3, 3}, Case{80, 80}, Case{81, 1}, Case{-2, 1}}) {
    TestWorld world{{.registry = gameRegistry()}};
    if (c.stored) preferences().setInt("LevelPassed", *c.stored);
    scenes().load("LevelSelect");
    world.runFrames(2);
    const auto& lock = world.get<LevelManagerLock>("Screen/Panel/Grid");
    ASSERT_EQ(lock.levels.size(), 80u);
    int open = 0;
    for (const Ref<Control>& level : lock.levels) open += level->interactable ? 1 : 0;
    EXPECT_EQ(open, c.open) << "stored " << c.stored.value_or(-99);
    EXPECT_TRUE(lock.levels.front()->interactable);
    EXPECT_EQ(lock.levels[c.open - 1]->object().name(), "L" + std::to_string(c.open));
  }
}

}  // namespace
}  // namespace kelvard
