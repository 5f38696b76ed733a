#pragma once

#include <filesystem>
#include <string>

#include "playtest/playthrough.h"

namespace kelvard {

/// Writes what a client shows to `NAME.png` in the folder. The one offscreen renderer of the process is made on the
/// first picture, so that a script without pictures needs no OpenGL.
class Photographer {
 public:
  explicit Photographer(std::filesystem::path folder) : folder_(std::move(folder)) {}

  /// Of the selected client. A `PlayFailure` says why there is none.
  std::filesystem::path shoot(Playthrough& play, const std::string& name) const;
  /// One of each running client, named after it with `suffix`; says where they went, or why not.
  void shootEveryone(Playthrough& play, const std::string& suffix, std::ostream& report) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace kelvard
