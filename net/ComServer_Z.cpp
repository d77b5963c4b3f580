/*
 * Runs the server one step per Update: world objects advance, waiting peers become clients, owned
 * objects and client managers are updated, and departed clients are removed. Clients sit in a
 * pooled linked list where index 0 means none, each pairing a manager with the pipe it talks
 * through. Update does nothing until Start has set the transport and the world. The lock is a
 * plain mutex held while managers and callbacks run, so code called from those loops must not call
 * a method that takes it again.
 */
#include "net/ComServer_Z.h"

#include "net/ComComputeStatsMessage_Z.h"
#include "net/ComMgrSrv_Z.h"
#include "net/ComNet_Z.h"
#include "net/ComOwner_Z.h"
#include "net/ComWorldSrv_Z.h"

#include <cstdio>
#include <string>

ComServer_Z::ComServer_Z() = default;

// Managers go before the owner and the world: each deletes the objects it owns from the world.
ComServer_Z::~ComServer_Z()
{
    // Connections are closed while the pipes still exist, because the ids are read from them.
    if (transport != nullptr) {
        transport->CloseConnection(listeningConnection);
        for (uint16_t i = clients.Head(); i != 0; i = clients.Older(i))
            transport->CloseConnection(clients[i].pipe->GetConnectionId());
    }
    std::lock_guard<std::mutex> guard(lock);
    clients.Clear(true);
    owner.reset();
    world.reset();
}

bool ComServer_Z::Start(ComNet_Z& net, uint16_t port)
{
    if (transport != nullptr)
        return false;
    transport = &net;
    world = CreateWorld();
    world->endpoint = this;
    owner = CreateOwner();
    owner->SetEndpoint(this);
    return net.Listen(port, listeningConnection);
}

std::unique_ptr<ComMgrSrv_Z> ComServer_Z::CreateMgr(ComPipe_Z* pipe)
{
    return std::make_unique<ComMgrSrv_Z>(pipe, world.get(), this);
}

std::unique_ptr<ComWorld_Z> ComServer_Z::CreateWorld()
{
    return std::make_unique<ComWorldSrv_Z>();
}

void ComServer_Z::OnGameEvent(int32_t) {}

bool ComServer_Z::IsToBeRemoved(ComMgrSrv_Z& manager) const
{
    // Two clocks apply: before login the client's age counts, afterwards the time since its last
    // ping. A client still logging in after 16 seconds is removed, while a logged-in one of any
    // age stays as long as its pings keep up.
    const uint8_t state = manager.GetState();
    return manager.IsConnectionLost() ||
           (state < ComMgr_Z::kLoggedIn && manager.GetAge() > kClientTimeoutSeconds) ||
           (state >= ComMgr_Z::kLoggedIn && manager.GetTimeSincePing() > kClientTimeoutSeconds) ||
           state == ComMgr_Z::kDisconnected;
}

// The manager goes first: it deletes the client's objects while the pipe still exists.
void ComServer_Z::RemoveClient(uint16_t index)
{
    Client& client = clients[index];
    // The id is saved first, since it is needed after the pipe is gone.
    const int32_t connection = client.pipe->GetConnectionId();
    client.manager.reset();
    client.pipe.reset();
    clients.Free(index);
    if (transport != nullptr)
        transport->CloseConnection(connection);
}

void ComServer_Z::Update(float seconds)
{
    if (transport == nullptr || !world)
        return;
    const double start = ReadTimer();
    world->UpdateObjects(seconds);
    int32_t peer = 0;
    while (transport->Accept(listeningConnection, peer)) {
        std::lock_guard<std::mutex> guard(lock);
        const uint16_t index = clients.Take();
        // No slot is free: the peer is closed at once and the loop goes on to the next one.
        if (index == 0) {
            transport->CloseConnection(peer);
            continue;
        }
        // The pipe is made first because the manager is given a raw pointer to it.
        clients[index].pipe = std::make_unique<ComComputeStatsMessage_Z>(transport, peer);
        clients[index].manager = CreateMgr(clients[index].pipe.get());
    }
    owner->UpdateOwned();
    {
        std::lock_guard<std::mutex> guard(lock);
        for (uint16_t i = clients.Head(); i != 0;) {
            // The next index is read before the update, since RemoveClient may free this slot and
            // its link.
            const uint16_t next = clients.Older(i);
            clients[i].manager->Update(seconds);
            if (IsToBeRemoved(*clients[i].manager))
                RemoveClient(i);
            i = next;
        }
    }
    // About once a second, each pipe is given the time this update has taken so far, which leaves
    // out UpdateGame.
    statisticsTimer -= seconds;
    if (statisticsTimer < 0.0f) {
        statisticsTimer = 1.0f;
        const auto spent = static_cast<float>(ReadTimer() - start);
        std::lock_guard<std::mutex> guard(lock);
        for (uint16_t i = clients.Head(); i != 0; i = clients.Older(i))
            clients[i].pipe->UpdateStats(spent);
    }
    UpdateGame(seconds);
    world->ClearChangedFlags();
    world->AgeFields(seconds);
}

void ComServer_Z::RequestDisconnectAll()
{
    std::lock_guard<std::mutex> guard(lock);
    for (uint16_t i = clients.Head(); i != 0; i = clients.Older(i))
        clients[i].manager->RequestDisconnect();
}

int ComServer_Z::GetClientCount() const
{
    std::lock_guard<std::mutex> guard(lock);
    return static_cast<int>(clients.Count());
}

// The description is gathered as the session page would show it; nothing is displayed here.
void ComServer_Z::PrintSessionInfo()
{
    std::lock_guard<std::mutex> guard(lock);
    std::string described;
    for (uint16_t i = clients.Head(); i != 0; i = clients.Older(i)) {
        char connection[128] = {};
        clients[i].pipe->GetConnectionText(connection, sizeof(connection));
        // A line longer than 255 characters is cut by snprintf.
        char line[256];
        std::snprintf(line, sizeof(line), "%s %s %s", clients[i].manager->GetHostName().c_str(),
                      clients[i].manager->GetLoginName().c_str(), connection);
        described += line;
    }
    RollTransportCounters(clients.Count());
}

void ComServer_Z::ForEachClient(const std::function<void(ComMgrSrv_Z&)>& fn)
{
    // The lock is held during fn, so fn must not call GetClientCount, RequestDisconnectAll or
    // ForEachClient.
    std::lock_guard<std::mutex> guard(lock);
    for (uint16_t i = clients.Head(); i != 0; i = clients.Older(i))
        fn(*clients[i].manager);
}
