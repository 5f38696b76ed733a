/*
 * Runs the room service over a UDP socket in a single loop. Each round polls the socket three
 * times, passing connections and packets to the service, then flushes the service and the socket.
 * Both directions share `now_`, the seconds since the loop began.
 */
#include "server/host/room_host.h"

#include <spdlog/spdlog.h>

#include <thread>

namespace kelvard {
namespace {

using Clock = std::chrono::steady_clock;

/// The socket is emptied more often than messages go out, so that its buffer holds on a busy server.
constexpr int kPollsPerTick = 3;
constexpr auto kPollInterval = std::chrono::microseconds(int(RoomService::kTickSeconds * 1e6) / kPollsPerTick);
constexpr double kReportInterval = 60;  // seconds
constexpr size_t kMaxPacketBytes = 2 * Outbox::kReliablePacketBytes;

}  // namespace

RoomHost::RoomHost(Endpoint endpoint)
    : socket_(endpoint, kMaxClients, kMaxPacketBytes),
      service_(*this, [](std::string_view line) { spdlog::info(line); }) {}

void RoomHost::runUntil(const std::function<bool()>& shouldStop) {
  const Clock::time_point start = Clock::now();
  Clock::time_point due = start;
  while (!shouldStop()) {
    for (int poll = 0; poll < kPollsPerTick; ++poll) {
      // After a delay the schedule restarts from the present, so missed polls are not made up in a
      // burst.
      due = std::max(due + kPollInterval, Clock::now());
      std::this_thread::sleep_until(due);
      // Set before polling, because the callbacks that `poll` makes hand this time to the service.
      now_ = std::chrono::duration<double>(Clock::now() - start).count();
      socket_.poll(*this);
    }
    // The service goes first: what it sends passes through `socket_`, which is flushed next.
    service_.flush(now_);
    socket_.flush();
    reportLoad();
  }
  socket_.closeAll();
}

void RoomHost::reportLoad() {
  // At most one line a minute, and none while the number of players is the one last reported.
  if (now_ < nextReportAt_ || service_.clientCount() == reportedClients_) return;
  nextReportAt_ = now_ + kReportInterval;
  reportedClients_ = service_.clientCount();
  spdlog::info("Players online: {}; rooms: {}", reportedClients_, service_.roomCount());
}

}  // namespace kelvard
