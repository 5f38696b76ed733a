// The real server on loopback, with rooms of 14 clients who each stream 120 changing bytes 20 times a second.

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <random>
#include <thread>

#include "bench.h"
#include "local_services/server_process.h"
#include "platform/storage/temporary_folder.h"
#include "protocol/codec.h"
#include "protocol/udp_host.h"
#include "relay_floor.h"

namespace kelvard {
namespace {

// A room sends 14 * 20 = 280 messages a second and the relay passes each to 13 others, which makes
// 3640 deliveries a second.
constexpr int kRoomSize = 14;
constexpr double kSendInterval = 0.05;
constexpr size_t kPayloadBytes = 120;
constexpr double kWarmUpSeconds = 1;
constexpr double kMeasuredSeconds = 5;

double secondsOn(clockid_t clock) {
  timespec time{};
  clock_gettime(clock, &time);
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

double now() { return secondsOn(CLOCK_MONOTONIC); }

// The clock counts the processor time of the whole other process, so the difference of two
// readings is what it used in between.
double cpuSecondsOf(pid_t process) {
  clockid_t clock{};
  clock_getcpuclockid(process, &clock);
  return secondsOn(clock);
}

// VmHWM is the peak of resident memory in kB. If the label is not found, the read fails and the
// result is 0.
double peakMegabytesOf(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/status");
  for (std::string word; status >> word && word != "VmHWM:";) continue;
  double kilobytes = 0;
  status >> kilobytes;
  return kilobytes / 1024;
}

/// Counts the messages that were sent within its time.
struct Tally {
  double from = 0;
  double to = 0;
  size_t sent = 0;
  std::vector<float> delays;

  bool covers(double time) const { return time >= from && time < to; }
};

/// The clients of one room. They share a socket, but each is a connection of its own with its own datagrams.
class RoomOfClients final : private UdpHost::Listener {
 public:
  RoomOfClients(Endpoint server, int number, bool isFloor, Tally& tally)
      : server_(server), number_(number), isFloor_(isFloor), tally_(tally), random_(number) {
    // Connects the first client alone; seat connects the next once the last one is in.
    socket_.connect(server_);
  }

  bool isFull() const { return players_.size() == kRoomSize; }

  void step(bool streaming) {
    for (Player& player : players_) {
      if (now() < player.nextSendAt) continue;
      // Adding to the due time, not to now, keeps the mean rate when a step comes late. The time
      // moves on without streaming too, so no backlog bursts out when streaming starts.
      player.nextSendAt += kSendInterval;
      if (streaming) stream(player);
    }
    socket_.poll(*this);
  }

 private:
  struct Player {
    UdpHost::Peer peer;
    int view;
    double nextSendAt;
  };

  void say(UdpHost::Peer peer, const wire::ClientMessage& message) {
    socket_.send(peer, wire::encodeRequest(message), wire::deliveryOf(message));
  }

  void stream(const Player& player) {
    const double time = now();
    // The 8 bytes of the time count towards the 120, which leaves 112 random ones.
    std::string payload(kPayloadBytes - sizeof time, '\0');
    std::ranges::generate(payload, [&] { return static_cast<char>(random_()); });
    const wire::Stream update{player.view, wire::StreamKind::Unreliable, {time, payload}};
    // The floor passes bytes on unread, so its clients send the form that onPacket decodes. The
    // real server takes a request and sends out that form itself.
    socket_.send(player.peer, isFloor_ ? wire::encodeNews(update) : wire::encodeRequest(update), Delivery::Unreliable);
    tally_.sent += tally_.covers(time);
  }

  void onConnected(UdpHost::Peer peer) override {
    // The floor gives no answer to the room number, so the client is seated at once. With the real
    // server that waits for RoomJoined.
    if (isFloor_) {
      socket_.send(peer, Bytes{static_cast<uint8_t>(number_)}, Delivery::Reliable);
      return seat(peer);
    }
    const std::string name = std::to_string(number_);
    say(peer, wire::Hello{});
    // Clients come one after another, so the room exists before the second asks to join it.
    players_.empty() ? say(peer, wire::CreateRoom{name}) : say(peer, wire::JoinRoom{name});
  }

  void seat(UdpHost::Peer peer) {
    const int view = static_cast<int>(players_.size() + 1) * wire::kViewsPerPlayer + 1;
    // A random start within the 50 ms spreads the clients' sends instead of having them fall
    // together.
    players_.push_back({peer, view, now() + std::uniform_real_distribution(0.0, kSendInterval)(random_)});
    if (!isFloor_) say(peer, wire::CreateObject{view, "Body"});
    if (!isFull()) socket_.connect(server_);
  }

  void onPacket(UdpHost::Peer peer, ByteView packet) override {
    const double arrival = now();
    // A packet can hold several messages; decodeNews takes them off its front one by one.
    while (!packet.empty()) {
      const wire::ServerMessage message = wire::decodeNews(packet);
      if (std::holds_alternative<wire::RoomJoined>(message)) seat(peer);
      const auto* update = std::get_if<wire::Stream>(&message);
      const double sentAt = update ? *update->values.at(0).as<double>() : 0;
      // Sender and receiver read the same clock, so the difference is the delay. It is the sending
      // time that decides whether a message counts, as for `sent`.
      if (update && tally_.covers(sentAt)) tally_.delays.push_back(static_cast<float>(arrival - sentAt));
    }
  }

  void onDisconnected(UdpHost::Peer) override { throw std::runtime_error("a client lost its connection"); }

  UdpHost socket_{std::nullopt, kRoomSize, wire::kMaxServerMessageBytes};
  Endpoint server_;
  int number_;
  bool isFloor_;
  Tally& tally_;
  std::minstd_rand random_;
  std::vector<Player> players_;
};

struct Figures {
  double cpuMicroseconds;  // for each delivered message
  double delivered;
  double p99Milliseconds;
};

Figures applyLoad(const std::string& address, pid_t server, int roomCount, bool isFloor) {
  Tally tally;
  std::deque<RoomOfClients> rooms;
  for (int number = 0; number < roomCount; ++number) {
    rooms.emplace_back(Endpoint::resolve(address, 0).value(), number, isFloor, tally);
  }
  const auto runUntil = [&](double end, bool streaming) {
    for (; now() < end; std::this_thread::sleep_for(std::chrono::microseconds(500))) {
      for (RoomOfClients& room : rooms) room.step(streaming);
    }
  };
  for (const double patience = now() + 30; !std::ranges::all_of(rooms, &RoomOfClients::isFull);) {
    if (now() > patience) throw std::runtime_error("the rooms did not fill");
    runUntil(now() + 0.1, false);
  }

  tally.from = now() + kWarmUpSeconds;
  tally.to = tally.from + kMeasuredSeconds;
  runUntil(tally.from, true);
  const double cpuBefore = cpuSecondsOf(server);
  runUntil(tally.to, true);
  const double cpu = cpuSecondsOf(server) - cpuBefore;
  // Messages sent near the end get another second to arrive, without new ones and outside the CPU
  // reading.
  runUntil(tally.to + 1, false);

  std::ranges::sort(tally.delays);
  const auto delivered = static_cast<double>(tally.delays.size());
  // With 20 rooms, 28'000 messages are due in the 5 s, and 364'000 arrivals then make a share of
  // 1. If none arrived, at() throws.
  return {cpu * 1e6 / delivered, delivered / static_cast<double>(tally.sent * (kRoomSize - 1)),
          tally.delays.at(tally.delays.size() * 99 / 100) * 1e3};
}

void keepToOneCore(pid_t process) {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  CPU_SET(sched_getcpu(), &cores);
  sched_setaffinity(process, sizeof cores, &cores);
}

void compareWithFloor(const std::filesystem::path& folder) {
  const ServerProcess server(folder);
  const Figures ours = applyLoad(server.roomAddress(), server.id(), 20, false);
  const FloorRelay relay(20 * kRoomSize);
  const Figures floor = applyLoad("127.0.0.1:" + std::to_string(relay.port()), relay.id(), 20, true);
  printFigure("cpu_us_per_message", ours.cpuMicroseconds);
  printFigure("floor_cpu_us_per_message", floor.cpuMicroseconds);
  printFigure("ratio", ours.cpuMicroseconds / floor.cpuMicroseconds);
  printFigure("delivered", ours.delivered);
  printFigure("p99_ms", ours.p99Milliseconds);
}

void fillOneCore(const std::filesystem::path& folder) {
  const ServerProcess server(folder);
  keepToOneCore(server.id());
  printFigure("delivered_70", applyLoad(server.roomAddress(), server.id(), 70, false).delivered);
  // The peak covers the server's life so far, the filling of the rooms included.
  printFigure("rss_mb_70", peakMegabytesOf(server.id()));
}

const Benchmark kRelay("relay", [] {
  const TemporaryFolder folder;
  compareWithFloor(folder.path());
  fillOneCore(folder.path());
});

}  // namespace
}  // namespace kelvard
