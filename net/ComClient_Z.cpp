/*
 * Runs a client connection from the connect request to its end. AttachTransport or SetServer asks
 * for the connection; Update then polls it through TryConnect, which builds pipe, world and
 * manager once it stands, and afterwards watches it through CheckConnection. The first end found
 * sets finished, which stops the polling until Disconnect clears it. Apart from that, Tick
 * advances the local clock, and OnClockSync supplies the offset that turns it into network time.
 */
#include "net/ComClient_Z.h"

#include "net/ComComputeStatsMessage_Z.h"
#include "net/ComMgrClt_Z.h"
#include "net/ComNet_Z.h"
#include "net/ComObj_Z.h"
#include "net/ComWorldClt_Z.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kHostNameBufferSize = 256;
/// An offset further than this from its target jumps to it; a nearer one drifts 10 % a second.
constexpr int64_t kClockJumpMs = 100;

} // namespace

ComClient_Z::ComClient_Z() = default;

// The transport may already be gone when a client is deleted at shutdown: the connection stays
// with it, which closes it with the others. Holders that outlive their transport call Disconnect.
ComClient_Z::~ComClient_Z()
{
    manager.reset();
    pipe.reset();
    world.reset();
}

bool ComClient_Z::SetServer(const char* serverHost, uint16_t serverPort)
{
    if (serverHost == nullptr || serverHost[0] == '\0')
        return false;
    if (transport == nullptr || (host == serverHost && port == serverPort)) {
        host = serverHost;
        port = serverPort;
        return true;
    }
    Disconnect();
    clientState = kConnecting;
    host = serverHost;
    port = serverPort;
    // A failed attempt leaves connectionId at the -1 set by Disconnect, and TryConnect ignores
    // that.
    int32_t id = -1;
    if (!transport->Connect(host.c_str(), port, id))
        return false;
    connectionId = id;
    return true;
}

bool ComClient_Z::SetLogin(const char* name, const char* code)
{
    const auto fits = [](const char* text) {
        return text != nullptr && text[0] != '\0' && std::strlen(text) <= kMaxLoginChars;
    };
    if (!fits(name) || !fits(code))
        return false;
    loginName = name;
    password = code;
    return true;
}

bool ComClient_Z::AttachTransport(ComNet_Z& net)
{
    int32_t id = -1;
    if (host.empty() || !net.Connect(host.c_str(), port, id))
        return false;
    transport = &net;
    connectionId = id;
    clientState = kConnecting;
    char name[kHostNameBufferSize] = {};
    net.GetHostName(name, sizeof(name));
    hostName = std::strlen(name) <= kMaxLoginChars ? name : "";
    return true;
}

void ComClient_Z::Disconnect()
{
    // The manager was built with plain pointers to the pipe and the world, so it goes before them;
    // the transport's connection is closed last. The outcome and its change counter are kept for
    // the holder to read.
    manager.reset();
    pipe.reset();
    world.reset();
    if (transport != nullptr && connectionId > 0)
        transport->CloseConnection(connectionId);
    connectionId = -1;
    connected = finished = loggedInOnce = 0;
    clientState = kIdle;
}

void ComClient_Z::Tick(float seconds)
{
    AdvanceClock(seconds);
}

// The local clock runs on the frame time; the offset follows the pings: a small error drifts
// away at a tenth of itself a second, a large one is taken at once.
void ComClient_Z::AdvanceClock(float seconds)
{
    const double total = static_cast<double>(localRemainder) + seconds;
    // Rounds to whole milliseconds and carries the error, which may be negative: 0.0166 s counts
    // as 17 ms and leaves -0.0004 s for the next frame.
    const double ms = std::floor(total * 1000.0 + 0.5);
    localClock.Set(localClock.Get() + static_cast<uint64_t>(static_cast<int64_t>(ms)));
    localRemainder = static_cast<float>(total - ms * 0.001);
    if (clockSynced) {
        const int64_t difference = targetOffset - clockOffset;
        if (std::llabs(difference) > kClockJumpMs) {
            clockOffset = targetOffset;
            offsetRemainder = 0.0f;
        } else {
            // An error of 50 ms at 0.02 s a frame gives 0.1 ms, too little for the whole-number
            // offset, so the fraction is saved until it makes a full millisecond. The cap of 0.1 s
            // limits a long frame to a hundredth of the error.
            const double step = std::fmin(seconds, 0.1) * 0.1 * static_cast<double>(difference) + offsetRemainder;
            const double whole = std::trunc(step);
            clockOffset += static_cast<int64_t>(whole);
            offsetRemainder = static_cast<float>(step - whole);
        }
    }
    // A negative offset works too, as the unsigned sum wraps round to the difference.
    networkTime.Set(localClock.Get() + static_cast<uint64_t>(clockOffset));
}

void ComClient_Z::OnClockSync(const Time40_Z& serverTime, float halfPing)
{
    const auto half = static_cast<int64_t>(std::floor(static_cast<double>(halfPing) * 1000.0 + 0.5));
    // With server time 50000, half a ping of 30 ms and a local clock of 20000, the target is
    // 30030. Only the first ping of a connection sets the offset itself; later ones move the
    // target, which AdvanceClock follows.
    targetOffset = static_cast<int64_t>(serverTime.Get()) + half - static_cast<int64_t>(localClock.Get());
    if (!clockSynced) {
        clockOffset = targetOffset;
        offsetRemainder = 0.0f;
        clockSynced = 1;
        networkTime.Set(localClock.Get() + static_cast<uint64_t>(clockOffset));
    }
}

