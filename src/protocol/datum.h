#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace kelvard::wire {

using Float2 = std::array<float, 2>;
using Float3 = std::array<float, 3>;

struct Rotation {
  std::array<float, 4> xyzw{0, 0, 0, 1};
  bool operator==(const Rotation&) const = default;
};

/// A unit quaternion in half the bytes, exact to a hundredth of a degree; for streams.
struct CoarseRotation {
  static constexpr float kUnit = 32767;
  std::array<int16_t, 4> xyzw{};
  bool operator==(const CoarseRotation&) const = default;
};

struct Rgba {
  std::array<float, 4> channels{};
  bool operator==(const Rgba&) const = default;
};

struct PlayerRef {
  int number = 0;
  bool operator==(const PlayerRef&) const = default;
};

/// In a stream: the value at this place is the one last sent reliably.
struct Unchanged {
  bool operator==(const Unchanged&) const = default;
};

struct Datum;
using Data = std::vector<Datum>;
using Properties = std::map<std::string, Datum, std::less<>>;
using DatumVariant = std::variant<std::monostate, Unchanged, bool, int, float, double, std::string, Float2, Float3,
                                  Rotation, CoarseRotation, Rgba, PlayerRef, Data, Properties>;

/// One value as it travels: an argument, a property or a part of a stream.
struct Datum : DatumVariant {
  using DatumVariant::DatumVariant;

  const DatumVariant& variant() const { return *this; }
  template <class T>
  const T* as() const {
    return std::get_if<T>(&variant());
  }
};

/// A change to none removes its key.
void applyChanges(Properties& properties, const Properties& changes);
/// A counter that is no whole number counts from 0. The sum saturates.
int raised(const Datum& counter, int amount);

/// Replaces each `Unchanged` by the base's value at that place; false if the base has none there.
[[nodiscard]] bool fillIn(Data& update, const Data& base);
/// The reverse: marks as `Unchanged` what the base already holds.
Data leaveOut(Data update, const Data& base);

}  // namespace kelvard::wire
