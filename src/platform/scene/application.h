#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/scene/log.h"
#include "platform/scene/static.h"

namespace kelvard {

class Content;
class Display;
class Keyring;
class RoomTransport;
class SoundDevice;
class WebDevice;

/// All that joins an application to the world outside it. Any device may be missing.
struct Devices {
  std::shared_ptr<Display> display;
  std::shared_ptr<SoundDevice> sound;
  std::shared_ptr<RoomTransport> transport;
  std::shared_ptr<WebDevice> web;
  std::shared_ptr<Keyring> keyring;
  /// Without one, nothing is stored.
  std::filesystem::path dataFolder;
  /// Without one, lines go to the console.
  std::function<void(Severity, std::string_view)> log;
  uint64_t seed = 1;
  std::chrono::system_clock::time_point launchTime;
};

/// One running game. Several can live in one process; each is current while its own code runs, and everything that
/// looks global (`Static`, `scenes()`, `physics()`, `clocks()`) belongs to the current one.
class Application {
 public:
  /// Makes an application current for a while, so that a tool or a test can reach into it.
  class Scope {
   public:
    explicit Scope(Application& application);
    Scope(const Scope&) = delete;
    ~Scope();

   private:
    Application* previous_;
  };

  /// No scene is loaded until one is asked for.
  Application(std::shared_ptr<Content> content, Devices devices);
  Application(const Application&) = delete;
  /// Destroys every object and stores the preferences, unless it has been abandoned.
  ~Application();

  /// One frame, `elapsed` real seconds after the last. docs/architecture.md lists its stages.
  void runFrame(double elapsed);
  /// The system is about to freeze or kill the process.
  void suspend();
  /// As if the process had been killed: nothing more is stored or sent.
  void abandon();
  bool isAbandoned() const { return abandoned_; }

  /// Asks whoever runs the frames to stop after this one.
  void quit() { quitting_ = true; }
  bool isQuitting() const { return quitting_; }

  Content& content() const { return *content_; }
  const Devices& devices() const { return devices_; }

  static Application* current();

 private:
  void advanceClocks(double elapsed);
  void runPhysicsSteps();

  std::shared_ptr<Content> content_;
  Devices devices_;
  StaticStore statics_;
  double unsimulatedTime_ = 0;
  bool quitting_ = false;
  bool abandoned_ = false;
};

/// The current application.
Application& application();

}  // namespace kelvard
