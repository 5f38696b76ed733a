/*
 * Checks the wire codec by round trips. A call holding every kind of value must decode to what was
 * sent, and damaged samples must either raise ProtocolError or give a message that encodes and
 * decodes without further change. The last test fixes how Outbox divides messages into packets.
 */
#include <gtest/gtest.h>

#include "protocol/sample_messages.h"

namespace kelvard::wire {
namespace {

TEST(Codec, EveryValueArrivesAsItWasSent) {
  const Bytes bytes = encodeRequest(Call{-5, "Hit", everyKindOfValue(), RemoteCallTarget::Others, 3});
  ByteView packet = bytes;
  const Call call = std::get<Call>(decodeRequest(packet));
  EXPECT_TRUE(packet.empty());
  EXPECT_EQ(call.view, -5);
  EXPECT_EQ(call.onlyTo, 3);
  EXPECT_TRUE(call.arguments == everyKindOfValue());
}

template <class Message>
void expectToSurviveMutations(const std::vector<Message>& samples, Bytes (*encode)(const Message&),
                              Message (*decode)(ByteView&)) {
  ASSERT_EQ(samples.size(), std::variant_size_v<Message>) << "a kind of message has no sample";
  // The fixed seed repeats the same damage on every run, so the round number in a failure is
  // enough to find the case again.
  std::mt19937 random(7);
  int accepted = 0;
  for (int round = 0; round < 60'000; ++round) {
    const Bytes bytes = mutated(encode(samples[round % samples.size()]), random);
    std::optional<Message> message;
    try {
      ByteView packet = bytes;
      message = decode(packet);
    } catch (const ProtocolError&) {
      continue;
    }
    ++accepted;
    const Bytes again = encode(*message);
    ByteView packet = again;
    // Compares with the second encoding, not the damaged bytes, which may spell the same message
    // in another way.
    ASSERT_EQ(encode(decode(packet)), again) << "round " << round;
  }
  EXPECT_GT(accepted, 20'000);
}

TEST(Codec, AMutatedRequestIsRefusedOrCanBePassedOn) {
  expectToSurviveMutations(sampleRequests(), encodeRequest, decodeRequest);
}

TEST(Codec, MutatedNewsIsRefusedOrCanBePassedOn) { expectToSurviveMutations(sampleNews(), encodeNews, decodeNews); }

TEST(Outbox, CutsUnreliablePacketsBetweenMessagesToFitADatagram) {
  Outbox outbox;
  for (int i = 0; i < 5; ++i) outbox.add(Bytes(500), Delivery::Unreliable);
  outbox.add(Bytes(3000), Delivery::Reliable);
  std::vector<size_t> sizes;
  outbox.drain([&](ByteView packet, Delivery) { sizes.push_back(packet.size()); });
  // The reliable message leaves first though it was added last, and stays whole. The small ones
  // pair up to 1000 bytes, as a third would make 1500, and the fifth goes alone.
  EXPECT_EQ(sizes, (std::vector<size_t>{3000, 1000, 1000, 500}));
  EXPECT_EQ(outbox.size(), 0u);
}

}  // namespace
}  // namespace kelvard::wire
