/*
 * Checks the order in which objects wake, run, go idle and are destroyed, and how copies,
 * messages, scene loads, separate applications and transforms behave. Probes write their callbacks
 * into a journal, and a test takes the journal after each step, which also empties it, so an
 * expected list holds only what happened since the last taking. Frame callbacks appear there only
 * for probes that have a reaction to them.
 */
#include <gmock/gmock.h>

#include "platform/scene/probe.h"
#include "platform/scene/scenes.h"

namespace kelvard {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// A's object is active, so its switched-off probe wakes but is not enabled. C sleeps under a
// hidden parent, and then wakes and is enabled within setActive itself. First frames follow the
// order of enabling, C before A, and come once although two frames run.
TEST(Lifecycle, ObjectsWakeWhenFirstActiveAndSwitchedOffComponentsWaitForTheirFirstFrame) {
  TestWorld world(withProbes());
  world.build(R"(
    A: {components: {Probe: {enabled: false}}}
    B: {active: false, children: {C: {components: {Probe: }}}})");
  world.runFrames(1);
  EXPECT_THAT(Probe::takeJournal(), ElementsAre("A.wake"));

  world.object("B").setActive(true);
  EXPECT_THAT(Probe::takeJournal(), ElementsAre("C.wake", "C.enable"));
  world.get<Probe>("A").setEnabled(true);
  world.runFrames(2);
  EXPECT_THAT(Probe::takeJournal(), ElementsAre("A.enable", "C.first", "A.first"));
}

TEST(Lifecycle, DestructionWaitsForTheEndOfTheFrameAndThenEmptiesEveryRef) {
  TestWorld world(withProbes());
  world.build("A: {tag: Target, children: {B: {components: {Probe: }}}}");
  world.runFrames(1);
  const Ref<Probe> probe = world.get<Probe>("A/B");
  Probe::takeJournal();

  // The delay of 0.5 s falls between the checks at 0.4 s and 0.6 s. Only the parent A is named,
  // and its child B has to go with it.
  destroy(world.object("A"), 0.5f);
  world.runFor(0.4);
  ASSERT_TRUE(probe);
  world.runFor(0.2);
  EXPECT_FALSE(probe);
  EXPECT_THROW(probe->isEnabled(), std::logic_error);
  EXPECT_FALSE(findWithTag("Target"));
  EXPECT_FALSE(findFirst<Probe>());
  EXPECT_THAT(Probe::takeJournal(), ElementsAre("B.disable", "B.destroy"));
}

// Runs five deeds in six callbacks, each pair in a world of its own. Root and Good start hidden so
// that the reactions are in place before the first wake. Bad carries a second probe, so a deed
// also strikes a neighbour on the same object.
TEST(Lifecycle, AComponentThatMisbehavesInAnyCallbackHarmsNoOther) {
  const std::map<std::string, std::function<void(Probe&)>> mischief{
      {"throws", [](Probe&) { throw std::runtime_error("broken"); }},
      {"destroys itself", [](Probe& probe) { destroyNow(probe); }},
      {"destroys its object", [](Probe& probe) { destroyNow(probe.object()); }},
      {"destroys its root", [](Probe& probe) { destroyNow(probe.object().root()); }},
      {"hides its object", [](Probe& probe) { probe.object().setActive(false); }}};
  for (const auto& [what, deed] : mischief) {
    for (const std::string callback : {"wake", "enable", "first", "frame", "disable", "destroy"}) {
      SCOPED_TRACE(what + " in " + callback);
      TestWorld world(withProbes());
      world.build(R"(
        Root: {active: false, children: {Bad: {components: {Probe: , Probe#2: }}}}
        Good: {active: false, components: {Probe: }})");
      const Ref<SceneObject> root = world.object("Root"), bad = world.object("Root/Bad");
      int frames = 0;
      bad->get<Probe>()->reactions[callback] = deed;
      world.get<Probe>("Good").reactions["frame"] = [&](Probe&) { ++frames; };

      root->setActive(true);
      world.object("Good").setActive(true);
      world.runFrames(1);
      // Destroying Bad brings on its disable and destroy callbacks where the deed has not already
      // done so. The Ref may be empty by now.
      destroy(bad);
      world.runFrames(2);

      // Good must have run in all 1 + 2 frames, and its probe must be the only one left.
      EXPECT_EQ(frames, 3);
      EXPECT_FALSE(bad);
      EXPECT_EQ(findAll<Probe>().size(), 1u);
      const auto errors = world.takeErrors();
      EXPECT_EQ(errors.empty(), what != "throws");
      // Each also holds for an empty list, so this line passes for the deeds that report no error.
      EXPECT_THAT(errors, testing::Each(HasSubstr("Probe on Root/Bad: broken")));
    }
  }
}

TEST(Lifecycle, AnIdleComponentIsPassedByInItsStepAndKeepsItsPlaceInTheOrder) {
  TestWorld world(withProbes());
  world.build("{A: {components: {Probe: }}, B: {components: {Probe: }}}");
  // An empty reaction is enough to make a probe write its frames into the journal.
  for (const char* name : {"A", "B"}) world.get<Probe>(name).reactions["frame"] = [](Probe&) {};
  world.runFrames(1);
  Probe::takeJournal();
  Probe& first = world.get<Probe>("A");

  first.setIdle(Step::Frame, true);
  world.runFrames(1);
  EXPECT_THAT(Probe::takeJournal(), ElementsAre("B.frame"));
  first.setIdle(Step::Frame, false);
  world.runFrames(1);
  EXPECT_THAT(Probe::takeJournal(), ElementsAre("A.frame", "B.frame"));

  // Going idle keeps A's place before B, but switching it off and on gives that place up and ends
  // the idleness, so A comes back behind B.
  first.setIdle(Step::Frame, true);
  first.setEnabled(false);
  first.setEnabled(true);
  world.runFrames(1);
  EXPECT_THAT(Probe::takeJournal(), ElementsAre("A.disable", "A.enable", "B.frame", "A.frame"))
      << "switched on again, it is busy, after those that stayed on";
}

TEST(Lifecycle, ACopyPointsIntoItselfAndStillOutward) {
  TestWorld world(withProbes());
  world.build(R"(
    Outside: {}
    Crate:
      components: {Probe: {friendly: Lid}}
      children: {Lid: {position: [0, 1, 0], components: {Probe: {friendly: Outside}}}})");
  // Turned by 90 degrees about z, the Lid's offset (0, 1, 0) becomes (-1, 0, 0), and from (5, 0,
  // 0) that leads to (4, 0, 0).
  const auto copy = instantiate(world.object("Crate"), {Vec3(5, 0, 0), fromEuler(0, 0, 90)});

  EXPECT_EQ(copy->name(), "Crate(Clone)");
  EXPECT_TRUE(copy->get<Probe>()->friendly == copy->find("Lid"));
  EXPECT_TRUE(copy->find("Lid")->get<Probe>()->friendly == &world.object("Outside"));
  EXPECT_LT(distance(copy->find("Lid")->position(), Vec3(4, 0, 0)), 1e-5f);
}

TEST(Messages, ReachAncestorsConvertNumbersAndMayIgnoreTheArgument) {
  TestWorld world(withProbes());
  world.build("A: {components: {Probe: {enabled: false}}, children: {B: {components: {Probe: }}}}");
  Probe::takeJournal();

  // The whole number 20 reaches Hurt as a float, first on B and then on A, whose probe is switched
  // off and hears it all the same. Ping takes no argument and drops the one sent. Text that is no
  // number makes send return false, and nothing is noted.
  EXPECT_TRUE(world.object("A/B").sendUpwards("Hurt", 20));
  EXPECT_TRUE(world.object("A").send("Ping", "ignored"));
  EXPECT_FALSE(world.object("A").send("Hurt", "not a number"));
  EXPECT_THAT(Probe::takeJournal(), ElementsAre("B.Hurt 20", "A.Hurt 20", "A.Ping"));
}

TEST(Scenes, ALoadWaitsForTheFrameEndSparesKeptObjectsAndKeepsItsOrder) {
  TestWorld world(
      withProbes({{"settings.yaml", "scenes: [One, Two]"},
                  {"scenes/Two.yaml", "objects: {X: {components: {Probe: }}, Y: {components: {Probe: }}}"}}));
  world.build("{Old: {components: {Probe: }}, Kept: {components: {Probe: }}}");
  world.runFrames(1);
  Probe& kept = world.get<Probe>("Kept");
  keepAcrossLoads(kept.object());
  scenes().onLoaded(kept, [&](const std::string& scene) { kept.note(scene); });
  Probe::takeJournal();

  // Index 1 is scene Two in the list in settings.yaml. The journal stays empty until the frame
  // runs; then the old objects go, the new ones wake, the listener is told, and the first frames
  // come last.
  scenes().load(1);
  EXPECT_THAT(Probe::takeJournal(), IsEmpty());
  world.runFrames(1);
  EXPECT_THAT(Probe::takeJournal(), ElementsAre("Old.disable", "Old.destroy", "X.wake", "X.enable", "Y.wake",
                                                "Y.enable", "Kept.Two", "X.first", "Y.first"));

  SceneLoad held = scenes().loadAsync("Two");
  held.hold(true);
  world.runFrames(5);
  EXPECT_FALSE(held.isDone());
  held.hold(false);
  world.runFrames(2);
  EXPECT_TRUE(held.isDone());

  // Taken as a path from the scenes folder, this name would lead to settings.yaml, which exists.
  // It must fail because it is not a listed scene.
  scenes().load("../settings");
  EXPECT_THAT(world.takeErrors(), ElementsAre(HasSubstr("no scene named")));
}

TEST(Applications, ShareNoStateAndOneSeedGivesOneRun) {
  static Static<int> counter{7};
  TestWorld first({.devices = {.seed = 5}});
  // The twin shares the first application's content and seed but runs no frames. Its counter must
  // start from 7 again, and its first roll must equal the first one's, which also shows that the
  // three frames used up no dice.
  Application twin(first.content(), {.seed = 5}), other(first.content(), {.seed = 6});
  counter = 8;
  createObject("Mine");
  setTimeScale(0);
  first.runFrames(3);
  const uint64_t roll = dice().next();

  const Application::Scope inTwin(twin);
  EXPECT_EQ(*counter, 7);
  EXPECT_THAT(rootObjects(), IsEmpty());
  EXPECT_EQ(timeScale(), 1);
  EXPECT_EQ(frameCount(), 0);
  EXPECT_EQ(dice().next(), roll);
  // The scopes nest: this one makes the other application current until it ends, and then the twin
  // is current again.
  const Application::Scope inOther(other);
  EXPECT_NE(dice().next(), roll);
}

TEST(Transforms, FollowTheConventionsOfSpace) {
  const auto near = [](Vec3 a, Vec3 b) { return distance(a, b) < 1e-3f; };
  EXPECT_TRUE(near(fromEuler(90, 0, 0) * kForward, -kUp));
  EXPECT_TRUE(near(fromEuler(0, 90, 0) * kForward, kRight));
  EXPECT_TRUE(near(toEuler(fromEuler(-30, -100, 20)), {330, 260, 20}));
  // Looking straight up and turning a vector to its exact opposite are the cases where a cross
  // product with the up axis or between the two vectors vanishes, so they need an axis from
  // elsewhere.
  EXPECT_TRUE(near(lookRotation(kUp) * kForward, kUp));
  EXPECT_TRUE(near(fromToRotation(kUp, -kUp) * kUp, -kUp));
  EXPECT_EQ(normalized(Quat(0, 0, 0, 0)), Quat());
  EXPECT_EQ(toInt(1e30), std::numeric_limits<int>::max());

  TestWorld world;
  world.build("{Deck: {position: [1, 0, 0], rotation: [0, 90, 0], scale: 2}, Rider: {position: [3, 0, 0]}}");
  SceneObject& rider = world.object("Rider");
  rider.setParent(world.object("Deck"));
  // The rider is 2 m to the right, which is forward for a deck turned by 90 degrees, and the
  // deck's scale of 2 halves that to 1. A further quarter turn points the deck's forward to -z, so
  // the rider lands at (1, 0, -2).
  EXPECT_TRUE(near(rider.localPosition(), {0, 0, 1}));
  world.object("Deck").rotate({0, 90, 0});
  EXPECT_TRUE(near(rider.position(), {1, 0, -2}));
  EXPECT_THROW(world.object("Deck").setParent(rider), std::logic_error);
}

}  // namespace
}  // namespace kelvard
