/*
 * Appends message fields to a growing byte buffer in the layout that `FieldReader` expects. The
 * call operator sends each field to a `write` overload by type; whole numbers, choices and lengths
 * become varints, while reals and 16-bit numbers are copied raw. Limits on texts, lists and
 * nesting are checked before the bytes they concern are written, and a breach throws
 * `ProtocolError`.
 */
#pragma once

#include <bit>
#include <cmath>

#include "protocol/codec.h"

namespace kelvard::wire {

// `raw` copies a number's bytes as they lie in memory, which is the wire order just on
// little-endian machines.
static_assert(std::endian::native == std::endian::little);

inline void require(bool holds, const char* fault) {
  if (!holds) throw ProtocolError(fault);
}

/// The `io` that a message's `fields` is given for encoding.
class FieldWriter {
 public:
  Bytes bytes;

  void operator()(const auto&... fields) { (write(fields), ...); }

  void count(uint64_t number) {
    // Seven bits per byte, lowest first, with the top bit meaning that more follows: 300 becomes
    // 0xAC 0x02.
    for (; number >= 0x80; number >>= 7) bytes.push_back(static_cast<uint8_t>(number | 0x80));
    bytes.push_back(static_cast<uint8_t>(number));
  }

 private:
  void write(bool flag) { bytes.push_back(flag); }
  // Zigzag keeps small negatives short: -1 becomes 1, 1 becomes 2, -2 becomes 3.
  void write(int number) { count(static_cast<uint32_t>(number) << 1 ^ static_cast<uint32_t>(number >> 31)); }
  void write(int16_t number) { raw(number); }
  void write(std::floating_point auto number) {
    require(std::isfinite(number), "a number is not finite");
    raw(number);
  }
  void write(const std::string& name) { text(name, kMaxNameBytes); }
  template <class Enum>
  requires std::is_enum_v<Enum>
  void write(Enum value) { count(static_cast<uint64_t>(value)); }
  template <class T, size_t kSize>
  void write(const std::array<T, kSize>& items) {
    for (const T& item : items) write(item);
  }
  template <class T>
  void write(const std::optional<T>& item) {
    write(item.has_value());
    if (item) write(*item);
  }
  template <class T>
  void write(const std::vector<T>& items) {
    length(items.size());
    for (const T& item : items) write(item);
  }
  void write(const Properties& properties) {
    length(properties.size());
    // The key is written as a name, the value as a `Datum` with its type index.
    for (const auto& [key, value] : properties) (*this)(key, value);
  }
  template <class Message>
  requires requires(const Message& message, FieldWriter& io) { Message::fields(message, io); }
  void write(const Message& message) { Message::fields(message, *this); }

  void write(const Datum& datum) {
    // Counts the values now open, including this one; lists and maps recurse through here.
    require(++depth_ <= kMaxNesting, "a value is nested too deeply");
    count(datum.index());
    std::visit([&](const auto& value) { body(value); }, datum.variant());
    --depth_;
  }
  void body(std::monostate) {}
  void body(Unchanged) {}
  void body(const std::string& value) { text(value, kMaxTextBytes); }
  void body(const Rotation& value) { write(value.xyzw); }
  void body(const CoarseRotation& value) { write(value.xyzw); }
  void body(const Rgba& value) { write(value.channels); }
  void body(const PlayerRef& value) { write(value.number); }
  // Taken when no exact overload above fits, such as for numbers, lists and maps.
  void body(const auto& value) { write(value); }

  void length(size_t items) {
    require(items <= kMaxItems, "a list is too long");
    count(items);
  }
  void text(const std::string& value, size_t limit) {
    require(value.size() <= limit, "a text is too long");
    count(value.size());
    bytes.insert(bytes.end(), value.begin(), value.end());
  }
  void raw(auto number) {
    for (const uint8_t byte : std::bit_cast<std::array<uint8_t, sizeof number>>(number)) bytes.push_back(byte);
  }

  int depth_ = 0;
};

}  // namespace kelvard::wire
