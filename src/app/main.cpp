#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "app/component_types.h"
#include "platform/audio/sound_device.h"
#include "platform/net/room_transport.h"
#include "platform/scene/application.h"
#include "platform/scene/scenes.h"
#include "platform/storage/keyring.h"
#include "platform/web/web_device.h"
#include "platform/window/game_window.h"

namespace kelvard {
namespace {

/// `$XDG_DATA_HOME/kelvard`, which is `~/.local/share/kelvard` unless the desktop says otherwise.
std::filesystem::path dataFolder() {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && *dataHome == '/') return std::filesystem::path(dataHome) / "kelvard";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::filesystem::path(home) / ".local/share/kelvard";
  return {};
}

/// The secret service is reached over the session's message bus; without one, passwords are not remembered.
std::shared_ptr<Keyring> keyringOfThisDesktop() {
  return std::getenv("DBUS_SESSION_BUS_ADDRESS") ? systemKeyring() : nullptr;
}

Devices devicesAround(std::shared_ptr<GameWindow> window) {
  Devices devices;
  devices.display = std::move(window);
  devices.sound = openSoundDevice();
  devices.transport = makeUdpTransport();
  devices.web = makeHttpDevice();
  devices.keyring = keyringOfThisDesktop();
  devices.dataFolder = dataFolder();
  devices.launchTime = std::chrono::system_clock::now();
  devices.seed = static_cast<uint64_t>(devices.launchTime.time_since_epoch().count());
  return devices;
}

/// Frames with real elapsed time, until the game or the player closes it.
void play(GameWindow& window, Application& game) {
  std::string scene;
  auto last = std::chrono::steady_clock::now();
  while (!game.isQuitting()) {
    window.handleEvents(game);
    const auto now = std::chrono::steady_clock::now();
    game.runFrame(std::chrono::duration<double>(now - last).count());
    last = now;
    {
      const Application::Scope scope(game);
      if (scenes().current() != scene) logInfo("Scene {}", scene = scenes().current());
    }
    window.waitForNextFrame(game);
  }
}

int run() {
  // The application's log goes to the console, which for a desktop game is standard error.
  spdlog::set_default_logger(spdlog::stderr_color_st("kelvard"));
  // The content outlives the window, whose renderer holds copies of its meshes and pictures.
  const std::shared_ptr<Content> content = shippedContent();
  std::shared_ptr<GameWindow> window;
  try {
    window = GameWindow::open("Kelvard", {1280, 720});
  } catch (const WindowError& missing) {
    std::cerr << missing.what() << '\n';
    return 1;
  }
  std::error_code ignored;
  Devices devices = devicesAround(window);
  if (!devices.dataFolder.empty()) std::filesystem::create_directories(devices.dataFolder, ignored);
  if (!devices.sound) logWarning("No sound device: the game runs silent");

  Application game(content, std::move(devices));
  window->restoreMode(game);
  {
    const Application::Scope scope(game);
    scenes().load(0);
  }
  play(*window, game);
  return 0;
}

}  // namespace
}  // namespace kelvard

int main(int argumentCount, char**) {
  if (argumentCount > 1) {
    std::cerr << "Kelvard takes no arguments.\n";
    return 2;
  }
  try {
    return kelvard::run();
  } catch (const std::exception& failure) {
    std::cerr << "Kelvard stopped: " << failure.what() << '\n';
    return 1;
  }
}
