/*
 * Tests the shared services: stored defaults, singleton lookup, capped sounds, popups and
 * stoppable waits, and the way from the splash scene to the login scene. A small Witness component
 * stands in as popup origin and as owner of a counting sequence. Most tests use a registry of just
 * these types; the splash test makes its own world with the full game registry because it loads
 * real scenes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/component_types.h"
#include "core/services/audio.h"
#include "core/services/feedback.h"
#include "core/services/prefs_handler.h"
#include "core/services/sequences.h"
#include "core/services/singleton.h"
#include "fixtures/test_world.h"
#include "platform/scene/scenes.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

// Its one counter serves both uses: seconds counted by the sequence and calls of OnPopupHidden.
class Witness final : public Singleton<Witness> {
 public:
  int calls = 0;

  TimedSequence countSeconds() {
    // The increment is the loop's step, so it runs after each full second: 1.5 seconds give 1, not
    // 2. The loop has no end of its own and runs until it is stopped.
    for (;; ++calls) co_await seconds(1);
  }
  // Registers the private method under the name by which the popup's origin is told.
  static void describe(Type<Witness>& type) { type.method("OnPopupHidden", &Witness::count); }

 private:
  void count() { ++calls; }
};

/// The game's types; the test world adds the platform's.
Registry serviceTypes() { return registryOf<Audio, Feedback, WaitForSecondsEvent, Witness>(); }

class Services : public testing::Test {
 protected:
  Witness& addWitness() { return *createObject("Witness")->add<Witness>(); }

  TestWorld world{{.registry = serviceTypes()}};
};

TEST_F(Services, ADefaultIsStoredUnlessItMeansNone) {
  // -1000 as a default means "none": the call returns 0 and stores nothing. An ordinary default
  // such as 5 is stored on first use, so the later default of 6 is ignored.
  EXPECT_EQ(m_PrefsHandler::GetInt("X", -1000), 0);
  EXPECT_EQ(m_PrefsHandler::GetString("X", ""), "");
  EXPECT_FALSE(m_PrefsHandler::HasKey("X"));
  EXPECT_EQ(m_PrefsHandler::GetInt("X", 5), 5);
  EXPECT_EQ(m_PrefsHandler::GetInt("X", 6), 5);
  // The handler puts a prefix before the key, so the raw preference is not found under "X" alone.
  EXPECT_EQ(preferences().getInt("KELVARD v2X"), 5);
  // X already holds 5, which reads as false, and the default of 1 is not consulted. Y has no value
  // yet, so there the default counts.
  EXPECT_FALSE(m_PrefsHandler::GetBool("X", 1));
  EXPECT_TRUE(m_PrefsHandler::GetBool("Y", 1));
}

TEST_F(Services, ASingletonIsLookedUpAgainOnceDestroyed) {
  EXPECT_FALSE(Witness::Instance());
  Witness& first = addWitness();
  Witness& second = addWitness();
  EXPECT_TRUE(Witness::Instance() == &first);
  destroyNow(first.object());
  EXPECT_TRUE(Witness::Instance() == &second);
}

TEST_F(Services, SoundsAreCappedAndOnlyLoopsStay) {
  world.build("Audio: {components: {Audio: {}}}");
  const auto clip = std::make_shared<AudioClip>(AudioClip{.name = "beep", .length = 1});
  // A null clip makes no source. The others give, in order: 3 capped to 0.5, -1 raised to 0, 3
  // left alone because the last argument turns the cap off, and the loop's 0.8 brought to 0.5 even
  // with MaxAudioVolume at 1.
  Audio::instance->PlaySound(nullptr, 1, {});
  Audio::instance->PlaySound(clip, 3, {});
  Audio::instance->PlaySound(clip, -1, {});
  Audio::instance->PlaySound(clip, 3, {}, false);
  Audio::instance->MaxAudioVolume = 1;
  Audio::instance->PlaySoundLoop(clip, 0.8f, {});
  std::vector<float> volumes;
  for (const auto& source : findAll<AudioSource>()) volumes.push_back(source->volume);
  EXPECT_THAT(volumes, testing::ElementsAre(0.5f, 0, 3, 0.5f));
  // 1.2 seconds outlast the clip's length of 1, so the one-time sources are gone and the loop
  // alone remains.
  world.runFor(1.2);
  ASSERT_EQ(findAll<AudioSource>().size(), 1);
  EXPECT_TRUE(world.get<AudioSource>("SOUND_beep").isPlaying());
}

TEST_F(Services, ASecondPopupRestartsTheTimeAndTheOriginIsTold) {
  world.build("Feedback: {use: ui/Feedback}");
  Witness& origin = addWitness();
  // "One" would end at 1.0. "Two" starts at 0.8 and moves the end to 1.8, so the popup is still up
  // at 1.6 and gone at 1.9. The origin of the first popup is told once, even though the second
  // names none.
  Feedback::ShowPopup("One", 1, origin);
  world.runFor(0.8);
  Feedback::ShowPopup("Two", 1);
  world.runFor(0.8);
  EXPECT_TRUE(Feedback::instance->FeedbackObj->isActive());
  world.runFor(0.3);
  EXPECT_FALSE(Feedback::instance->FeedbackObj->isActive());
  EXPECT_EQ(origin.calls, 1);
}

TEST_F(Services, AStoppedSequenceAndASwitchedOffWaitGoNoFurther) {
  Witness& witness = addWitness();
  StoppableSequence counting = StoppableSequence::MakeStoppable(witness.countSeconds());
  counting.startOn(witness);
  world.build(
      "Wait: {components: {WaitForSecondsEvent: {m_time: 2, OnTimeUp: {object: ., call: setActive, argument: "
      "false}}}}");
  world.runFor(1.5);
  counting.Stop();
  // The wait of 2 seconds has 0.5 left when it is switched off and on again. It starts anew: still
  // active 1.5 seconds later, hidden after 2.1. The stopped count stays at 1 throughout.
  for (const bool enabled : {false, true}) world.get<WaitForSecondsEvent>("Wait").setEnabled(enabled);
  world.runFor(1.5);
  EXPECT_TRUE(world.object("Wait").isActive());
  world.runFor(0.6);
  EXPECT_FALSE(world.object("Wait").isActive());
  EXPECT_EQ(witness.calls, 1);
}

TEST(Splash, OpensTheMainMenuWhosePopupIsNeverDoubled) {
  TestWorld world({.registry = gameRegistry()});
  scenes().load(0);
  world.runFor(2.4);
  EXPECT_EQ(scenes().current(), "Splash");
  world.runFor(0.2);
  ASSERT_EQ(scenes().current(), "LOGIN");
  // A popup of 1000 seconds is still open when the scene loads again. Afterwards there must be one
  // Feedback, with its popup hidden, and not a second one beside the first.
  Feedback::ShowPopup("Connecting to region", 1000);
  scenes().load("LOGIN");
  world.runFrames(2);
  ASSERT_EQ(findAll<Feedback>().size(), 1);
  EXPECT_FALSE(Feedback::instance->FeedbackObj->isActive());
}

}  // namespace
}  // namespace kelvard
