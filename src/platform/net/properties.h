#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/scene/value.h"

namespace kelvard {

/// Values by key. Writing none removes a key.
class PropertyTable {
 public:
  /// None if it is missing.
  const Value& operator[](std::string_view key) const;
  bool contains(std::string_view key) const { return values_.contains(key); }
  /// Peers write these, so a value of another type gives the fallback too. Whole and real numbers convert.
  int getInt(std::string_view key, int fallback = 0) const { return (*this)[key].valueOr(fallback); }
  float getFloat(std::string_view key, float fallback = 0) const { return (*this)[key].valueOr(fallback); }
  /// Empty if it is missing or no text.
  const std::string& getString(std::string_view key) const;
  const Value::Map& all() const { return values_; }

 protected:
  friend class NetworkSession;
  void apply(const Value::Map& changes);

  Value::Map values_;
};

/// Written by their own player only, and cleared when that player leaves a room.
class PlayerProperties : public PropertyTable {
 public:
  void set(std::string_view key, const Value& value) { set({{std::string(key), value}}); }
  void set(const Value::Map& changes);
  /// Changes this client's copy and tells nobody.
  void setLocally(std::string_view key, const Value& value) { apply({{std::string(key), value}}); }
};

/// Written by anybody in the room. A write shows here at once; when writes cross, the server's order decides. Outside a
/// room the table is empty and stays so.
class RoomProperties : public PropertyTable {
 public:
  void set(std::string_view key, const Value& value) { set({{std::string(key), value}}); }
  void set(const Value::Map& changes);
  /// For a counter that several clients raise: the server adds, so every one counts.
  void add(std::string_view key, int amount = 1);

 private:
  friend class NetworkSession;

  struct Write {
    Value::Map changes;
    bool adds = false;
  };

  /// `isOwn`: this is the server's answer to the oldest unanswered write.
  void confirm(const Value::Map& changes, bool isOwn);
  void show(const Write& write);

  Value::Map confirmed_;
  std::deque<Write> unanswered_;
};

}  // namespace kelvard
