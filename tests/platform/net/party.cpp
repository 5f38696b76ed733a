/*
 * Runs several client applications in one process and steps them together, against simulated
 * services or one real server. A single scope makes one client current, and calls such as
 * network() and scenes() then act on that client until as() picks another. launch() builds a
 * client and connects it, enter() also takes it into the room, and from there runFor() and
 * runUntil() move time on. Each client keeps its diary on an object that outlasts scene loads, so
 * a test can read the callbacks in order.
 */
#include "platform/net/party.h"

#include <thread>

#include "platform/net/room_transport.h"
#include "platform/scene/scenes.h"

namespace kelvard {
namespace {

constexpr double kFrame = 1.0 / 60;

}  // namespace

void Probe::describe(Type<Probe>& type) {
  // "Note" has two overloads, told apart by their arguments. The next names reach noteNumber too,
  // but differ in who may call them.
  type.remoteCall("Note", &Probe::noteNumber, Caller::Anyone).remoteCall("Note", &Probe::noteText, Caller::Anyone);
  type.remoteCall("FromOwner", &Probe::noteNumber, Caller::Owner);
  type.remoteCall("FromMaster", &Probe::noteNumber, Caller::Master).method("Local", &Probe::noteNumber);
}

void Probe::OnSerializeState(StateStream& stream) {
  // Only a read that sync accepts counts as an update. The extras go out after the three synced
  // values, and a reader leaves them in the stream.
  if (stream.sync(place, facing, label) && stream.isReading()) ++updates;
  if (stream.isReading()) return;
  for (const Value& extra : extras) stream.write(extra);
}

void Probe::noteText(std::string text, NetworkPlayer about) {
  texts.push_back(network().currentCall().sender.toText() + ": " + text + " " + about.nickName());
}

void Diary::onJoinedRoom() {
  entries.push_back("joined");
  start(loadMap());
}

TimedSequence Diary::loadMap() {
  // The queue stays paused through the wait and the load, and enter() watches for its release to
  // know that the client is ready.
  network().pauseQueue();
  co_await seconds(0.5);
  co_await scenes().loadAsync("Map");
  network().resumeQueue();
}

Party::Party(std::string realServer) : isReal_(!realServer.empty()) {
  // Doubled braces are literal ones for fmt, so a simulated party gets: network: {regions: {eu:
  // 'simulated'}}.
  folder_.write("settings.yaml", fmt::format("network: {{regions: {{eu: '{}'}}}}", isReal_ ? realServer : "simulated"));
  folder_.write("scenes/Map.yaml", R"(objects:
    Director: {components: {NetworkView: {viewId: 1, synchronization: "Off"}, Probe: {}}}
    Hidden: {active: false, components: {NetworkView: {viewId: 2}, Probe: {}}})");
  folder_.write("templates/Body.yaml", "components: {NetworkView: {}, Probe: {}}");
  folder_.write("templates/Car.yaml", "components: {NetworkView: {ownership: Takeover}, Probe: {}}");
  folder_.write("templates/Enemy.yaml", "components: {NetworkView: {synchronization: ReliableDelta}, Probe: {}}");
  Registry registry = registryOf<Probe, Diary>();
  registerPlatformComponents(registry);
  content_ = std::make_shared<Content>(std::move(registry), ContentFolders{.content = {folder_.path()}});
}

Party::~Party() {
  // The scope refers to a client, so it goes first. Clearing the clients here, before errors_ is
  // destroyed, also lets errors logged while they shut down reach the checks below.
  scope_.reset();
  clients_.clear();
  EXPECT_THAT(errors_, testing::IsEmpty());
  EXPECT_THAT(services_.log(), testing::Each(testing::Not(testing::HasSubstr("Dropped"))));
}

int Party::launch(const std::string& name, const std::string& version) {
  Devices devices{.log = [this](Severity severity, std::string_view line) {
    if (severity == Severity::Error) errors_.emplace_back(line);
  }};
  services_.equip(devices);
  // Set after equip(), so that the real transport is the one that stays.
  if (isReal_) devices.transport = makeUdpTransport();
  clients_.emplace_back(std::in_place, content_, std::move(devices));
  as(static_cast<int>(clients_.size()) - 1);
  keepAcrossLoads(createObject("Diary")->add<Diary>()->object());
  network().setNickName(name);
  network().connect("eu", version);
  // Any diary entry ends the wait, "disconnected" included, so a refused client does not use up
  // the 20 s.
  runUntil([] { return network().inLobby() || !diary().empty(); });
  return static_cast<int>(clients_.size()) - 1;
}

int Party::enter(const std::string& name) {
  const int client = launch(name);
  // Only index 0 creates the room, so the first client launched has to be the first to enter.
  client == 0 ? network().createRoom("arena", {}) : network().joinRoom("arena");
  runUntil([] { return scenes().current() == "Map" && !network().isQueuePaused(); });
  runFor(0.1);
  return client;
}

void Party::as(int client) {
  scope_.reset();
  scope_.emplace(*clients_.at(client));
}

// Leaves no client current: call as() before using network() again. The emptied slot stays in the
// deque, so the other indexes remain valid and runFrame() skips it.
void Party::crash(int client) {
  scope_.reset();
  SimulatedServices::unplug(clients_.at(client)->devices());
  clients_[client]->abandon();
  clients_[client].reset();
}

int Party::create(const char* templateName) {
  return network().instantiate(templateName, Vec3(1, 2, 3))->get<NetworkView>()->viewId;
}

void Party::runFor(double seconds) {
  // Rounds up to whole frames: 0.01 s runs one frame, 0.02 s runs two.
  for (double done = 0; done < seconds; done += kFrame) runFrame();
}

void Party::runUntil(const std::function<bool()>& condition) {
  for (int frame = 0; frame < 20 * 60 && !condition(); ++frame) runFrame();
  EXPECT_TRUE(condition()) << "it did not come true in 20 s";
}

void Party::runFrame() {
  // Real sockets deliver in real time, so each frame has to last as long as it claims.
  if (isReal_) std::this_thread::sleep_for(std::chrono::duration<double>(kFrame));
  services_.advance(kFrame);
  for (std::optional<Application>& client : clients_) {
    if (client) client->runFrame(kFrame);
  }
}

}  // namespace kelvard
