#pragma once

#include <filesystem>
#include <memory>

#include "platform/content/model.h"
#include "platform/render/draw_counts.h"

namespace kelvard {

/// Takes pictures without a window. One serves every application of a process, on the thread that made it.
class OffscreenRenderer {
 public:
  /// Throws if the system has no OpenGL ES 3.0.
  OffscreenRenderer();
  ~OffscreenRenderer();

  /// The current application as it stands, interface and all, at its display's size. The game notices nothing.
  Texture takePicture();
  void savePicture(const std::filesystem::path& file) { takePicture().savePng(file); }
  /// Of the last picture.
  DrawCounts counts() const;

 private:
  struct Parts;

  std::unique_ptr<Parts> parts_;
};

}  // namespace kelvard
