/*
 * Drives one running game: sets up its state, runs its frames and tears it down. Construction,
 * frames, suspension and destruction each open a Scope first, which makes this application and its
 * statics the current ones, so that accessors such as clocks() find the right state. A frame goes
 * from clocks through input, network, physics, frame steps and drawing to the work put off until
 * its end.
 */
#include "platform/scene/application.h"

#include "platform/animation/clip_player.h"
#include "platform/audio/mixer.h"
#include "platform/navigation/navigation.h"
#include "platform/net/network_session.h"
#include "platform/physics/physics.h"
#include "platform/render/screen.h"
#include "platform/scene/scenes.h"
#include "platform/scene/scheduler.h"
#include "platform/scene/world.h"
#include "platform/storage/preference_store.h"
#include "platform/ui/user_interface.h"
#include "platform/web/web_request.h"

namespace kelvard {
namespace {

/// After a longer hitch the game slows down instead of leaping ahead.
constexpr double kLongestFrame = 0.25;  // seconds

thread_local Application* currentApplication = nullptr;

}  // namespace

Application* Application::current() { return currentApplication; }

Application& application() { return *currentApplication; }

// Scopes nest: each remembers the application it displaced and its destructor puts that one back,
// so they must end in reverse order and on the thread that opened them.
Application::Scope::Scope(Application& application) : previous_(std::exchange(currentApplication, &application)) {
  StaticStore::current = &application.statics_;
}

Application::Scope::~Scope() {
  currentApplication = previous_;
  StaticStore::current = previous_ ? &previous_->statics_ : nullptr;
}

Application::Application(std::shared_ptr<Content> content, Devices devices)
    : content_(std::move(content)), devices_(std::move(devices)) {
  const Scope scope(*this);
  clocks().launch = devices_.launchTime;
  dice() = Random(devices_.seed);
}

Application::~Application() {
  const Scope scope(*this);
  world().destroyEverything();
  scheduler().clear();
  world().buryTheDead();
  preferences().save();
  // Goes last, because the calls above still reach this application's state through its statics.
  statics_.clear();
}

void Application::runFrame(double elapsed) {
  const Scope scope(*this);
  advanceClocks(elapsed);

  userInterface().handleInput();

  network().receive();
  pollWebRequests();

  world().runFirstFrames();
  runPhysicsSteps();
  world().runStep(Step::Frame);
  scheduler().resumeSequences(Scheduler::Stage::Frame);
  scheduler().makeDueCalls();

  navigation().advance();
  ClipPlayer::animateAll();

  world().runStep(Step::AfterFrame);

  // GUI pass, drawing and sound
  world().runStep(Step::Gui);
  mixer().update();
  display().present();

  scheduler().resumeSequences(Scheduler::Stage::EndOfFrame);
  world().buryTheDead();
  scenes().applyPendingLoad();
  preferences().saveIfDue();

  network().send();
}

void Application::advanceClocks(double elapsed) {
  Clock& clock = clocks();
  // Only game time is capped: a hitch of 1 s at scale 0.5 adds 1 to the real clock but 0.125 to
  // the game clock.
  const double played = std::min(elapsed, kLongestFrame) * clock.scale;
  ++clock.frame;
  clock.real += elapsed;
  clock.realDelta = static_cast<float>(elapsed);
  clock.game += played;
  clock.delta = static_cast<float>(played);
  unsimulatedTime_ += played;
}

void Application::runPhysicsSteps() {
  // While steps run, delta holds the step length, so frameTime() is right inside onPhysicsStep
  // too. With 0.05 s unsimulated, two steps run and about 0.01 s is carried over, a stepFraction
  // of about 0.5.
  const float wholeFrame = std::exchange(clocks().delta, kPhysicsStep);
  for (; unsimulatedTime_ >= kPhysicsStep; unsimulatedTime_ -= kPhysicsStep) {
    physics().beginStep();
    world().runStep(Step::Physics);
    physics().step();
    scheduler().resumeSequences(Scheduler::Stage::PhysicsStep);
  }
  clocks().delta = wholeFrame;
  clocks().stepFraction = static_cast<float>(unsimulatedTime_ / kPhysicsStep);
  physics().smoothPoses();
}

void Application::suspend() {
  const Scope scope(*this);
  preferences().save();
}

void Application::abandon() {
  devices_.dataFolder.clear();
  devices_.keyring.reset();
  abandoned_ = true;
}

}  // namespace kelvard
