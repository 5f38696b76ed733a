/*
 * Holds at most one requested scene change and carries it out when applyPendingLoad is called.
 * Both load and loadAsync go through request and differ only in how many calls they sit out. The
 * returned SceneLoad shares the pending state, so its holder can hold the load back or await its
 * end. replaceScene then swaps the objects and tells the handlers.
 */
#include "platform/scene/scenes.h"

#include "platform/content/builder.h"
#include "platform/content/content.h"
#include "platform/net/network_session.h"
#include "platform/scene/world.h"
#include "platform/storage/preference_store.h"

namespace kelvard {
namespace {

std::span<const Node> buildOrder() { return content().settings().at("scenes").list(); }

}  // namespace

void SceneLoad::hold(bool held) {
  if (state_) state_->held = held;
}

Wait SceneLoad::operator co_await() const {
  return until([load = *this] { return load.isDone(); });
}

Scenes& scenes() {
  static Static<Scenes> service;
  return *service;
}

int Scenes::currentIndex() const {
  const auto order = buildOrder();
  const auto found = std::ranges::find(order, current_, &Node::text);
  return found == order.end() ? -1 : static_cast<int>(found - order.begin());
}

bool Scenes::exists(std::string_view name) const { return content().sceneFiles().contains(name); }

void Scenes::load(std::string_view name) { request(name, 0); }

void Scenes::load(int index) {
  if (index < 0 || index >= std::ssize(buildOrder())) return logError("There is no scene with index {}", index);
  load(buildOrder()[index].text());
}

SceneLoad Scenes::loadAsync(std::string_view name) { return request(name, 1); }

SceneLoad Scenes::request(std::string_view name, int frames) {
  if (!exists(name)) {
    logError("There is no scene named {}", name);
    return {};
  }
  // A replaced load counts as done, or a sequence awaiting it would wait forever.
  if (pending_) pending_->done = true;
  pending_ = std::make_shared<SceneLoad::State>(SceneLoad::State{std::string(name)});
  framesToWait_ = frames;
  return SceneLoad(pending_);
}

void Scenes::onLoaded(Component& owner, std::function<void(const std::string& scene)> handler) {
  handlers_.push_back({owner, std::move(handler)});
}

void Scenes::applyPendingLoad() {
  // The count falls only while a load is pending and not held. With 1 frame to wait, the first
  // call sees 1 and returns, and the second sees 0 and loads.
  if (!pending_ || pending_->held || framesToWait_-- > 0) return;
  // Emptied before the swap, so that a load requested by a waking object or a handler stays
  // pending for a later call.
  const auto load = std::exchange(pending_, nullptr);
  try {
    replaceScene(load->scene);
  } catch (const ContentError& fault) {
    logError("{}", fault.what());
  }
  load->done = true;
}

void Scenes::replaceScene(const std::string& name) {
  // Built first, so that a faulty scene leaves the old one standing.
  std::unique_ptr<SceneObject> objects = buildObject(content().scene(name), name);
  world().destroyScene();
  world().buryTheDead();
  preferences().save();

  current_ = name;
  network().noteSceneChange(name);
  world().addScene(std::move(objects));
  std::erase_if(handlers_, [](const Handler& handler) { return !handler.owner; });
  // Loops over a copy, as a handler may register another. The owner is tested again because an
  // earlier handler may have destroyed it.
  for (const Handler& handler : std::vector(handlers_)) {
    if (handler.owner) handler.owner->guarded([&] { handler.body(name); });
  }
  world().runFirstFrames();
}

}  // namespace kelvard
