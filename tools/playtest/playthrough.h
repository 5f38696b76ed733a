#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>

#include "local_services/simulated_services.h"
#include "platform/input/input_event.h"
#include "platform/math/random.h"
#include "platform/render/display.h"
#include "playtest/client.h"
#include "playtest/condition.h"
#include "playtest/thing.h"

namespace kelvard {

struct PlayOptions {
  uint64_t seed = 1;
  Resolution screenSize;
  /// Where `shot` writes, and where a failure leaves a picture of each client; without one, the working folder
  /// takes the shots and a failure leaves none.
  std::optional<std::filesystem::path> pictureFolder;
};

/// Any number of clients and the real services, on one virtual clock at sixty frames a second. Whatever does not hold,
/// and any error that a client logs and that was not allowed, is thrown as a `PlayFailure`.
class Playthrough {
 public:
  Playthrough(std::shared_ptr<Content> content, PlayOptions options);

  /// Makes this the client that the calls below act on; a new name launches the game with an empty data folder.
  void select(const std::string& name);
  Client& client();
  std::deque<Client>& clients() { return clients_; }
  SimulatedServices& services() { return services_; }
  const PlayOptions& options() const { return options_; }

  void quit();
  void crash();
  void relaunch();

  /// All clients run.
  void wait(double seconds);
  /// With no patience, it must hold now.
  void waitUntil(double patience, const Condition& condition);
  void allowError(std::string part) { allowedErrors_.push_back(std::move(part)); }

  void tap(const Thing& thing);
  void drag(const Thing& thing, Vec2 pixels);
  /// Reports the event and runs the frame that takes it in.
  void post(InputEvent event);

  /// Runs `body` with the selected client's application current.
  template <class Body>
  auto inside(Body&& body) {
    const Application::Scope scope(client().game());
    return body();
  }

 private:
  void launch();
  void runFrame();
  void checkErrors(Client& subject) const;
  Vec2 reach(const Thing& thing);

  std::shared_ptr<Content> content_;
  PlayOptions options_;
  Random seeds_;
  SimulatedServices services_;
  std::vector<std::string> allowedErrors_;
  std::deque<Client> clients_;
  Client* selected_ = nullptr;
  int64_t frames_ = 0;
};

}  // namespace kelvard
