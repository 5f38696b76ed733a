#pragma once

#include <map>
#include <optional>
#include <vector>

#include "server/rooms/client.h"

namespace kelvard::rooms {

/// One loading of a room's map: its objects, their owners and states, and its buffered calls. Players hear only those
/// who are in the same match, so a restart cannot mix the old match with the new.
class Match {
 public:
  /// Objects outlast their creators' quotas when they are handed on, so the match has a limit of its own.
  static constexpr size_t kMaxViews = 4096;

  struct Sender {
    Client& client;
    bool isMaster;
    int number() const { return client.profile.number; }
  };

  /// Tells the client all that the match holds.
  void admit(Client& client);
  /// The player's objects and buffered calls go with them; what they had taken from the room returns to it.
  void release(Client& client);
  bool isEmpty() const { return members_.empty(); }

  void handle(Sender sender, const wire::CreateObject& creation);
  void handle(Sender sender, const wire::DestroyObject& request);
  void handle(Sender sender, const wire::ChangeOwner& request);
  /// A call for the master comes with the master's number in `onlyTo`.
  void handle(Sender sender, const wire::Call& call);
  void handle(Sender sender, const wire::Stream& update);

 private:
  using Serial = uint64_t;

  struct View {
    std::optional<wire::CreateObject> creation;  // none for a scene's view
    int owner = wire::kTheRoom;
    bool isDestroyed = false;  // only a scene's view is remembered like that
    Bytes base;                // the encoded state that the stream's `Unchanged` refers to
    std::vector<Serial> history;
  };
  /// A creation or a buffered call, kept for those who come later.
  struct Record {
    int view = 0;
    int sender = 0;
    Bytes call;  // empty for a creation
  };
  struct Member {
    Client* client = nullptr;
    int objects = 0;
    size_t bufferedBytes = 0;
  };

  View* find(int view);
  Member* member(int player);
  static bool controls(Sender sender, const View& view);
  void remember(View& view, Record record);
  void forget(Serial serial);
  void destroy(int id, const Client* except);
  void setOwner(int id, View& view, int owner);
  bool storeBase(View& view, const wire::Stream& update);
  void tellAll(const Broadcast& message, const Client* except = nullptr);

  std::vector<Member> members_;
  std::map<int, View> views_;
  std::map<Serial, Record> history_;
  Serial nextSerial_ = 0;
};

}  // namespace kelvard::rooms
