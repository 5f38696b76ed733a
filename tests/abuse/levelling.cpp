#include "abuse/levelling.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "platform/net/network_view.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/objects.h"
#include "platform/scene/scheduler.h"
#include "platform/scene/world.h"

namespace kelvard {
namespace {

size_t objectsUnder(const SceneObject& object) {
  size_t count = 1;
  for (const Ref<SceneObject>& child : object.children()) count += objectsUnder(*child);
  return count;
}

#ifdef __SANITIZE_ADDRESS__
// The address sanitizer holds freed memory back for a while before it reuses it, so there the process's memory says
// little; its leak checker judges memory instead, at the end of the run.
constexpr bool kMemoryTells = false;
#else
constexpr bool kMemoryTells = true;
#endif

/// The most that a stretch of the run held of one measure.
template <class Measure>
double most(const std::vector<Sample>& samples, size_t from, size_t to, Measure measure) {
  double found = 0;
  for (size_t i = from; i < to; ++i) found = std::max(found, static_cast<double>(measure(samples[i])));
  return found;
}

}  // namespace

Sample sampleTheProcess() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return {.residentMegabytes =
              static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0)};
}

void addCounts(Sample& sample) {
  for (const std::unique_ptr<SceneObject>& root : world().roots()) sample.objects += objectsUnder(*root);
  for (const Roster<Component>& roster : world().componentsByType()) sample.components += roster.size();
  sample.views += findAll<NetworkView>().size();
  sample.bodies += findAll<RigidBody>().size() + findAll<Collider>().size();
  sample.sequences += scheduler().sequenceCount() + scheduler().pendingCallCount();
}

void print(int minute, const Sample& sample) {
  std::printf("minute %2d: %7.1f MB  %6zu objects  %6zu components  %4zu views  %5zu bodies  %4zu sequences\n", minute,
              sample.residentMegabytes, sample.objects, sample.components, sample.views, sample.bodies,
              sample.sequences);
}

void expectLevelsOff(const std::vector<Sample>& samples) {
  const size_t third = samples.size() / 3;
  const struct {
    const char* name;
    double (*measure)(const Sample&);
    double slack;  // beyond a tenth more
    bool judged;
  } measures[] = {
      {"resident memory", [](const Sample& s) { return s.residentMegabytes; }, 8, kMemoryTells},
      {"objects", [](const Sample& s) { return static_cast<double>(s.objects); }, 50, true},
      {"components", [](const Sample& s) { return static_cast<double>(s.components); }, 200, true},
      {"network views", [](const Sample& s) { return static_cast<double>(s.views); }, 6, true},
      {"physics bodies", [](const Sample& s) { return static_cast<double>(s.bodies); }, 30, true},
      {"sequences and calls", [](const Sample& s) { return static_cast<double>(s.sequences); }, 20, true},
  };
  for (const auto& [name, measure, slack, judged] : measures) {
    const double middle = most(samples, third, 2 * third, measure),
                 last = most(samples, 2 * third, samples.size(), measure);
    std::printf("%s: first third %.1f, middle %.1f, last %.1f\n", name, most(samples, 0, third, measure), middle, last);
    if (judged) {
      EXPECT_LE(last, middle * 1.1 + slack) << name << " grows through the run";
    }
  }
}

}  // namespace kelvard
