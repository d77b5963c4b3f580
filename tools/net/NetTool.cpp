#include "tools/net/NetTool.h"

#include "tools/net/NetToolEndpoints.h"

#include "net/ComComputeStatsMessage_Z.h"
#include "platform/host/net/UdpSockets.h"
#include "platform/modules/ComWinsockUDP_Z.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>

namespace {

constexpr const char* kUsage =
    "usage: nettool echo PORT [--seconds S]\n"
    "       nettool send HOST PORT COUNT SIZE\n"
    "       nettool relay LISTEN HOST PORT [--loss P] [--dup P] [--reorder P] [--seed N] [--seconds S]\n"
    "       nettool server PORT [--seconds S]\n"
    "       nettool client HOST PORT NAME PASSWORD [--seconds S]\n"
    "echo answers every message on its pipes; send sends COUNT messages of SIZE bytes (1 to 1000) to an\n"
    "echo and prints datagrams, messages, bytes and lost packets; relay forwards datagrams both ways with\n"
    "seeded loss, duplication and reordering (probabilities 0 to 1) and prints what it did; server and\n"
    "client run the engine's endpoints and print connection states, pings, statuses and object counts.\n";

constexpr uint8_t kDataTag = 'D';
constexpr uint8_t kReportAsk = 'E';
constexpr uint8_t kReportTag = 'R';

std::atomic<bool> stopRequested{false};

void RequestStop(int)
{
    stopRequested = true;
}

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void Pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

bool ReadUnsigned(const std::string& word, unsigned long long limit, unsigned long long& value)
{
    if (word.empty() || word.size() > 19)
        return false;
    value = 0;
    for (char c : word) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return value <= limit;
}

bool ReadProbability(const std::string& word, double& value)
{
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return !word.empty() && end != nullptr && *end == '\0' && value >= 0.0 && value <= 1.0;
}

bool ReadPort(const std::string& word, uint16_t& port)
{
    unsigned long long value = 0;
    if (!ReadUnsigned(word, 65535, value) || value == 0)
        return false;
    port = static_cast<uint16_t>(value);
    return true;
}

// The classic 15-bit generator, so that a seed gives the same damage on every machine.
struct DamageRandom {
    uint32_t state = 1;
    double Next()
    {
        state = state * 214013u + 2531011u;
        return static_cast<double>((state >> 16) & 0x7FFF) / 32768.0;
    }
};

void PutU32(uint8_t* out, uint64_t value)
{
    const uint32_t v = value > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t GetU32(const uint8_t* in)
{
    return in[0] | static_cast<uint32_t>(in[1]) << 8 | static_cast<uint32_t>(in[2]) << 16 |
           static_cast<uint32_t>(in[3]) << 24;
}

struct EchoPeer {
    std::unique_ptr<ComComputeStatsMessage_Z> pipe;
    uint64_t messages = 0;
};

int RunEcho(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    uint16_t port = 0;
    double seconds = 0.0;
    if (words.size() != 2 && words.size() != 4)
        return error = kUsage, 2;
    if (!ReadPort(words[1], port))
        return error = "nettool: bad port " + words[1] + "\n", 2;
    if (words.size() == 4) {
        char* end = nullptr;
        seconds = std::strtod(words[3].c_str(), &end);
        if (words[2] != "--seconds" || *end != '\0' || seconds <= 0.0)
            return error = kUsage, 2;
    }
    ComWinsockUDP_Z net;
    int32_t listenId = 0;
    if (!net.Startup() || !net.Listen(port, listenId))
        return error = "nettool: cannot listen on port " + words[1] + "\n", 1;
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::map<int32_t, EchoPeer> peers;
    const Clock::time_point start = Clock::now();
    uint8_t work[2048];
    uint8_t message[1024];
    while (!stopRequested && (seconds == 0.0 || SecondsSince(start) < seconds)) {
        int32_t id = 0;
        while (net.Accept(listenId, id))
            peers[id].pipe = std::make_unique<ComComputeStatsMessage_Z>(&net, id);
        for (auto& [peerId, peer] : peers) {
            peer.pipe->StartSendRecv(work, sizeof(work));
            for (;;) {
                const unsigned size = peer.pipe->RecvMsg(message, sizeof(message));
                if (size == 0)
                    break;
                ++peer.messages;
                if (message[0] == kReportAsk) {
                    // The datagrams this side received, and sent counting the one that carries
                    // the report: the sender compares them with its own counts.
                    uint8_t report[9] = {kReportTag};
                    peer.pipe->FlushSend(1000000000u);
                    PutU32(report + 1, peer.pipe->GetPacketsReceived());
                    PutU32(report + 5, peer.pipe->GetPacketsSent() + 1);
                    peer.pipe->SendMsg(report, sizeof(report));
                } else {
                    peer.pipe->SendMsg(message, size);
                }
            }
            peer.pipe->EndSendRecv();
        }
        Pause();
    }
    char line[128];
    std::snprintf(line, sizeof(line), "echo: peers %zu\n", peers.size());
    out += line;
    net.Shutdown();
    return 0;
}

int RunSend(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    uint16_t port = 0;
    unsigned long long count = 0;
    unsigned long long size = 0;
    if (words.size() != 5)
        return error = kUsage, 2;
    if (!ReadPort(words[2], port) || !ReadUnsigned(words[3], 1000000, count) || !ReadUnsigned(words[4], 1000, size) ||
        size == 0)
        return error = kUsage, 2;
    ComWinsockUDP_Z net;
    int32_t id = 0;
    if (!net.Startup() || !net.Connect(words[1].c_str(), port, id))
        return error = "nettool: cannot reach " + words[1] + "\n", 1;
    ComComputeStatsMessage_Z pipe(&net, id);
    std::vector<uint8_t> payload(static_cast<size_t>(size));
    payload[0] = kDataTag;
    uint8_t work[2048];
    uint8_t message[1024];
    uint64_t sent = 0;
    uint64_t echoed = 0;
    uint64_t echoReceived = 0;
    uint64_t echoSent = 0;
    uint64_t sentAtReport = 0;
    uint64_t receivedAtReport = 0;
    bool reported = false;
    Clock::time_point lastHeard = Clock::now();
    Clock::time_point lastAsk{};
    const Clock::time_point start = Clock::now();
    // Sends one message an update, then waits for the answers to settle (0.2 s without one) and
    // asks the echo for its report every 50 ms until it comes; 10 s at most.
    while (!reported && SecondsSince(start) < 10.0) {
        pipe.StartSendRecv(work, sizeof(work));
        for (;;) {
            const unsigned got = pipe.RecvMsg(message, sizeof(message));
            if (got == 0)
                break;
            lastHeard = Clock::now();
            if (message[0] == kReportTag && got == 9) {
                echoReceived = GetU32(message + 1);
                echoSent = GetU32(message + 5);
                sentAtReport = pipe.GetPacketsSent();
                receivedAtReport = pipe.GetPacketsReceived();
                reported = true;
            } else {
                ++echoed;
            }
        }
        if (sent < count) {
            for (size_t i = 1; i < payload.size(); ++i)
                payload[i] = static_cast<uint8_t>(sent + i);
            pipe.SendMsg(payload.data(), static_cast<unsigned>(payload.size()));
            ++sent;
            lastHeard = Clock::now();
        } else if (!reported && SecondsSince(lastHeard) > 0.2 && SecondsSince(lastAsk) > 0.05) {
            const uint8_t ask = kReportAsk;
            pipe.SendMsg(&ask, 1);
            lastAsk = Clock::now();
        }
        pipe.EndSendRecv();
        Pause();
    }
    // Datagrams lost each way: what one side sent and the other did not receive. The stamps' gaps
    // see the same losses except a lost first datagram and losses after the last one received.
    const uint64_t toEcho = sentAtReport > echoReceived ? sentAtReport - echoReceived : 0;
    const uint64_t fromEcho = echoSent > receivedAtReport ? echoSent - receivedAtReport : 0;
    char text[320];
    std::snprintf(text, sizeof(text),
                  "sent: datagrams %llu messages %llu bytes %llu\n"
                  "received: datagrams %llu messages %llu bytes %llu\n"
                  "lost: %llu (to the echo %llu, from the echo %llu; stamp gaps seen here %llu)\n",
                  static_cast<unsigned long long>(pipe.GetPacketsSent()), static_cast<unsigned long long>(sent),
                  static_cast<unsigned long long>(pipe.GetBytesSent()),
                  static_cast<unsigned long long>(pipe.GetPacketsReceived()), static_cast<unsigned long long>(echoed),
                  static_cast<unsigned long long>(pipe.GetBytesReceived()),
                  static_cast<unsigned long long>(toEcho + fromEcho), static_cast<unsigned long long>(toEcho),
                  static_cast<unsigned long long>(fromEcho), static_cast<unsigned long long>(pipe.GetLostPackets()));
    out += text;
    net.Shutdown();
    if (!reported)
        return error += "nettool: the echo sent no report\n", 1;
    return 0;
}

struct RelayCounts {
    uint64_t forwarded = 0;
    uint64_t dropped = 0;
    uint64_t duplicated = 0;
    uint64_t reordered = 0;
};

int RunRelay(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    if (words.size() < 4 || words.size() % 2 != 0)
        return error = kUsage, 2;
    uint16_t listenPort = 0;
    uint16_t serverPort = 0;
    if (!ReadPort(words[1], listenPort) || !ReadPort(words[3], serverPort))
        return error = kUsage, 2;
    double loss = 0.0;
    double dup = 0.0;
    double reorder = 0.0;
    double seconds = 0.0;
    unsigned long long seed = 1;
    for (size_t i = 4; i < words.size(); i += 2) {
        const std::string& name = words[i];
        const std::string& value = words[i + 1];
        bool ok = false;
        if (name == "--loss")
            ok = ReadProbability(value, loss);
        else if (name == "--dup")
            ok = ReadProbability(value, dup);
        else if (name == "--reorder")
            ok = ReadProbability(value, reorder);
        else if (name == "--seed")
            ok = ReadUnsigned(value, 0xFFFFFFFFu, seed);
        else if (name == "--seconds") {
            char* end = nullptr;
            seconds = std::strtod(value.c_str(), &end);
            ok = *end == '\0' && seconds > 0.0;
        }
        if (!ok)
            return error = "nettool: bad option " + name + " " + value + "\n", 2;
    }
    uint32_t serverAddress = host::UdpInetAddr(words[2].c_str());
    if (serverAddress == host::kNoAddress && !host::UdpLookUpHost(words[2].c_str(), serverAddress))
        return error = "nettool: cannot resolve " + words[2] + "\n", 1;
    const host::SocketAddress server = host::MakeSocketAddress(serverAddress, serverPort);
    const host::SocketHandle front = host::UdpCreate(host::kAddressFamilyInet, host::kSocketDatagram, host::kProtocolUdp);
    const host::SocketHandle back = host::UdpCreate(host::kAddressFamilyInet, host::kSocketDatagram, host::kProtocolUdp);
    uint32_t on = 1;
    const bool ready = front != host::kNoSocket && back != host::kNoSocket &&
                       host::UdpBind(front, host::MakeSocketAddress(0, listenPort)) == 0 &&
                       host::UdpIoctl(front, host::kRequestNonBlocking, &on) == 0 &&
                       host::UdpIoctl(back, host::kRequestNonBlocking, &on) == 0;
    if (!ready) {
        if (front != host::kNoSocket)
            host::UdpClose(front);
        if (back != host::kNoSocket)
            host::UdpClose(back);
        return error = "nettool: cannot listen on port " + words[1] + "\n", 1;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    DamageRandom random{static_cast<uint32_t>(seed)};
    RelayCounts toServer;
    RelayCounts toClient;
    bool haveClient = false;
    host::SocketAddress client;
    // A datagram held back for reordering, one per direction: it leaves after the next one.
    std::vector<uint8_t> heldToServer;
    std::vector<uint8_t> heldToClient;
    std::vector<uint8_t> datagram(65536);
    const auto forward = [&](host::SocketHandle socket, const host::SocketAddress& to, std::vector<uint8_t>& held,
                             RelayCounts& counts, int size) {
        if (random.Next() < loss) {
            ++counts.dropped;
            return;
        }
        const int copies = random.Next() < dup ? 2 : 1;
        if (copies == 2)
            ++counts.duplicated;
        if (held.empty() && random.Next() < reorder) {
            held.assign(datagram.begin(), datagram.begin() + size);
            ++counts.reordered;
            counts.forwarded += static_cast<uint64_t>(copies);
            for (int i = 1; i < copies; ++i)
                host::UdpSendTo(socket, datagram.data(), size, 0, to);
            return;
        }
        for (int i = 0; i < copies; ++i)
            host::UdpSendTo(socket, datagram.data(), size, 0, to);
        counts.forwarded += static_cast<uint64_t>(copies);
        if (!held.empty()) {
            host::UdpSendTo(socket, held.data(), static_cast<int>(held.size()), 0, to);
            held.clear();
        }
    };
    const Clock::time_point start = Clock::now();
    while (!stopRequested && (seconds == 0.0 || SecondsSince(start) < seconds)) {
        bool busy = false;
        host::SocketAddress from;
        const int fromClient = host::UdpRecvFrom(front, datagram.data(), static_cast<int>(datagram.size()), 0, from);
        if (fromClient >= 0) {
            busy = true;
            if (!haveClient) {
                client = from;
                haveClient = true;
            }
            if (std::equal(from.bytes, from.bytes + 8, client.bytes))
                forward(back, server, heldToServer, toServer, fromClient);
        }
        const int fromServer = host::UdpRecvFrom(back, datagram.data(), static_cast<int>(datagram.size()), 0, from);
        if (fromServer >= 0 && haveClient) {
            busy = true;
            forward(front, client, heldToClient, toClient, fromServer);
        }
        if (!busy)
            Pause();
    }
    host::UdpClose(front);
    host::UdpClose(back);
    char text[256];
    std::snprintf(text, sizeof(text),
                  "relay: forwarded %llu dropped %llu duplicated %llu reordered %llu\n"
                  "relay: to the server dropped %llu, to the client dropped %llu\n",
                  static_cast<unsigned long long>(toServer.forwarded + toClient.forwarded),
                  static_cast<unsigned long long>(toServer.dropped + toClient.dropped),
                  static_cast<unsigned long long>(toServer.duplicated + toClient.duplicated),
                  static_cast<unsigned long long>(toServer.reordered + toClient.reordered),
                  static_cast<unsigned long long>(toServer.dropped), static_cast<unsigned long long>(toClient.dropped));
    out += text;
    return 0;
}

} // namespace

int RunNetTool(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    if (words.empty())
        return error = kUsage, 2;
    if (words[0] == "--help" || words[0] == "-h")
        return out = kUsage, 0;
    if (words[0] == "echo")
        return RunEcho(words, out, error);
    if (words[0] == "send")
        return RunSend(words, out, error);
    if (words[0] == "relay")
        return RunRelay(words, out, error);
    if (words[0] == "server")
        return RunServer(words, out, error);
    if (words[0] == "client")
        return RunClient(words, out, error);
    error = kUsage;
    return 2;
}
