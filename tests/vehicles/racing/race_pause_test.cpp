/*
 * Plays a race up to its pause through the game's own screens, then checks that the panel leaves
 * the car in view and that Escape goes back to the lap. Scripts drive the game by on-screen text
 * and names, while the geometry is read inside the running playthrough between two of them. The
 * second script continues from the paused state the first one leaves, so their order matters.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/component_types.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/scene/objects.h"
#include "platform/storage/temporary_folder.h"
#include "platform/ui/inspection.h"
#include "playtest/playthrough.h"
#include "playtest/script_player.h"
#include "vehicles/racing/race_start.h"

namespace kelvard {
namespace {

bool play(Playthrough& playthrough, const TemporaryFolder& folder, const std::string& name, const std::string& lines) {
  std::ostringstream report;
  const bool held = playScript(folder.write(name, "client ann\n" + lines), playthrough, report, false);
  EXPECT_TRUE(held) << report.str();
  return held;
}

TEST(RacePause, ThePlayersCarStaysInSightBesideThePanelAndEscapeGoesBackToTheRace) {
  Playthrough playthrough(shippedContent(), {});
  const TemporaryFolder folder;
  // A failed first script ends the test here, as the checks below need the paused race it leaves
  // behind.
  ASSERT_TRUE(play(playthrough, folder, "start.play",
                   "until 5 scene LOGIN\ntap \"Racing\"\nuntil 5 scene _Menu\ntap \"Race\"\ntap \"PLAY\"\n"
                   "until 5 scene Drift_RaceTrack\nuntil 3 text \"LAP 1/3\"\nwait 2\n"
                   "tap name=Menu\nuntil 2 text \"Paused\"\nexpect not text \"LAP 1/3\"\n"));
  playthrough.inside([] {
    const Ref<CarController> car = (*CarSceneRegistry::instance)->activePlayer;
    const Vec3 onScreen = Camera::main()->worldToScreen(car->object().position() + kUp * 0.7f);
    const Vec2 point(onScreen);
    // A point behind the camera can still project to plausible x and y, so depth is checked before
    // the screen rectangle.
    ASSERT_GT(onScreen.z, 0) << "the car is behind the camera";
    const Rect screen{0, 0, screenSize().x, screenSize().y};
    EXPECT_TRUE(screen.contains(point)) << "the car is off the screen at " << point.x << ", " << point.y;
    const std::optional<Rect> card = screenRectOf(*findObject("Pause/Panel/Card"));
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->contains(point)) << "the pause panel covers the car at " << point.x << ", " << point.y;
  });
  play(playthrough, folder, "resume.play", "press Escape\nuntil 1 not text \"Paused\"\nexpect text \"LAP 1/3\"\n");
}

}  // namespace
}  // namespace kelvard
