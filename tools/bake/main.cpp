/*
 * Runs one of two jobs and turns its outcome into an exit code. Without arguments it bakes the
 * assets, checks the shipped content and then bakes the navigation mesh of each scene; a stage
 * with faults keeps the later ones from running. With --sheet it parses the shots and draws them
 * all into one PNG. The exit code is 0 on success, 1 for faults or an exception and 2 for wrong
 * usage.
 */
#include <fmt/format.h>

#include <cstdio>
#include <deque>

#include "app/component_types.h"
#include "bake/bakery.h"
#include "bake/render/sheet.h"
#include "platform/navigation/nav_bake.h"

namespace kelvard::baking {
namespace {

constexpr const char* kUsage =
    "usage: bake                 bring the baked assets up to date\n"
    "       bake --sheet PICTURE.png [--size WxH] [--columns N] SHOT...\n"
    "A SHOT is a model's name, or a map such as '{model: figures/Soldier0, clip: Run, frames: 6}' (docs/art.md).\n";

// Prints the faults as well, so a caller only has to pick the exit code.
bool isFaultless(const std::vector<std::string>& faults) {
  for (const std::string& fault : faults) fmt::print(stderr, "{}\n", fault);
  return faults.empty();
}

int bakeAssets() {
  const BakeReport report = bakeAll({KELVARD_ART_FOLDER, KELVARD_BAKED_FOLDER, hashFolder(KELVARD_BAKER_FOLDER)});
  if (!report.baked.empty() || !report.removed.empty()) {
    fmt::print("baked {} assets, removed {}\n", report.baked.size(), report.removed.size());
  }
  if (!isFaultless(report.errors)) return 1;

  const auto content = shippedContent();
  if (!isFaultless(checkContent(content))) return 1;
  for (const std::string& scene : namesOf(content->sceneFiles())) {
    if (bakeNavigation(content, scene, KELVARD_BAKED_FOLDER)) fmt::print("baked the navigation mesh of {}\n", scene);
  }
  return 0;
}

int printUsage() {
  std::fputs(kUsage, stderr);
  return 2;
}

int drawSheet(const std::string& file, std::span<const std::string> arguments) {
  glm::ivec2 size(400, 400);
  int columns = 4;
  // A deque leaves its elements in place as it grows, so what a shot refers to in its document
  // stays valid.
  std::deque<Entry> documents;
  std::vector<Value> shots;
  for (size_t i = 0; i < arguments.size(); ++i) {
    // An option with nothing after it is read as a shot.
    const bool hasValue = i + 1 < arguments.size();
    if (arguments[i] == "--size" && hasValue) {
      if (std::sscanf(arguments[++i].c_str(), "%dx%d", &size.x, &size.y) != 2) return printUsage();
    } else if (arguments[i] == "--columns" && hasValue) {
      // Text that is no number gives 0, which the check below turns into the usage message.
      columns = std::atoi(arguments[++i].c_str());
    } else {
      shots.emplace_back(documents.emplace_back(parseDocument(arguments[i], arguments[i])), Scope());
    }
  }
  if (shots.empty() || std::min({size.x, size.y, columns}) < 1) return printUsage();
  Studio studio(KELVARD_ART_FOLDER);
  writeFile(file, encodePng(renderSheet(studio, shots, size, columns)));
  return 0;
}

int run(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return bakeAssets();
  if (arguments.size() > 2 && arguments[0] == "--sheet")
    return drawSheet(arguments[1], std::span(arguments).subspan(2));
  return printUsage();
}

}  // namespace
}  // namespace kelvard::baking

int main(int argc, char** argv) {
  try {
    return kelvard::baking::run({argv + 1, argv + argc});
  } catch (const std::exception& error) {
    fmt::print(stderr, "{}\n", error.what());
    return 1;
  }
}
