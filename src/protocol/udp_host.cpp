#include "protocol/udp_host.h"

#include <enet/enet.h>

#include <cerrno>
#include <charconv>
#include <system_error>

#include "protocol/limits.h"

namespace kelvard {
namespace {

constexpr int kChannelCount = 2;
/// The default of 256 KiB overflows between two polls of a busy server. The system may grant less.
constexpr int kSocketBufferBytes = 4 << 20;
/// ENet reads at most this many datagrams in one service call.
constexpr enet_uint32 kDatagramsPerService = 256;
/// So that a flood cannot keep a poll from ending.
constexpr int kMaxServicesPerPoll = 16;

void tune(ENetPeer& peer) {
  constexpr auto kSilenceMs = static_cast<enet_uint32>(wire::kSilenceSeconds * 1000);
  enet_peer_timeout(&peer, 0, kSilenceMs, kSilenceMs);
  // The default throttle drops unreliable packets whenever the round trip varies, even on loopback.
  peer.packetThrottleDeceleration = 0;
}

void settleBacklog(ENetPacket* packet) { *static_cast<size_t*>(packet->userData) -= packet->dataLength; }

}  // namespace

std::optional<Endpoint> Endpoint::resolve(const std::string& address, uint16_t defaultPort) {
  const size_t colon = address.find(':');
  ENetAddress found{.host = 0, .port = defaultPort};
  if (colon != std::string::npos) {
    const char* end = address.data() + address.size();
    const auto parsed = std::from_chars(address.data() + colon + 1, end, found.port);
    if (parsed.ec != std::errc() || parsed.ptr != end) return {};
  }
  if (enet_address_set_host(&found, address.substr(0, colon).c_str()) != 0) return {};
  return Endpoint{found.host, found.port};
}

UdpHost::UdpHost(std::optional<Endpoint> listenAt, int maxPeers, size_t maxPacketBytes) : backlogs_(maxPeers) {
  enet_initialize();
  const ENetAddress address{listenAt.value_or(Endpoint{}).host, listenAt.value_or(Endpoint{}).port};
  host_ = enet_host_create(listenAt ? &address : nullptr, maxPeers, kChannelCount, 0, 0);
  if (!host_) throw std::system_error(errno, std::generic_category());
  host_->maximumPacketSize = maxPacketBytes;
  host_->maximumWaitingData = 16 * maxPacketBytes;
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
}

UdpHost::~UdpHost() {
  enet_host_destroy(host_);
  enet_deinitialize();
}

UdpHost::Peer UdpHost::connect(Endpoint server) {
  const ENetAddress address{server.host, server.port};
  const ENetPeer* peer = enet_host_connect(host_, &address, kChannelCount, 0);
  if (!peer) throw std::system_error(std::make_error_code(std::errc::too_many_files_open));
  return peer->incomingPeerID;
}

void UdpHost::close(Peer peer) {
  flush();
  enet_peer_disconnect_now(&host_->peers[peer], 0);
}

void UdpHost::closeAll() {
  flush();
  for (ENetPeer& peer : std::span(host_->peers, host_->peerCount)) enet_peer_disconnect_now(&peer, 0);
}

/// A service call walks all peers, so only the first event of a round comes from one. It must be given an event to
/// fill: without, it refuses a new peer's first packets until that peer's arrival has been fetched.
void UdpHost::poll(Listener& listener) {
  for (int round = 0; round < kMaxServicesPerPoll; ++round) {
    host_->totalReceivedPackets = 0;
    ENetEvent event;
    const bool any = enet_host_service(host_, &event, 0) > 0;
    const bool stoppedEarly = any && event.type != ENET_EVENT_TYPE_RECEIVE;
    if (any) dispatch(event, listener);
    while (enet_host_check_events(host_, &event) > 0) dispatch(event, listener);
    if (!stoppedEarly && host_->totalReceivedPackets < kDatagramsPerService) break;
  }
}

void UdpHost::dispatch(const ENetEvent& event, Listener& listener) {
  const Peer peer = event.peer->incomingPeerID;
  if (event.type == ENET_EVENT_TYPE_CONNECT) {
    tune(*event.peer);
    listener.onConnected(peer);
  } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
    const std::unique_ptr<ENetPacket, void (*)(ENetPacket*)> packet(event.packet, enet_packet_destroy);
    listener.onPacket(peer, {packet->data, packet->dataLength});
  } else {
    listener.onDisconnected(peer);
  }
}

void UdpHost::send(Peer peer, ByteView bytes, Delivery delivery) {
  const bool reliable = delivery == Delivery::Reliable;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                          reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
  if (!packet) throw std::bad_alloc();
  backlogs_[peer] += bytes.size();
  packet->userData = &backlogs_[peer];
  packet->freeCallback = settleBacklog;
  if (enet_peer_send(&host_->peers[peer], reliable ? 0 : 1, packet) != 0) enet_packet_destroy(packet);
}

void UdpHost::flush() { enet_host_flush(host_); }

std::string UdpHost::addressOf(Peer peer) const {
  char text[64] = "";
  enet_address_get_host_ip(&host_->peers[peer].address, text, sizeof text);
  return text;
}

uint16_t UdpHost::port() const { return host_->address.port; }

}  // namespace kelvard
