#include <gtest/gtest.h>

#include <cstdlib>
#include <span>

#include "app/component_types.h"
#include "platform/animation/clip_player.h"
#include "platform/math/rotation.h"
#include "platform/render/camera.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/scene/objects.h"
#include "platform/scene/scenes.h"
#include "platform/storage/temporary_folder.h"
#include "playtest/playthrough.h"

namespace kelvard {
namespace {

/// Where a player may stand and look in a map, by the camera that the map's scene holds.
struct View {
  const char* name;
  Vec3 eye, look;
};

// From the eyes of a player: the spawn lanes, the streets on either side, the square, a room, a hall's roof, and a
// sweep of the whole town from above its roofs.
constexpr View kEmpireViews[] = {
    {"south_lane", {-30, 1.7f, -56}, {-5, 2, -40}},
    {"south_banners", {-20, 1.7f, -48}, {-5, 4, -60}},
    {"west_street", {-54, 1.7f, -40}, {-52, 2.5f, 0}},
    {"east_street", {54, 1.7f, 40}, {52, 2.5f, 0}},
    {"to_the_square", {0, 1.7f, -36}, {0, 3, 0}},
    {"square", {-9, 1.7f, -14}, {8, 4, 10}},
    {"clock_tower", {3, 1.7f, 5}, {24, 12, 25}},
    {"room", {-12.5f, 1.7f, -21.5f}, {-8, 1.4f, -28}},
    {"hall", {24, 1.7f, -13}, {14, 1.5f, -8}},
    {"hall_roof", {21, 6.2f, -12}, {-10, 3, 10}},
    {"north_lane", {30, 1.7f, 56}, {5, 2, 40}},
    {"over_the_roofs", {-45, 26, -62}, {0, 0, 0}},
    {"both_sides", {-2, 1.7f, -30}, {0, 1.2f, 0}},
    {"forty_metres", {0, 1.7f, -57}, {-38.5f, 1.2f, -53.5f}},
    {"from_a_window", {-5.5f, 1.6f, -22}, {-4.5f, 1.1f, -17}},
    {"close_up", {-7, 1.6f, -12.5f}, {-5, 1.1f, -17}},
};

// From the eyes of a player in the docks: both starts, the quay, the yard, the cranes, the warehouse and its gallery,
// an office's roof, the lane behind the warehouse, the sea beyond the quay, and a sweep over the whole yard.
constexpr View kHarborViews[] = {
    {"west_start", {-60, 1.7f, -2}, {0, 2, 0}},
    {"east_start", {60, 1.7f, 8}, {0, 2, 0}},
    {"quay", {-40, 1.7f, 40}, {40, 3, 38}},
    {"yard", {-30, 1.7f, 0}, {30, 2, 5}},
    {"cranes", {-10, 1.7f, 20}, {24, 15, 35}},
    {"warehouse", {-12, 1.7f, -30}, {12, 2, -28}},
    {"gallery", {-8, 5.3f, -38}, {10, 2, -20}},
    {"office_roof", {50, 6.2f, -28}, {0, 2, 0}},
    {"lane", {-30, 1.7f, -45}, {30, 2, -44}},
    {"over_the_docks", {-60, 26, -52}, {0, 0, 0}},
    {"across_the_water", {50, 1.7f, 43}, {110, 6, 150}},
    {"both_sides", {-34, 1.7f, -11.5f}, {0, 1.2f, -12}},
    {"forty_metres", {-40, 1.7f, 21.5f}, {0, 1.2f, 20.3f}},
};

// From the eyes of a player in the desert: both camps, the track into the base, the crossroads, beside the helipad,
// the hangar, the tracks in from the west and the east, a camp's fence from the dunes beside it, and a sweep over the
// whole base as from the helicopter.
constexpr View kOutpostViews[] = {
    {"south_camp", {4, 1.7f, -92}, {0, 2, 0}},     {"north_camp", {-4, 1.7f, 92}, {0, 2, 0}},
    {"into_the_base", {-4, 1.7f, -56}, {0, 3, 0}}, {"crossroads", {-10, 1.7f, -8}, {30, 3, 30}},
    {"helipad", {33, 1.7f, 18}, {-20, 3, -20}},    {"hangar", {-26, 1.7f, -34}, {-26, 3, 10}},
    {"west_track", {-90, 1.7f, -4}, {0, 3, 0}},    {"east_track", {120, 1.7f, 0}, {0, 3, 0}},
    {"camp_fence", {26, 2.6f, -60}, {0, 2, -100}}, {"over_the_base", {60, 40, -90}, {0, 0, 0}},
};

/// Where a map's full match stands: one of each side side by side, to be told apart from 40 m, and seven of each
/// side facing each other across the middle, along Z or along X.
struct Lineup {
  Vec3 pair;
  float pairTurn;
  bool acrossX;
  Vec3 middle;
};

constexpr Lineup kEmpireLineup{{-40, 0, -53}, 90, false, {0, 0, 0}};
constexpr Lineup kHarborLineup{{-1, 0, 19.8f}, 270, true, {0, 0, -12}};
constexpr Lineup kOutpostLineup{{-10, 0, -40}, 0, false, {0, 0, -20}};

/// A figure of each team's default character with a rifle in its hands, as the players of a match stand.
const char* const kFigure = R"(
model: figures/FIGURE
components:
  ClipPlayer: {model: figures/FIGURE, clip: Idle, wrapMode: Loop}
children:
  "**/Weapon": {children: {Rifle: {model: weapons/carried/rifle}}}
)";

ContentFolders withFigures(const TemporaryFolder& folder) {
  for (const char* name : {"Soldier0", "Mercenary0"}) {
    std::string text = kFigure;
    for (size_t at = text.find("FIGURE"); at != text.npos; at = text.find("FIGURE")) text.replace(at, 6, name);
    folder.write(fmt::format("templates/lineup/{}.yaml", name), text);
  }
  ContentFolders folders = ContentFolders::shipped();
  folders.content.push_back(folder.path());
  return folders;
}

/// The game's pictures of one map, with what each cost to draw. Writes them into $KELVARD_PICTURES if it is set.
class MapViews : public testing::Test {
 protected:
  void SetUp() override {
    try {
      renderer.emplace();
    } catch (const std::exception& failure) {
      GTEST_SKIP() << "no pictures without OpenGL ES 3.0: " << failure.what();
    }
    play.select("ann");
    play.wait(0.5);
  }

