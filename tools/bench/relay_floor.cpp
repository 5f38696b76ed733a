/*
 * Forks a child that relays ENet packets within rooms. The constructor opens the socket before the
 * fork, so the child inherits it and the parent can read the port; pass then handles the events in
 * the child until the destructor kills it.
 */
#include "relay_floor.h"

#include <enet/enet.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kelvard {
namespace {

using Room = std::vector<ENetPeer*>;

void pass(const ENetEvent& event, std::array<Room, 256>& rooms) {
  // Without deceleration ENet's throttle does not fall, so it does not start dropping unreliable
  // packets when round trips grow longer.
  if (event.type == ENET_EVENT_TYPE_CONNECT) event.peer->packetThrottleDeceleration = 0;
  if (event.type != ENET_EVENT_TYPE_RECEIVE) return;
  if (event.packet->dataLength == 1) {
    event.peer->data = &rooms[event.packet->data[0]];
    rooms[event.packet->data[0]].push_back(event.peer);
  } else if (const auto* room = static_cast<Room*>(event.peer->data)) {
    for (ENetPeer* other : *room) {
      if (other != event.peer) enet_peer_send(other, event.channelID, event.packet);
    }
  }
  // ENet frees a packet once its last send is done; one that was queued for nobody has to be freed
  // here.
  if (event.packet->referenceCount == 0) enet_packet_destroy(event.packet);
}

[[noreturn]] void relay(ENetHost* host) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  std::array<Room, 256> rooms;
  for (auto due = std::chrono::steady_clock::now();; std::this_thread::sleep_until(due)) {
    due += std::chrono::milliseconds(10);
    ENetEvent event;
    if (enet_host_service(host, &event, 0) > 0) pass(event, rooms);
    while (enet_host_check_events(host, &event) > 0) pass(event, rooms);
    enet_host_flush(host);
  }
}

}  // namespace

FloorRelay::FloorRelay(int maxClients) {
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  ENetHost* host = enet_host_create(&address, maxClients, 2, 0, 0);
  if (host) enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 4 << 20);
  id_ = host ? fork() : -1;
  if (id_ < 0) throw std::runtime_error("cannot start the floor relay");
  if (id_ == 0) relay(host);
  port_ = host->address.port;
  // This closes the parent's copy of the socket; the child's stays open.
  enet_host_destroy(host);
}

FloorRelay::~FloorRelay() {
  kill(id_, SIGKILL);
  waitpid(id_, nullptr, 0);
}

}  // namespace kelvard
