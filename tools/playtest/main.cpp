/*
 * Plays one script from the command line and turns the outcome into the exit status: 0 when it
 * succeeds, 1 when it fails or an exception ends it, 2 when the arguments are not understood.
 */
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "app/component_types.h"
#include "playtest/script_player.h"

namespace kelvard {
namespace {

bool readOption(const std::string& name, const std::string& value, PlayOptions& options) {
  Resolution& size = options.screenSize;
  if (name == "--out") {
    options.pictureFolder = value;
    return true;
  }
  if (name == "--seed") return std::sscanf(value.c_str(), "%lu", &options.seed) == 1;
  // Both numbers must be read, so "800x" fails with one, and a zero or negative side is refused.
  if (name == "--size")
    return std::sscanf(value.c_str(), "%dx%d", &size.width, &size.height) == 2 && size.width > 0 && size.height > 0;
  return false;
}

int run(const std::vector<std::string>& arguments) {
  PlayOptions options{.pictureFolder = std::filesystem::current_path()};
  // Options come in pairs before the script, so the count is odd: `--seed 7 SCRIPT` makes three.
  // Testing that first also keeps back() off an empty list.
  bool understood = arguments.size() % 2 == 1 && !arguments.back().starts_with("--");
  for (size_t i = 0; understood && i + 1 < arguments.size(); i += 2) {
    understood = readOption(arguments[i], arguments[i + 1], options);
  }
  if (!understood) {
    std::cerr << "usage: playtest [--seed N] [--size WxH] [--out DIR] SCRIPT\n";
    return 2;
  }
  Playthrough play(shippedContent(), options);
  return playScript(arguments.back(), play, std::cout) ? 0 : 1;
}

}  // namespace
}  // namespace kelvard

int main(int argumentCount, char** arguments) {
  try {
    return kelvard::run({arguments + 1, arguments + argumentCount});
  } catch (const std::exception& failure) {
    std::cerr << failure.what() << '\n';
    return 1;
  }
}
