/*
 * Measures two costs of the scene layer: a frame callback on a component, and a template copied
 * and destroyed again. Both run in the one application that measureObjects builds and makes
 * current, since runFrames reaches it through a free function.
 */
#include "platform/scene/objects.h"

#include "bench.h"
#include "platform/content/content.h"
#include "platform/scene/application.h"
#include "platform/storage/temporary_folder.h"

namespace kelvard {
namespace {

class Drifter final : public Component {
 public:
  Vec3 velocity{1, 0, 0};
  Ref<SceneObject> tip;

  static void describe(Type<Drifter>& type) { type.field("velocity", &Drifter::velocity).field("tip", &Drifter::tip); }

 private:
  void onFrame() override { object().setPosition(object().position() + velocity * frameTime()); }
};

void runFrames(int count) {
  for (int frame = 0; frame < count; ++frame) application().runFrame(1.0 / 60);
}

/// Whole frames are timed, so the figures include the loop's own cost.
void measureCallbacks() {
  constexpr int kObjects = 10'000, kFrames = 100;
  for (int i = 0; i < kObjects; ++i) createObject("Drifter")->add<Drifter>();
  // A run makes a million callbacks, 10'000 objects over 100 frames, so 0.02 s comes out as 20 ns.
  printFigure("callback_ns", bestSeconds(7, [] { runFrames(kFrames); }) * 1e9 / (kObjects * kFrames));
  for (const auto& object : rootObjects()) destroy(object);
  runFrames(1);
}

void measureInstantiation() {
  constexpr int kCopiesPerFrame = 100, kFrames = 200;
  const Template dart = Template::find("Dart");
  const double seconds = bestSeconds(7, [&] {
    for (int frame = 0; frame < kFrames; ++frame) {
      for (int i = 0; i < kCopiesPerFrame; ++i) destroy(instantiate(dart, Vec3(1, 2, 3)));
      // The frame that ends each hundred copies is timed too, so a hundredth of it is in the
      // figure, as is the destroying.
      runFrames(1);
    }
  });
  printFigure("instantiate_us", seconds * 1e6 / (kCopiesPerFrame * kFrames));
}

void measureObjects() {
  const TemporaryFolder folder;
  folder.write("templates/Dart.yaml",
               "{components: {Drifter: {tip: Shaft/Tip}}, children: {Shaft: {children: {Tip: }}}}");
  ContentFolders folders = ContentFolders::shipped();
  folders.content.push_back(folder.path());
  Registry registry;
  // The template names Drifter, so the type is registered before the content is built from the
  // registry.
  registry.add<Drifter>();
  Application application(std::make_shared<Content>(registry, folders), {});
  const Application::Scope scope(application);
  measureCallbacks();
  measureInstantiation();
}

const Benchmark kObjects("scene", measureObjects);

}  // namespace
}  // namespace kelvard
