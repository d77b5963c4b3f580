#include "net/ComComputeStatsMessage_Z.h"
#include "tests/support/UdpTestTransport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// One round trip of a pipe over the loopback address: a client update sends four 60-byte messages
// (one datagram), the server's update reads them and answers them, the client's next update reads
// the answers.
namespace {

void BM_PipeRoundTrip(benchmark::State& state)
{
    UdpTestTransport serverNet;
    UdpTestTransport clientNet;
    int32_t listenId = 0;
    int32_t clientId = 0;
    if (!serverNet.Listen(0, listenId) ||
        !clientNet.Connect("127.0.0.1", serverNet.GetConnectionPort(listenId), clientId)) {
        state.SkipWithError("no loopback socket");
        return;
    }
    ComComputeStatsMessage_Z client(&clientNet, clientId);
    std::unique_ptr<ComComputeStatsMessage_Z> server;
    std::vector<uint8_t> message(60, 0x33);
    uint8_t work[2048];
    uint8_t buffer[1024];
    int64_t answered = 0;
    for (auto _ : state) {
        client.StartSendRecv(work, sizeof(work));
        for (int i = 0; i < 4; ++i)
            client.SendMsg(message.data(), static_cast<unsigned>(message.size()));
        client.EndSendRecv();

        int32_t peer = 0;
        while (serverNet.Accept(listenId, peer))
            server = std::make_unique<ComComputeStatsMessage_Z>(&serverNet, peer);
        if (server == nullptr)
            continue;
        server->StartSendRecv(work, sizeof(work));
        while (const unsigned size = server->RecvMsg(buffer, sizeof(buffer)))
            server->SendMsg(buffer, size);
        server->EndSendRecv();

        client.StartSendRecv(work, sizeof(work));
        while (client.RecvMsg(buffer, sizeof(buffer)) != 0)
            ++answered;
        client.EndSendRecv();
    }
    state.counters["answered"] = static_cast<double>(answered) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PipeRoundTrip);

} // namespace