std::unique_ptr<ComMgrClt_Z> ComClient_Z::CreateMgr(ComPipe_Z* connectionPipe)
{
    return std::make_unique<ComMgrClt_Z>(connectionPipe, world.get(), this);
}

std::unique_ptr<ComWorld_Z> ComClient_Z::CreateWorld()
{
    return std::make_unique<ComWorldClt_Z>();
}

// Called each update until the connection stands or fails; while it is pending, neither branch
// runs.
void ComClient_Z::TryConnect()
{
    if (transport == nullptr || connectionId <= 0)
        return;
    if (transport->IsConnected(connectionId)) {
        pipe = std::make_unique<ComComputeStatsMessage_Z>(transport, connectionId);
        // The world has to exist before CreateMgr, which hands its pointer to the manager.
        world = CreateWorld();
        world->endpoint = this;
        manager = CreateMgr(pipe.get());
        connected = 1;
        // Makes the first ping of this connection set the clock outright instead of drifting from
        // an earlier offset.
        clockSynced = 0;
        clientState = kConnected;
        char name[kHostNameBufferSize] = {};
        transport->GetHostName(name, sizeof(name));
        manager->SetHostName(name);
        manager->SetProtocolName(GetProtocolName());
    } else if (transport->IsConnectionFailed(connectionId)) {
        status = kFailedBeforeLogin;
        ++statusChanges;
        finished = 1;
        clientState = kFailed;
    }
}

void ComClient_Z::Finish(uint32_t statusAfterLogin)
{
    // Before the first login every kind of end is reported as kFailedBeforeLogin, whatever the
    // caller passes.
    status = loggedInOnce ? statusAfterLogin : kFailedBeforeLogin;
    ++statusChanges;
    finished = 1;
}

// The tests run one after another and a later one overrides an earlier: a connection both lost and
// silent for over 30 seconds ends as kEndedByServer, with two status changes counted.
void ComClient_Z::CheckConnection()
{
    if (transport->IsConnectionLost(connectionId))
        Finish(kLost);
    if (manager->GetTimeSincePing() > kServerSilenceSeconds)
        Finish(kEndedByServer);
    if (manager->GetState() == ComMgr_Z::kDisconnected)
        Finish(kEndedByServer);
    if (finished)
        clientState = kFailed;
}

void ComClient_Z::Update(float seconds)
{
    const double start = ReadTimer();
    if (world)
        world->UpdateObjects(seconds);
    if (manager) {
        // Passed on every frame, so a login stored after connecting still reaches the manager.
        manager->SetLogin(loginName.c_str(), password.c_str());
        manager->Update(seconds);
    }
    // Tested before the connection check, so a loss in the same frame as the login is reported as
    // kLost.
    if (!loggedInOnce && GetConnectionState() == 6) {
        loggedInOnce = 1;
        status = kLoggedIn;
        ++statusChanges;
    }
    if (!finished && transport != nullptr) {
        if (!connected)
            TryConnect();
        if (connected && !finished)
            CheckConnection();
    }
    if (pipe) {
        statisticsTimer -= seconds;
        if (statisticsTimer < 0.0f) {
            statisticsTimer = 1.0f;
            // Reports the time spent in this one call so far, about once a second, not a sum over
            // the frames.
            pipe->UpdateStats(static_cast<float>(ReadTimer() - start));
        }
    }
    if (connected)
        UpdateGame(seconds);
    if (world) {
        // Cleared after UpdateGame, so changes flagged earlier in this update are still marked
        // while it runs.
        world->ClearChangedFlags();
        world->AgeFields(seconds);
    }
}

void ComClient_Z::PrintSessionInfo()
{
    if (!infoFlag || !pipe || transport == nullptr)
        return;
    char name[kHostNameBufferSize] = {};
    transport->GetHostName(name, sizeof(name));
    char connections[1024] = {};
    transport->GetConnectionsText(connections, sizeof(connections));
    RollTransportCounters(1);
}

uint32_t ComClient_Z::GetStatusWords(uint32_t& changes) const
{
    changes = statusChanges;
    return status;
}

int ComClient_Z::GetConnectionState() const
{
    // Without a manager the client state is the answer, such as 1 while connecting or 3 after a
    // failed attempt. Once a manager exists, its state alone decides, and 4 covers everything
    // between connecting and login.
    if (!manager)
        return static_cast<int>(clientState);
    const uint8_t state = manager->GetState();
    if (state == ComMgr_Z::kLoggedIn)
        return 6;
    if (state == ComMgr_Z::kLeaving || state == ComMgr_Z::kDisconnected)
        return 7;
    return 4;
}

float ComClient_Z::GetPing() const
{
    return manager ? manager->GetAveragePing() : 0.0f;
}

std::vector<uint32_t> ComClient_Z::GetOwnedObjectList(const ComObj_Z& object) const
{
    return manager && manager->IsOwnerOf(object) ? manager->GetOwnedIds() : std::vector<uint32_t>{};
}
