/*
 * Moves the game clients and the simulated services along one virtual clock. Waiting, touching and
 * launching all come down to runFrame, which advances the services and then the running clients by
 * a sixtieth of a second and throws on an error that was not allowed. Input goes to the selected
 * client and takes a frame to be seen, so a gesture spans several frames in which the other
 * clients run too.
 */
#include "playtest/playthrough.h"

#include "platform/input/input.h"

namespace kelvard {
namespace {

constexpr int kFramesPerSecond = 60;
constexpr double kTapPatience = 2;  // seconds
constexpr int kDragFrames = 12;
constexpr std::chrono::sys_days kFirstDay{std::chrono::year(2025) / 6 / 1};

// Half a second is 30 frames; less than half a frame, about 8 ms, rounds to none.
int framesIn(double seconds) { return roundToInt(seconds * kFramesPerSecond); }

}  // namespace

// The seeds and services read `options_`, not the moved-from parameter, so `options_` must stay
// declared before them.
Playthrough::Playthrough(std::shared_ptr<Content> content, PlayOptions options)
    : content_(std::move(content)), options_(std::move(options)), seeds_(options_.seed), services_(options_.seed) {}

void Playthrough::select(const std::string& name) {
  const auto known = std::ranges::find(clients_, name, &Client::name);
  const bool isNew = known == clients_.end();
  // A deque keeps its elements in place when it grows at the end, so pointers to earlier clients
  // stay valid. The selection is set before launch(), which acts on it.
  selected_ = isNew ? &clients_.emplace_back(name) : &*known;
  if (isNew) launch();
}

Client& Playthrough::client() {
  if (!selected_) throw PlayFailure("no client has been named yet");
  return *selected_;
}

void Playthrough::launch() {
  // The launch time follows the frame count, not the machine's clock: after 90 frames it is 1500
  // ms past kFirstDay.
  Devices devices{.display = std::make_shared<HeadlessDisplay>(options_.screenSize),
                  .seed = seeds_.next(),
                  .launchTime = kFirstDay + std::chrono::milliseconds(frames_ * 1000 / kFramesPerSecond)};
  services_.equip(devices);
  client().launch(content_, std::move(devices));
  runFrame();
}

void Playthrough::quit() {
  client().close();
  // Checked after closing, so errors logged while shutting down count as well.
  checkErrors(client());
}

void Playthrough::crash() {
  SimulatedServices::unplug(client().game().devices());
  client().game().abandon();
  client().close();
  client().takeErrors();  // A killed process would not have run the code that logged them.
}

void Playthrough::relaunch() {
  quit();
  launch();
}

void Playthrough::runFrame() {
  ++frames_;
  services_.advance(1.0 / kFramesPerSecond);
  for (Client& each : clients_) {
    if (!each.isRunning()) continue;
    each.game().runFrame(1.0 / kFramesPerSecond);
    if (each.game().isQuitting()) each.close();
    checkErrors(each);
  }
}

void Playthrough::checkErrors(Client& subject) const {
  for (const std::string& error : subject.takeErrors()) {
    const auto covers = [&](const std::string& part) { return error.find(part) != std::string::npos; };
    if (std::ranges::none_of(allowedErrors_, covers)) throw PlayFailure(subject.name() + " logged an error: " + error);
  }
}

void Playthrough::wait(double seconds) {
  for (int left = framesIn(seconds); left > 0; --left) runFrame();
}

void Playthrough::waitUntil(double patience, const Condition& condition) {
  // The condition is tested before a frame is spent and once more after the last: a patience of
  // 0.05 s allows three frames and four tests, and zero allows one test.
  for (int left = framesIn(patience);; --left) {
    const Verdict verdict = inside([&] { return condition(client()); });
    if (verdict.holds) return;
    if (left <= 0) throw PlayFailure("found: " + verdict.found);
    runFrame();
  }
}

Vec2 Playthrough::reach(const Thing& thing) {
  std::optional<Vec2> point;
  waitUntil(kTapPatience, [&](const Client&) -> Verdict {
    if (!thing.touchPoint()) thing.bringIntoView();
    // The assignment keeps the point for the return below; waitUntil throws if there never is one.
    if ((point = thing.touchPoint())) return {true};
    return {false,
            thing.spelling() + (thing.count() == 0 ? " is not there" : " is there, but out of a finger's reach")};
  });
  return *point;
}

void Playthrough::tap(const Thing& thing) {
  const Vec2 point = reach(thing);
  post(TouchEvent{TouchEvent::Kind::Down, 0, point});
  // The press runs a frame, in which the game may quit; there is then no running game to take the
  // release.
  if (client().isRunning()) post(TouchEvent{TouchEvent::Kind::Up, 0, point});
}

void Playthrough::drag(const Thing& thing, Vec2 pixels) {
  const Vec2 from = reach(thing);
  post(TouchEvent{TouchEvent::Kind::Down, 0, from});
  for (int step = 1; step <= kDragFrames; ++step) {
    // Positions are measured from the start, so steps add up no rounding: step 6 of 12 in a 120
    // pixel drag lies 60 pixels along.
    post(TouchEvent{TouchEvent::Kind::Move, 0, from + pixels * (static_cast<float>(step) / kDragFrames)});
  }
  post(TouchEvent{TouchEvent::Kind::Up, 0, from + pixels});
}

void Playthrough::post(InputEvent event) {
  inside([&] { input().post(std::move(event)); });
  runFrame();
}

}  // namespace kelvard
