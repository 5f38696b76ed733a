#include <gtest/gtest.h>

#include <sstream>

#include "app/component_types.h"
#include "platform/scene/objects.h"
#include "platform/storage/temporary_folder.h"
#include "platform/ui/inspection.h"
#include "playtest/playthrough.h"
#include "playtest/script_player.h"

namespace kelvard {
namespace {

bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The props' hiding clock, the longest line of the band under the match's top bar, keeps clear of the kill feed and
// the chat beside it, on a wide phone and on a tablet.
TEST(HudBand, TheHidingClockOfPropHuntKeepsClearOfTheFeedAndTheChat) {
  for (const Resolution size : {Resolution{1280, 720}, Resolution{2400, 1080}, Resolution{1024, 768}}) {
    SCOPED_TRACE(size.width);
    Playthrough play(shippedContent(), {.screenSize = size});
    const TemporaryFolder folder;
    std::ostringstream report;
    ASSERT_TRUE(playScript(folder.write("hide.play", R"(client ann
until 5 scene LOGIN
tap "Play as guest"
tap "Europe"
until 5 scene Main
tap "New room"
tap "Prop hunt"
tap "Create room"
until 10 scene Empire
until 5 text "Props Hiding Match begins in"
)"),
                           play, report, false))
        << report.str();
    play.inside([] {
      const auto rectOf = [](std::string_view name) {
        const Ref<SceneObject> object = findObject(name);
        return object ? screenRectOf(*object) : std::nullopt;
      };
      const std::optional<Rect> hint = rectOf("Hint"), feed = rectOf("Feed"), chat = rectOf("Chat");
      ASSERT_TRUE(hint && feed && chat);
      EXPECT_FALSE(overlap(*hint, *feed));
      EXPECT_FALSE(overlap(*hint, *chat));
    });
  }
}

}  // namespace
}  // namespace kelvard
