// The pipe's receive path from datagram bytes: each chunk of the input becomes one datagram of a
// peer (framed as game data or voice, its checksum fixed or left as given), then two updates read
// every message, as a server endpoint would.
#include "net/CheckSumCRC32_Z.h"
#include "net/ComComputeStatsMessage_Z.h"
#include "tests/support/FakeUdpSockets.h"
#include "tests/support/UdpTestTransport.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FakeUdpSockets<UdpTestTransport> net;
    int32_t listenId = 0;
    if (!net.Listen(0, listenId))
        return 0;
    // Input: chunks of [flags u8][length u16][bytes]; flags bit 0: voice, bit 1: fix the checksum.
    size_t at = 0;
    while (at + 3 <= size) {
        const uint8_t flags = data[at];
        size_t length = data[at + 1] | static_cast<size_t>(data[at + 2]) << 8;
        at += 3;
        if (length > size - at)
            length = size - at;
        std::vector<uint8_t> packet(data + at, data + at + length);
        at += length;
        if ((flags & 2) != 0 && packet.size() >= 2) {
            const uint32_t crc = CheckSumCRC32_Z::Compute(0, packet.data() + 2, packet.size() - 2);
            packet[0] = static_cast<uint8_t>(crc & 0xFF);
            packet[1] = static_cast<uint8_t>((crc >> 8) & 0xFF);
        }
        const bool voice = (flags & 1) != 0;
        std::vector<uint8_t> frame{static_cast<uint8_t>(voice ? 1 : 0), static_cast<uint8_t>(packet.size() & 0xFF),
                                   static_cast<uint8_t>(packet.size() >> 8)};
        if (voice)
            frame.insert(frame.end(), {1, 0, 0, 0});
        frame.insert(frame.end(), packet.begin(), packet.end());
        net.Queue(5000, frame.data(), frame.size());
    }
    int32_t peer = 0;
    if (!net.Accept(listenId, peer))
        return 0;
    while (net.Accept(listenId, peer)) {
    }
    ComComputeStatsMessage_Z pipe(&net, peer);
    uint8_t work[2048];
    uint8_t message[1024];
    for (int update = 0; update < 2; ++update) {
        pipe.StartSendRecv(work, sizeof(work));
        for (int reads = 0; reads < 512 && pipe.RecvMsg(message, sizeof(message)) != 0; ++reads) {
        }
        pipe.EndSendRecv();
    }
    uint8_t voice[1024];
    NetMessageDesc popped{sizeof(voice), voice, 0, 0};
    while (pipe.PopVoice(popped))
        popped.size = sizeof(voice);
    pipe.UpdateStats(1.0f);
    return 0;
}
