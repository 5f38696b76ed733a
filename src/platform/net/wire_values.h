#pragma once

#include "platform/scene/value.h"
#include "protocol/datum.h"

// Between the game's values and the protocol's. A reference cannot travel: converting one throws.

namespace kelvard {

wire::Float3 toWire(Vec3 vector);
wire::Rotation toWire(Quat rotation);
wire::Datum toWire(const Value& value);
wire::Data toWire(const Value::List& values);
wire::Properties toWire(const Value::Map& values);
/// Like `toWire`, in fewer bytes for a state that goes many times a second: rotations to a hundredth of a degree, and
/// real numbers that are whole as whole ones, which a reader's `as<float>` takes all the same.
wire::Data toStreamed(const Value::List& values);

Vec3 fromWire(wire::Float3 vector);
Quat fromWire(wire::Rotation rotation);
Value fromWire(const wire::Datum& datum);
Value::List fromWire(const wire::Data& data);
Value::Map fromWire(const wire::Properties& properties);

}  // namespace kelvard
