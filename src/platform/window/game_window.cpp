/*
 * Opens the game's window with its OpenGL ES context and renderer, shows and paces frames, and
 * switches between windowed and full screen. `SdlVideo` starts SDL's video, and `GameWindow::open`
 * then builds window, context and renderer in that order, each needing the one before. `setMode`
 * writes the mode it settled on to the preferences, from which `restoreMode` applies it again.
 * Links open in a child process, which `present` collects later.
 */
#include "platform/window/game_window.h"

#include <GLES3/gl3.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/render/screen.h"
#include "platform/scene/application.h"
#include "platform/storage/preference_store.h"
#include "platform/window/window_parts.h"

extern char** environ;

namespace kelvard {
namespace {

// Preference keys of the window's mode; the size is the window's in pixels, or the full screen's resolution.
constexpr std::string_view kWidthKey = "WindowWidth";
constexpr std::string_view kHeightKey = "WindowHeight";
constexpr std::string_view kFullScreenKey = "WindowFullScreen";

bool isHeadlessDriver(std::string_view driver) { return driver == "offscreen" || driver == "dummy"; }

// SDL reads these when it creates the window and the context, so they have to be set before
// either.
void requestContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

/// The part of the screen that a window may take, less panels and docks.
Resolution usableSize(SDL_Window* window) {
  SDL_Rect bounds{};
  // Before there is a window, the first screen is measured. A negative index means that SDL could
  // not tell, and also falls back to the first.
  const int screen = window ? SDL_GetWindowDisplayIndex(window) : 0;
  if (SDL_GetDisplayUsableBounds(std::max(screen, 0), &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0) return {};
  return {bounds.w, bounds.h};
}

/// At most the usable part of the screen, and at least a size that the interface can still be laid out in.
Resolution fitted(Resolution wanted, Resolution usable) {
  constexpr Resolution kSmallest{320, 240};
  // Raising the upper bound to the smallest size keeps `std::clamp` valid on a tiny screen: a
  // usable width of 300 gives the range 320 to 320. On a usable 1366x728, a wanted 1920x1080
  // becomes 1366x728.
  return {std::clamp(wanted.width, kSmallest.width, std::max(usable.width, kSmallest.width)),
          std::clamp(wanted.height, kSmallest.height, std::max(usable.height, kSmallest.height))};
}

SDL_DisplayMode closestMode(SDL_Window* window, Resolution wanted) {
  const int screen = std::max(SDL_GetWindowDisplayIndex(window), 0);
  SDL_DisplayMode best{};
  SDL_GetDesktopDisplayMode(screen, &best);
  // The sum of the differences in width and height: for a wanted 1280x720, 1280x800 is 80 away and
  // 1366x768 is 134, so the former is chosen.
  const auto distance = [&](const SDL_DisplayMode& mode) {
    return std::abs(mode.w - wanted.width) + std::abs(mode.h - wanted.height);
  };
  for (int i = 0; i < SDL_GetNumDisplayModes(screen); ++i) {
    SDL_DisplayMode mode{};
    // The search starts from the desktop's mode, so there is a candidate even if no mode is
    // listed. A tie keeps the earlier one, so a desktop mode of the wanted size beats listed ones
    // that differ only in refresh rate.
    if (SDL_GetDisplayMode(screen, i, &mode) == 0 && distance(mode) < distance(best)) best = mode;
  }
  return best;
}

bool isWebAddress(std::string_view url) {
  // As `unsigned char`, bytes of 0x80 and above do not turn negative and pass for control
  // characters. The schemes below must be in lower case.
  const bool plain = std::ranges::none_of(url, [](unsigned char c) { return c < 0x20 || c == 0x7f; });
  return plain && (url.starts_with("http://") || url.starts_with("https://"));
}

}  // namespace

SdlVideo::SdlVideo() {
  // A finger is a finger: it does not also move the mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_APP_NAME, "Kelvard");
  const bool driverChosen = std::getenv("SDL_VIDEODRIVER") != nullptr;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    throw WindowError(fmt::format("Kelvard needs a display, and none could be opened: {}", SDL_GetError()));
  }
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  // A driver without a display is accepted only if the environment asked for one; otherwise the
  // game would run unseen.
  if (isHeadlessDriver(driver) && !driverChosen) {
    // The destructor does not run when a constructor throws, so the subsystems are shut down here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw WindowError(
        fmt::format("Kelvard needs a display, and found none to open a window on (only SDL's '{}' video driver "
                    "answered). Is DISPLAY or WAYLAND_DISPLAY set?",
                    driver));
  }
}

std::shared_ptr<GameWindow> GameWindow::open(const std::string& title, Resolution size) {
  auto parts = std::make_unique<Parts>();
  requestContext();
  const Resolution start = fitted(size, usableSize(nullptr));
  parts->window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, start.width,
                                       start.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN));
  // On this and the later failures, `parts` releases whatever was already made.
  if (!parts->window) {
    throw WindowError(fmt::format("Kelvard could not open a window with OpenGL ES 3.0: {}", SDL_GetError()));
  }
  parts->context.reset(SDL_GL_CreateContext(parts->window.get()));
  if (!parts->context) {
    throw WindowError(fmt::format(
        "Kelvard needs OpenGL ES 3.0, and the graphics driver offers no such context: {}. Installing Mesa's "
        "drivers (libegl-mesa0, libgl1-mesa-dri) or the graphics card's own gives one.",
        SDL_GetError()));
  }
  // Acts on the current context, which `SDL_GL_CreateContext` has just set. Failure is no more
  // than a warning, because `waitForNextFrame` spaces the frames as well.
  if (SDL_GL_SetSwapInterval(1) != 0)
    logWarning("No vertical sync ({}); frames are paced by the clock", SDL_GetError());
  try {
    parts->renderer = std::make_unique<Renderer>();
  } catch (const std::runtime_error& missing) {
    throw WindowError(fmt::format("Kelvard cannot draw here: {}", missing.what()));
  }
  // SDL starts with text input on, which would show a phone's keyboard before any field has the focus.
  SDL_StopTextInput();
  return std::shared_ptr<GameWindow>(new GameWindow(std::move(parts)));
}

