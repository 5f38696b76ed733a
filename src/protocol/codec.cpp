/*
 * Frames messages for the wire: a body of variant index and fields, with its length put in front
 * once known. Decoding cuts off one frame, parses it whole and shares the size check with
 * encoding; a broken rule throws `ProtocolError`. The rest measures properties and picks a
 * message's delivery.
 */
#include "protocol/codec.h"

#include "protocol/field_reader.h"
#include "protocol/field_writer.h"

namespace kelvard::wire {
namespace {

template <class Message>
void checkSize(const Message& message, size_t bytes, size_t limit) {
  // A stream has its own, smaller limit, counted over its whole body with the type byte but
  // without the length prefix.
  require(bytes <= (std::holds_alternative<Stream>(message) ? kMaxStateBytes : limit), "a message is too large");
}

template <class Message>
Bytes encode(const Message& message, size_t limit) {
  FieldWriter body;
  body.bytes.reserve(160);
  body.count(message.index());
  std::visit([&](const auto& alternative) { body(alternative); }, message);
  checkSize(message, body.bytes.size(), limit);

  FieldWriter length;
  length.count(body.bytes.size());
  body.bytes.insert(body.bytes.begin(), length.bytes.begin(), length.bytes.end());
  return std::move(body.bytes);
}

template <class Message>
Message decode(ByteView& packet, size_t limit) {
  FieldReader framed(packet);
  const ByteView bytes = framed.take(framed.count(limit, "a message is too large"));
  // Moves `packet` on before the body is parsed, so a fault in the body leaves it at the next
  // message.
  packet = framed.rest();

  FieldReader body(bytes);
  Message message;
  body.alternative(message, [&](auto& alternative) { body(alternative); });
  require(body.rest().empty(), "a message has bytes left over");
  checkSize(message, bytes.size(), limit);
  return message;
}

template <class Probe, class Message>
Delivery delivery(const Message& message) {
  // Pings, pongs and unreliable updates may get lost; a base must arrive, since later `Unchanged`
  // values refer to it.
  const Stream* stream = std::get_if<Stream>(&message);
  const bool expendable = std::holds_alternative<Probe>(message) || (stream && stream->kind == StreamKind::Unreliable);
  return expendable ? Delivery::Unreliable : Delivery::Reliable;
}

}  // namespace

Bytes encodeRequest(const ClientMessage& message) { return encode(message, kMaxClientMessageBytes); }
Bytes encodeNews(const ServerMessage& message) { return encode(message, kMaxServerMessageBytes); }

ClientMessage decodeRequest(ByteView& packet) { return decode<ClientMessage>(packet, kMaxClientMessageBytes); }
ServerMessage decodeNews(ByteView& packet) { return decode<ServerMessage>(packet, kMaxServerMessageBytes); }

size_t encodedSize(const Properties& properties) {
  FieldWriter writer;
  for (const auto& [key, value] : properties) writer(key, value);
  return writer.bytes.size();
}

bool fitsLimits(const Properties& properties) {
  // The count is tested first, so a map with too many items is not encoded at all.
  return properties.size() <= kMaxItems && encodedSize(properties) <= kMaxPropertyBytes;
}

Delivery deliveryOf(const ClientMessage& message) { return delivery<Ping>(message); }
Delivery deliveryOf(const ServerMessage& message) { return delivery<Pong>(message); }

}  // namespace kelvard::wire
