/*
 * Supplies a component that records its callbacks and messages, so that tests can compare their
 * order with a list. Reactions are looked up by the same text that is noted, and withProbes
 * registers the type for a test world.
 */
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "fixtures/test_world.h"

namespace kelvard {

/// Writes each callback into a journal as "object.callback", and can be told to do something in one.
class Probe final : public Component {
 public:
  static inline Static<std::vector<std::string>> journal;
  // Hands over the entries and leaves an empty journal, so each call returns what came since the
  // last one.
  static std::vector<std::string> takeJournal() { return std::exchange(*journal, {}); }

  Ref<SceneObject> friendly;
  std::map<std::string, std::function<void(Probe&)>> reactions;

  static void describe(Type<Probe>& type) {
    type.field("friendly", &Probe::friendly).method("Ping", &Probe::Ping).method("Hurt", &Probe::Hurt);
  }

  // The entry is written before the reaction runs, so it stands even if the reaction throws or
  // destroys the probe.
  void note(const std::string& callback) {
    journal->push_back(object().name() + "." + callback);
    if (reactions.contains(callback)) reactions[callback](*this);
  }

 private:
  void Ping() { note("Ping"); }
  // The amount is part of the key, so a reaction to 20 has to be stored under "Hurt 20".
  void Hurt(float amount) { note(fmt::format("Hurt {}", amount)); }

  void onWake() override { note("wake"); }
  void onEnable() override { note("enable"); }
  void onFirstFrame() override { note("first"); }
  void onFrame() override {
    // Without this check each frame would add an entry and swamp the lists that tests compare.
    if (reactions.contains("frame")) note("frame");
  }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
};

inline TestWorldOptions withProbes(std::map<std::string, std::string> files = {}) {
  return {registryOf<Probe>(), std::move(files)};
}

}  // namespace kelvard
