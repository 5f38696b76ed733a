/*
 * Lays marks by hand on a strip limited to eight and checks that each returned index can be passed
 * back to link the next mark, and that indexes far out of range still give a mark.
 */
#include "vehicles/models/skidmarks.h"
#include "fixtures/test_world.h"

namespace kelvard {
namespace {

TEST(Skidmarks, ATrailJoinsItsMarksSkipsCloseOnesAndTakesNoHarmFromAPeersIndexes) {
  TestWorld world({.registry = registryOf<SkidmarkStrip>()});
  world.build("Strip: {components: {SkidmarkStrip: {maxMarks: 8}}}");
  SkidmarkStrip& strip = world.get<SkidmarkStrip>("Strip");
  const int first = strip.AddSkidMark({0, 0, 0}, kUp, 0.5f, -1);
  const int second = strip.AddSkidMark({0, 0, 1}, kUp, 0.5f, first);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(strip.AddSkidMark({0, 0, 1.1f}, kUp, 0.5f, second), second) << "too close to the last mark";
  EXPECT_NEAR(length(strip.skidmarks[1].posl - strip.skidmarks[1].posr), strip.markWidth, 1e-4);
  EXPECT_EQ(strip.AddSkidMark({0, 0, 2}, kUp, -0.1f, second), -1);
  for (const int hostile : {-7, 1 << 30}) {
    const int made = strip.AddSkidMark({0, 0, 5}, kUp, 0.5f, hostile);
    EXPECT_GE(made, 0) << "index " << hostile;
  }
  for (int mark = 0; mark < 20; ++mark) strip.AddSkidMark({0, 0, 10.0f + static_cast<float>(mark)}, kUp, 1, mark);
  world.runFrames(1);  // the mesh of a full ring is rebuilt
  // The count goes on past the limit of 8: 2 joined marks, 2 from the out-of-range indexes and 20
  // from the loop, while the close call and the one given -0.1 add none.
  EXPECT_EQ(strip.numMarks, 24);
}

}  // namespace
}  // namespace kelvard
