#pragma once

#include <optional>
#include <string>

#include "platform/scene/value.h"

namespace kelvard {

/// One update of an object's state, being written by its owner or read by somebody else. Values go in a fixed order.
///
///     void Crate::OnSerializeState(StateStream& stream) {
///       if (stream.isWriting()) target_ = object().position();
///       stream.sync(target_, isOpen_, label_);
///     }
///
/// A value that is missing or of the wrong type ends the reading: its variable and all later ones stay as they are.
/// Rotations arrive exact to a hundredth of a degree.
class StateStream {
 public:
  /// For writing.
  StateStream() = default;
  explicit StateStream(Value::List received) : values_(std::move(received)), isWriting_(false) {}

  bool isWriting() const { return isWriting_; }
  bool isReading() const { return !isWriting_; }

  /// Writes the variables or reads into them. False once the reading has ended.
  template <class... T>
  bool sync(T&... variables) {
    if (isReading()) return read(variables...);
    write(variables...);
    return true;
  }

  template <class... T>
  void write(const T&... values) {
    (put(values), ...);
  }
  /// An absent text reads as an empty one, unless the variable is a `std::optional`.
  template <class... T>
  bool read(T&... variables) {
    return (take(variables) && ...);
  }
  /// The next value, whatever it is; none beyond the end.
  const Value& next();

  const Value::List& values() const { return values_; }

 private:
  void put(const Value& value) { values_.push_back(value); }
  template <class T>
  void put(const std::optional<T>& value) {
    put(value ? Value(*value) : Value());
  }

  template <class T>
  bool take(T& variable) {
    if (!hasNext()) return false;
    const Value& value = next();
    std::optional<T> read = value.as<T>();
    if (std::is_same_v<T, std::string> && value.isNone()) read.emplace();
    if (read) variable = std::move(*read);
    hasEnded_ = !read;
    return !hasEnded_;
  }
  template <class T>
  bool take(std::optional<T>& variable) {
    if (!hasNext()) return false;
    const Value& value = next();
    std::optional<T> read = value.as<T>();
    hasEnded_ = !read && !value.isNone();
    if (!hasEnded_) variable = std::move(read);
    return !hasEnded_;
  }
  bool hasNext() const { return !hasEnded_ && place_ < values_.size(); }

  Value::List values_;
  size_t place_ = 0;
  bool isWriting_ = true;
  bool hasEnded_ = false;
};

/// A time of the room's clock as a stream carries it, in three bytes: whole milliseconds, counted round every 2^20
/// (some seventeen minutes). The reader's clock agrees with the writer's to well within that, and puts back what was
/// cut.
int streamedTime(double roomTime);
/// The time nearest `now` that `streamedTime` gives `stamp` for; any stamp gives a time within nine minutes of `now`.
double unstreamedTime(int stamp, double now);

}  // namespace kelvard
