#pragma once

#include <span>
#include <string_view>

#include "platform/net/network_session.h"

// Finding and running the receivers of a RemoteCall on this client.

namespace kelvard {

/// False if a receiver here is declared for other callers than this one.
bool mayCall(const NetworkView& view, std::string_view method, std::span<const Value> arguments,
             const RemoteCallInfo& info);

/// Runs the receivers that accept this caller; warns if there is none.
void runRemoteCall(NetworkView& view, std::string_view method, std::span<const Value> arguments,
                   const RemoteCallInfo& info);

/// Null outside a receiver.
const RemoteCallInfo* runningRemoteCall();

}  // namespace kelvard
