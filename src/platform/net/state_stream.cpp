#include "platform/net/state_stream.h"

namespace kelvard {

const Value& StateStream::next() {
  static const Value kNone;
  return hasNext() ? values_[place_++] : kNone;
}

}  // namespace kelvard