GameWindow::GameWindow(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

GameWindow::~GameWindow() = default;

void GameWindow::restoreMode(Application& game) {
  const Application::Scope scope(game);
  const PreferenceStore& stored = preferences();
  if (!stored.hasKey(kWidthKey) || !stored.hasKey(kHeightKey)) return;
  // Going through `setMode` adapts the stored size to the present screen, which may be smaller
  // than the one it was saved on.
  setMode({stored.getInt(kWidthKey), stored.getInt(kHeightKey)}, stored.getInt(kFullScreenKey) != 0);
}

void GameWindow::rememberMode(Resolution size, bool fullScreen) const {
  // `setMode` may be called with no application current; the mode then changes without being
  // stored.
  if (!Application::current()) return;
  preferences().setInt(kWidthKey, size.width);
  preferences().setInt(kHeightKey, size.height);
  preferences().setInt(kFullScreenKey, fullScreen ? 1 : 0);
}

void GameWindow::present() {
  // `waitpid` gives 0 while the child runs, its id once it has ended and -1 on an error; the last
  // two drop the entry. This precedes the early return, so children are collected while the window
  // is hidden too.
  std::erase_if(parts_->browsers, [](pid_t browser) { return waitpid(browser, nullptr, WNOHANG) != 0; });
  SDL_Window* window = parts_->window.get();
  if (SDL_GetWindowFlags(window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  parts_->renderer->draw(size());
  SDL_GL_SwapWindow(window);
}

void GameWindow::waitForNextFrame(Application& game) {
  SDL_DisplayMode mode{};
  // A rate of 0 stands for unknown and is paced as 60. With a target of 30 on a 144 Hz display the
  // interval is 1/30 s; with no target it is 1/144 s.
  const int refreshRate = SDL_GetWindowDisplayMode(parts_->window.get(), &mode) == 0 ? mode.refresh_rate : 0;
  int target = 0;
  {
    // The block ends the scope before the sleep, so the game is current only while its target is
    // read.
    const Application::Scope scope(game);
    target = graphics().targetFrameRate;
  }
  const double interval = FramePacer::interval(target, refreshRate);
  std::this_thread::sleep_until(parts_->pacer.next(FramePacer::Clock::now(), interval));
}

Resolution GameWindow::size() const {
  Resolution size;
  SDL_GL_GetDrawableSize(parts_->window.get(), &size.width, &size.height);
  return size;
}

// SDL's desktop full screen contains this bit as well, so both kinds count.
bool GameWindow::isFullScreen() const { return SDL_GetWindowFlags(parts_->window.get()) & SDL_WINDOW_FULLSCREEN; }

void GameWindow::setMode(Resolution size, bool fullScreen) {
  SDL_Window* window = parts_->window.get();
  if (fullScreen) {
    const SDL_DisplayMode mode = closestMode(window, size);
    // The display mode is set before the switch, so that full screen starts in it. What is
    // remembered is the mode found, not the size asked for.
    SDL_SetWindowDisplayMode(window, &mode);
    SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
    rememberMode({mode.w, mode.h}, true);
  } else {
    // Full screen is left first, so that the new size goes to an ordinary window.
    SDL_SetWindowFullscreen(window, 0);
    const Resolution windowed = fitted(size, usableSize(window));
    SDL_SetWindowSize(window, windowed.width, windowed.height);
    // The desktop may take a while to apply it, and says so in a resize event.
    rememberMode(windowed, false);
  }
}

std::vector<Resolution> GameWindow::resolutions() const {
  const int screen = std::max(SDL_GetWindowDisplayIndex(parts_->window.get()), 0);
  std::vector<Resolution> sizes;
  for (int i = 0; i < SDL_GetNumDisplayModes(screen); ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(screen, i, &mode) == 0) sizes.push_back({mode.w, mode.h});
  }
  // Width breaks ties between equal areas, so 1440x1000 comes before 1600x900. Equal sizes, listed
  // once for each refresh rate, thereby end up side by side, as `std::unique` needs.
  const auto area = [](const Resolution& size) { return std::pair(size.width * size.height, size.width); };
  std::ranges::sort(sizes, {}, area);
  sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  // Callers get at least one entry, if need be the window's current size.
  if (sizes.empty()) sizes.push_back(size());
  return sizes;
}

void GameWindow::openUrl(const std::string& url) {
  if (!isWebAddress(url)) return logWarning("Not a web address: '{}'", url);
  // The address is one argument of the desktop's opener; no shell reads it.
  std::string program = "xdg-open", address = url;
  // The spawn call takes pointers to mutable characters, hence the local copies, and a null
  // pointer ends the list.
  char* arguments[] = {program.data(), address.data(), nullptr};
  pid_t browser = 0;
  // The error number is the return value, so `errno` is not consulted.
  if (const int failure = posix_spawnp(&browser, "xdg-open", nullptr, nullptr, arguments, environ)) {
    return logWarning("Could not open {} in a browser: {}", url, std::strerror(failure));
  }
  // Kept so that `present` can collect the child, which would otherwise remain as a zombie after
  // it ends.
  parts_->browsers.push_back(browser);
}

}  // namespace kelvard
