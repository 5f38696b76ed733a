/*
 * Saves what clients show as PNG files through one renderer shared by the process. Picturing
 * everyone repeats the single shot, selecting the running clients in turn and restoring the
 * earlier selection at the end.
 */
#include "playtest/pictures.h"

#include <ostream>

#include "platform/render/offscreen_renderer.h"
#include "playtest/script.h"

namespace kelvard {
namespace {

OffscreenRenderer& offscreenRenderer() {
  static OffscreenRenderer renderer;
  return renderer;
}

}  // namespace

std::filesystem::path Photographer::shoot(Playthrough& play, const std::string& name) const {
  // A separator would name a subfolder, which the code below does not create.
  if (name.empty() || name.find_first_of("/\\") != std::string::npos) {
    throw PlayFailure("a picture's name is a plain file name, not '" + name + "'");
  }
  const std::filesystem::path file = folder_ / (name + ".png");
  try {
    std::filesystem::create_directories(folder_);
    play.inside([&] { offscreenRenderer().savePicture(file); });
  } catch (const PlayFailure&) {
    // Passed on unchanged, so that a complaint such as having no client is not reworded as a
    // picture error.
    throw;
  } catch (const std::exception& failure) {
    throw PlayFailure(fmt::format("no picture {}: {}", file.string(), failure.what()));
  }
  return file;
}

void Photographer::shootEveryone(Playthrough& play, const std::string& suffix, std::ostream& report) const {
  Client* selected = play.clients().empty() ? nullptr : &play.client();
  for (Client& client : play.clients()) {
    if (!client.isRunning()) continue;
    play.select(client.name());
    try {
      report << "  picture: " << shoot(play, client.name() + suffix).string() << '\n';
    } catch (const PlayFailure& failure) {
      // One client's failure goes into the report, and the others still get their pictures.
      report << "  " << failure.what() << '\n';
    }
  }
  if (selected) play.select(selected->name());
}

}  // namespace kelvard
