// The transport's framed receive: datagrams from a few senders reach a listening socket, in the
// plain or the voice-and-data framing, and every connection's messages are read until none is left.
#include "platform/modules/LivesockVDP_Z.h"
#include "tests/support/FakeUdpSockets.h"
#include "tests/support/UdpTestTransport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Input: [framing u8] then datagrams as [sender u8][length u16][bytes].
template <class Transport>
void ReadAllFrames(Transport& net, const uint8_t* data, size_t size)
{
    int32_t listenId = 0;
    if (!net.Listen(0, listenId))
        return;
    net.acceptedPeerLimit = 3;
    size_t at = 0;
    while (at + 3 <= size) {
        const uint16_t port = static_cast<uint16_t>(5000 + data[at] % 5);
        size_t length = data[at + 1] | static_cast<size_t>(data[at + 2]) << 8;
        at += 3;
        if (length > size - at)
            length = size - at;
        net.Queue(port, data + at, length);
        at += length;
    }
    std::vector<int32_t> peers;
    int32_t id = 0;
    while (net.Accept(listenId, id))
        peers.push_back(id);
    std::vector<uint8_t> buffer(32768);
    for (int32_t peer : peers) {
        for (int capacity : {32768, 40}) {
            for (int reads = 0; reads < 64; ++reads) {
                NetMessageDesc message{static_cast<uint32_t>(capacity), buffer.data(), 0, 0};
                if (net.RecvMsg(peer, message) == 0 && net.GetBufferedBytes(peer) == 0)
                    break;
            }
        }
        net.CloseConnection(peer);
    }
    net.Shutdown();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    if ((data[0] & 1) != 0) {
        FakeUdpSockets<LivesockVDP_Z> net;
        ReadAllFrames(net, data + 1, size - 1);
    } else {
        FakeUdpSockets<UdpTestTransport> net;
        ReadAllFrames(net, data + 1, size - 1);
    }
    return 0;
}
