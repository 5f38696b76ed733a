#pragma once

#include "platform/scene/type.h"

namespace kelvard {

/// A greeting for the very first run; once dismissed it never shows again.
class FirstPlayPanel final : public Component {
 public:
  void firstTimePlay();

  static void describe(Type<FirstPlayPanel>& type) { type.method("firstTimePlay", &FirstPlayPanel::firstTimePlay); }

 private:
  void onEnable() override;
};

}  // namespace kelvard
