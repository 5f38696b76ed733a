/*
 * Makes the view component and the network settings section known to the registry.
 */
#include "platform/content/registry.h"
#include "platform/net/network_settings.h"
#include "platform/net/network_view.h"

namespace kelvard {

void registerNetworkComponents(Registry& registry) {
  registry.add<NetworkView>();
  registry.addSettings<NetworkSettings>();
}

}  // namespace kelvard
