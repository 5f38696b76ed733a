#pragma once

#include <stdexcept>

#include "protocol/messages.h"
#include "protocol/packet.h"

// A packet is a run of messages, each its length, its type byte and its fields. Whole numbers are zigzag varints and
// real ones little-endian. Writing and reading enforce the same limits, so what encodes also decodes.

namespace kelvard::wire {

/// A message that breaks the format or a limit.
class ProtocolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

Bytes encodeRequest(const ClientMessage& message);
Bytes encodeNews(const ServerMessage& message);

/// Take the first message off the front of `packet`.
ClientMessage decodeRequest(ByteView& packet);
ServerMessage decodeNews(ByteView& packet);

size_t encodedSize(const Properties& properties);
/// Whether one room or one player may hold all these.
bool fitsLimits(const Properties& properties);

Delivery deliveryOf(const ClientMessage& message);
Delivery deliveryOf(const ServerMessage& message);

}  // namespace kelvard::wire
