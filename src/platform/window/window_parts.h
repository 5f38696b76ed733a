#pragma once

#include <SDL.h>
#include <sys/types.h>

#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "platform/input/input_event.h"
#include "platform/render/renderer.h"
#include "platform/window/frame_pacer.h"
#include "platform/window/game_window.h"

// What the window is made of; only its own sources see SDL.

namespace kelvard {

/// SDL's video and events, for as long as it lives.
class SdlVideo {
 public:
  SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  ~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS); }
};

struct GameWindow::Parts {
  // In this order, so that the renderer goes while its context is still current, and the context before its window.
  SdlVideo video;
  std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)> window{nullptr, SDL_DestroyWindow};
  std::unique_ptr<void, decltype(&SDL_GL_DeleteContext)> context{nullptr, SDL_GL_DeleteContext};
  std::unique_ptr<Renderer> renderer;

  FramePacer pacer;
  InputWishes wishes;              // as last applied to the window
  std::optional<glm::vec2> mouse;  // where the last mouse event was, in screen points
  std::vector<pid_t> browsers;     // started, and not yet waited for
};

}  // namespace kelvard