  /// With the spawn barriers of a team match standing, as in the busiest views.
  void load(const std::string& scene) {
    play.inside([&] { scenes().load(scene); });
    play.wait(0.5);
    play.inside([&] {
      for (const Ref<SceneObject>& root : rootObjects())
        if (root->name() == "Barriers") root->setActive(true);
    });
    play.wait(0.5);
  }

  DrawCounts look(const View& view) {
    play.inside([&] {
      const Ref<SceneObject> camera = findWithTag(kMainCameraTag);
      ASSERT_TRUE(camera) << "the scene has no camera";
      // The scene's camera may turn by itself; here it stands where it is put.
      if (const auto clips = camera->get<ClipPlayer>()) clips->setEnabled(false);
      camera->setPosition(view.eye);
      camera->setRotation(lookRotation(view.look - view.eye));
    });
    play.wait(0.1);
    return play.inside([&] {
      const Texture picture = renderer->takePicture();
      if (const char* folder = std::getenv("KELVARD_PICTURES"))
        picture.savePng(std::string(folder) + "/" + view.name + ".png");
      return renderer->counts();
    });
  }

  /// Sixteen players, as the lineup stands them.
  void addPlayers(const Lineup& lineup) {
    play.inside([&] {
      instantiate(Template::find("lineup/Soldier0"), lineup.pair, fromEuler(0, lineup.pairTurn - 10, 0));
      instantiate(Template::find("lineup/Mercenary0"), lineup.pair + Vec3(3, 0, -1),
                  fromEuler(0, lineup.pairTurn + 10, 0));
      for (int i = 0; i < 14; ++i) {
        const bool soldier = i % 2 == 0;
        const float side = soldier ? -1.0f : 1.0f;
        const float along = -9.0f + (i / 2) * 3.0f, across = side * (16.0f + (i % 4));
        const Vec3 place = lineup.middle + (lineup.acrossX ? Vec3(across, 0, along) : Vec3(along, 0, across));
        const float facing = (soldier ? 0.0f : 180.0f) + (lineup.acrossX ? 90.0f : 0.0f);
        instantiate(Template::find(soldier ? "lineup/Soldier0" : "lineup/Mercenary0"), place, fromEuler(0, facing, 0));
      }
    });
  }

  void expectWithinBudget(std::span<const View> views) {
    for (const View& view : views) {
      const DrawCounts counts = look(view);
      EXPECT_LE(counts.drawCalls, 150) << view.name;
      EXPECT_LE(counts.triangles, 200'000) << view.name;
      std::printf("%-16s %4d draw calls %7d triangles %7d in shadows\n", view.name, counts.drawCalls, counts.triangles,
                  counts.shadowTriangles);
    }
  }

  std::optional<OffscreenRenderer> renderer;
  TemporaryFolder lineup;
  Playthrough play{std::make_shared<Content>(gameRegistry(), withFigures(lineup)), {}};
};

TEST_F(MapViews, EveryViewOfAFullMatchInEmpireKeepsWithinTheDrawingBudget) {
  load("Empire");
  addPlayers(kEmpireLineup);
  expectWithinBudget(kEmpireViews);
}

TEST_F(MapViews, EveryViewOfAFullMatchInHarborKeepsWithinTheDrawingBudget) {
  load("Harbor");
  addPlayers(kHarborLineup);
  expectWithinBudget(kHarborViews);
}

TEST_F(MapViews, EveryViewOfAFullMatchInOutpostKeepsWithinTheDrawingBudget) {
  load("Outpost");
  addPlayers(kOutpostLineup);
  expectWithinBudget(kOutpostViews);
}

}  // namespace
}  // namespace kelvard
