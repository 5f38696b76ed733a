#pragma once

#include <map>
#include <string>

#include "platform/scene/type.h"

namespace kelvard {

struct NetworkSettings {
  static constexpr std::string_view kSection = "network";

  /// Each region's room service, as "host" or "host:port".
  std::map<std::string, std::string, std::less<>> regions;

  static void describe(Type<NetworkSettings>& type) { type.field("regions", &NetworkSettings::regions); }
};

}  // namespace kelvard
