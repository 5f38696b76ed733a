#include "ai/offline/wave.h"

#include <nlohmann/json.hpp>

#include "platform/scene/type.h"

namespace kelvard {

void WaveAi::describe(Type<WaveAi>& type) {
  type.field("prefab", &WaveAi::prefab).field("numberToSpawn", &WaveAi::numberToSpawn);
}

void Wave::describe(Type<Wave>& type) {
  type.field("msg", &Wave::msg)
      .field("Ai", &Wave::Ai)
      .field("spawnPoints", &Wave::spawnPoints)
      .field("sound", &Wave::sound);
}

Wave::Wave(std::string message, const std::vector<std::string>& ai) : msg(std::move(message)) {
  for (const std::string& text : ai) {
    const nlohmann::json kind = nlohmann::json::parse(text, nullptr, false);
    if (!kind.is_object() || !kind.contains("prefab") || !kind["prefab"].is_string()) continue;
    const Template enemy = Template::find(kind["prefab"].get<std::string>());
    const int count = kind.value("numberToSpawn", 0);
    if (!enemy || count <= 0) continue;
    const auto same = std::find_if(Ai.begin(), Ai.end(), [&](const WaveAi& entry) { return entry.prefab == enemy; });
    if (same != Ai.end()) {
      same->numberToSpawn += count;
    } else {
      Ai.emplace_back(enemy, count);
    }
  }
}

int Wave::enemiesToCome() const {
  int count = 0;
  for (const WaveAi& kind : Ai) count += kind.numberToSpawn;
  return count;
}

}  // namespace kelvard
