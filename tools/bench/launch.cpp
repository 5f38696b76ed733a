#include "launch.h"

#include <fmt/format.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/component_types.h"
#include "bench.h"
#include "platform/render/offscreen_renderer.h"
#include "platform/scene/application.h"
#include "platform/scene/scenes.h"
#include "platform/storage/temporary_folder.h"
#include "playtest/script_player.h"

namespace kelvard {
namespace {

constexpr int kRuns = 3;  // the best of them is taken: other processes only ever add to a time
constexpr double kFrame = 1.0 / 60;

double millisecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// The figure that `measure` gives in a child process, or nothing if that failed.
std::optional<double> inChildProcess(double (*measure)()) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    int code = 1;
    try {
      const double figure = measure();
      code = write(pipeEnds[1], &figure, sizeof figure) == sizeof figure ? 0 : 1;
    } catch (const std::exception& failure) {
      fmt::print(stderr, "{}\n", failure.what());
    }
    _exit(code);
  }
  close(pipeEnds[1]);
  double figure = 0;
  const bool read = child > 0 && ::read(pipeEnds[0], &figure, sizeof figure) == sizeof figure;
  close(pipeEnds[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return read ? std::optional(figure) : std::nullopt;
}

void printBestOf(std::string_view figure, double (*measure)()) {
  std::optional<double> best;
  for (int run = 0; run < kRuns; ++run) {
    if (const auto value = inChildProcess(measure)) best = std::min(*value, best.value_or(*value));
  }
  if (best) printFigure(figure, *best);
}

Devices quietDevices(const TemporaryFolder& folder) {
  return {.display = std::make_shared<HeadlessDisplay>(),
          .dataFolder = folder.path(),
          .log = [](Severity, std::string_view) {}};
}

/// As the game starts: its window is open, then the catalogue and the application are made and the first scene is
/// loaded, run and drawn.
double startupMilliseconds() {
  OffscreenRenderer renderer;
  const TemporaryFolder folder;
  const auto start = std::chrono::steady_clock::now();
  Application game(shippedContent(), quietDevices(folder));
  const Application::Scope scope(game);
  scenes().load(0);
  while (scenes().current().empty()) game.runFrame(kFrame);
  game.runFrame(kFrame);
  renderer.takePicture();
  return millisecondsSince(start);
}

/// From the menu into the town, as the first load of it in this process.
double mapLoadMilliseconds() {
  const TemporaryFolder folder;
  Application game(shippedContent(), quietDevices(folder));
  const Application::Scope scope(game);
  scenes().load("LOGIN");
  for (int frame = 0; frame < 3; ++frame) game.runFrame(kFrame);
  const auto start = std::chrono::steady_clock::now();
  scenes().load("Empire");
  while (scenes().current() != "Empire") game.runFrame(kFrame);
  return millisecondsSince(start);
}

double peakMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string word; status >> word && word != "VmHWM:";) continue;
  double kilobytes = 0;
  status >> kilobytes;
  return kilobytes / 1024;
}

/// One player in a team match of their own, firing for a while, and the room and account services beside it.
double clientMegabytes() {
  const TemporaryFolder folder;
  Playthrough play(shippedContent(), {});
  std::ostringstream report;
  const bool held = playScript(folder.write("alone.play", R"(client ann
set pref RoomName ""
until 5 scene LOGIN
tap "Play as guest"
tap "Europe"
until 5 scene Main
tap "New room"
tap "Teams"
tap "Create room"
until 5 scene Empire
tap "Join ORVA"
until 3 field WeaponManager.Initialized == true
hold W
hold Mouse0
wait 10
)"),
                               play, report, false);
  if (!held) throw std::runtime_error(report.str());
  return peakMegabytes();
}

}  // namespace

void measureLaunch() {
  printBestOf("startup_ms", startupMilliseconds);
  printBestOf("map_load_ms", mapLoadMilliseconds);
  if (const auto megabytes = inChildProcess(clientMegabytes)) printFigure("client_rss_mb", *megabytes);
}

}  // namespace kelvard
