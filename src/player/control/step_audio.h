#pragma once

#include <string>
#include <vector>

#include "platform/scene/objects.h"

namespace kelvard {

/// Steps under an animated figure that no local controls drive: while one of its walking or running clips plays, a
/// step effect named after the surface's tag (its sound, a puff) comes up under it at the pace of that clip.
class StepAudio final : public Component {
 public:
  std::vector<std::string> walkClips, runClips;
  float walkTime = 1;                   // seconds between steps while walking
  float runTime = 1;                    // and while running
  std::vector<Template> stepTemplates;  // each named after a surface tag

  static void describe(Type<StepAudio>& type);

 private:
  void onPhysicsStep() override;
  /// The listed clip that plays now, and the pace that goes with it; empty when none does.
  std::pair<std::string, float> playing() const;
  void step();

  std::string lastAnimation;
  float timer = 0;
};

}  // namespace kelvard
