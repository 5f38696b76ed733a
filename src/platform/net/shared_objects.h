#pragma once

#include <map>

#include "platform/net/network_view.h"
#include "platform/net/stream_history.h"
#include "platform/scene/objects.h"

namespace kelvard {

/// This client's views by id: creates, destroys and streams them, and applies what the server says about them.
class SharedObjects {
 public:
  Ref<NetworkView> find(int viewId);
  void addSceneView(NetworkView& view);

  Ref<SceneObject> create(const Template& original, Vec3 position, Quat rotation, int owner);
  void destroyEverywhere(SceneObject& object);
  void setOwner(NetworkView& view, int owner);
  void streamDueViews();

  void handle(const wire::ObjectCreated& created);
  void handle(const wire::DestroyObject& destroyed);
  void handle(const wire::ChangeOwner& change);
  void handle(const wire::Called& call);
  void handle(const wire::Stream& update);

  /// Destroys what was created in the room, and gives the scene's views back.
  void dropRoom();
  void forgetScene();

 private:
  struct Entry {
    Ref<NetworkView> view;
    StreamHistory history;
  };

  Ref<SceneObject> build(const Template& original, const wire::CreateObject& description, int owner);
  int unusedViewId();
  void indexScene();
  void stream(NetworkView& view);
  static void remove(NetworkView& view);

  std::map<int, Entry> entries_;
  bool sceneIsIndexed_ = false;
  int lastSerial_ = 0;
  int64_t lastTick_ = 0;
};

SharedObjects& sharedObjects();

}  // namespace kelvard
