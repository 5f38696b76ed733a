/*
 * Parses message fields from a byte view, in step with `FieldWriter`. A message's `fields` calls
 * the reader, which picks a `read` overload by member type; values of varying type go through
 * `alternative` and `body`. The bytes themselves come through `take`, which shortens the shared
 * `rest_`. A broken limit throws `ProtocolError` and may leave the target half filled.
 */
#pragma once

#include <cstring>

#include "protocol/field_writer.h"

namespace kelvard::wire {

/// The `io` that a message's `fields` is given for decoding. It trusts no byte.
class FieldReader {
 public:
  // Keeps only a view: the bytes must outlive the reader and what `rest` and `take` return.
  explicit FieldReader(ByteView bytes) : rest_(bytes) {}

  void operator()(auto&... fields) { (read(fields), ...); }
  ByteView rest() const { return rest_; }

  uint32_t count(uint64_t limit, const char* fault) {
    uint64_t number = 0;
    for (int shift = 0;; shift += 7) {
      // Allows five bytes, at shifts 0 to 28. These can carry 35 bits, hence the 64-bit sum and
      // the check against `limit` before narrowing.
      require(shift <= 28, "a whole number is too long");
      const uint8_t byte = take(1)[0];
      number |= uint64_t{byte & 0x7fu} << shift;
      if (byte < 0x80) break;
    }
    require(number <= limit, fault);
    return static_cast<uint32_t>(number);
  }

  ByteView take(size_t size) {
    require(size <= rest_.size(), "a message is cut short");
    const ByteView taken = rest_.first(size);
    rest_ = rest_.subspan(size);
    return taken;
  }

  /// Reads which alternative follows, makes `variant` hold that one, and has `fill` read it.
  template <class... Options>
  void alternative(std::variant<Options...>& variant, auto&& fill) {
    const uint32_t index = count(sizeof...(Options) - 1, "unknown type");
    // The fold compares each option's position with `index`; just the match is emplaced, fresh,
    // and filled.
    uint32_t candidate = 0;
    ((candidate++ == index ? fill(variant.template emplace<Options>()) : void()), ...);
  }

 private:
  void read(bool& flag) { flag = count(1, "a flag is neither 0 nor 1"); }
  void read(int& number) {
    const uint32_t zigzag = count(UINT32_MAX, "a whole number is too large");
    // Undoes the zigzag: 3 gives 1 ^ -1, which is -2, and 4 gives 2 ^ 0, which is 2.
    number = static_cast<int>(zigzag >> 1 ^ -(zigzag & 1));
  }
  void read(int16_t& number) { raw(number); }
  void read(std::floating_point auto& number) {
    raw(number);
    require(std::isfinite(number), "a number is not finite");
  }
  void read(std::string& name) { text(name, kMaxNameBytes); }
  template <class Enum>
  requires std::is_enum_v<Enum>
  void read(Enum& value) { value = static_cast<Enum>(count(static_cast<uint64_t>(lastOf(value)), "unknown choice")); }
  template <class T, size_t kSize>
  void read(std::array<T, kSize>& items) {
    for (T& item : items) read(item);
  }
  template <class T>
  void read(std::optional<T>& item) {
    bool present = false;
    read(present);
    if (present) read(item.emplace());
  }
  template <class T>
  void read(std::vector<T>& items) {
    items.resize(length());
    for (T& item : items) read(item);
  }
  void read(Properties& properties) {
    for (size_t left = length(); left > 0; --left) {
      std::string key;
      read(key);
      // A repeated key overwrites its earlier value, so the last one wins.
      read(properties[std::move(key)]);
    }
  }
  template <class Message>
  requires requires(Message& message, FieldReader& io) { Message::fields(message, io); }
  void read(Message& message) { Message::fields(message, *this); }

  void read(Datum& datum) {
    // Lists and maps hold values that come back here, so this bounds the recursion: three lists
    // around a plain value pass, four do not.
    require(++depth_ <= kMaxNesting, "a value is nested too deeply");
    alternative(static_cast<DatumVariant&>(datum), [&](auto& value) { body(value); });
    --depth_;
  }
  void body(std::monostate&) {}
  void body(Unchanged&) {}
  // Text inside a value may be longer than a name, so it bypasses `read`.
  void body(std::string& value) { text(value, kMaxTextBytes); }
  void body(Rotation& value) { read(value.xyzw); }
  void body(CoarseRotation& value) { read(value.xyzw); }
  void body(Rgba& value) { read(value.channels); }
  void body(PlayerRef& value) { read(value.number); }
  void body(auto& value) { read(value); }

  /// Every item takes a byte at least, so a short message cannot ask for much memory.
  size_t length() { return count(std::min(kMaxItems, rest_.size()), "a list is too long"); }
  void text(std::string& value, size_t limit) {
    const ByteView letters = take(count(limit, "a text is too long"));
    value.assign(letters.begin(), letters.end());
  }
  // Copied bytewise because the view need not be aligned for the number.
  void raw(auto& number) { std::memcpy(&number, take(sizeof number).data(), sizeof number); }

  ByteView rest_;
  int depth_ = 0;
};

}  // namespace kelvard::wire
