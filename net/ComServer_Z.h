#pragma once

#include "engine/kernel/LinkedPool.h"
#include "net/ComObject_Z.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class ComComputeStatsMessage_Z;
class ComMgrSrv_Z;
class ComOwner_Z;
class ComPipe_Z;

/// The server side: listens on a port of the transport, takes every new peer as a client with its
/// own pipe and manager, drives their login and keep-alive, sends each the objects it should see
/// and removes the clients that are lost, silent, refused or gone. Its clock is the reference of
/// its clients. Main thread; the lock guards the client list against the holder's stop request
/// and the voice relay's thread.
class ComServer_Z : public ComObject_Z {
public:
    /// A client that has not logged in, or not answered a ping, for this long is removed.
    static constexpr float kClientTimeoutSeconds = 15.0f;

    struct Client {
        std::unique_ptr<ComMgrSrv_Z> manager;
        std::unique_ptr<ComComputeStatsMessage_Z> pipe;
    };

    ComServer_Z();
    ~ComServer_Z() override;

    /// Takes the transport, makes the world and the owner and listens on the port; false when the
    /// server has a transport already or the transport cannot listen.
    bool Start(ComNet_Z& transport, uint16_t port);
    void Update(float seconds) override;
    /// Every client's manager is asked to disconnect (state 6); the next Update removes them.
    void RequestDisconnectAll();
    /// The game's hook with one argument; nothing here.
    virtual void OnGameEvent(int32_t argument);
    virtual std::unique_ptr<ComMgrSrv_Z> CreateMgr(ComPipe_Z* pipe);
    std::unique_ptr<ComWorld_Z> CreateWorld() override;

    int GetClientCount() const override;
    int GetConnectionState() const override { return 6; }
    int32_t GetLocalId() const override { return listeningConnection; }
    void PrintSessionInfo() override;
    /// Runs fn on every client's manager under the lock, in list order.
    void ForEachClient(const std::function<void(ComMgrSrv_Z&)>& fn);
    ComOwner_Z* GetOwner() const { return owner.get(); }

private:
    bool IsToBeRemoved(ComMgrSrv_Z& manager) const;
    void RemoveClient(uint16_t index);

    mutable std::mutex lock;  ///< guards clients (main thread, the holder's callers, the voice relay)
    LinkedPool<Client, uint16_t, 65531> clients;
    std::unique_ptr<ComOwner_Z> owner;
    int32_t listeningConnection = -1;
    float statisticsTimer = 1.0f;
};
