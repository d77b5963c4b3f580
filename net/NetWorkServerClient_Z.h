#pragma once

#include "net/NetWork_Z.h"

#include <cstdint>
#include <mutex>
#include <string>

class ComClient_Z;
class ComNet_Z;
class ComObj_Z;
class ComOwner_Z;
class ComServer_Z;
class PlayerInfoList_Z;

/// Holds at most one client endpoint and one server endpoint of the process, starts and stops
/// them on request and runs them every frame. A request takes effect at the next Update, so an
/// endpoint is never destroyed inside its own work: callers stop, let one update pass, then
/// start. Requests may come from the net-play thread; Tick and Update run on the main thread.
/// Lock order: this holder, then the server's client list, then the voice relay.
class NetWorkServerClient_Z : public NetWork_Z {
public:
    struct ServerParams {
        uint32_t address = 0;  ///< not read by the engine
        uint16_t port = 0;
    };
    struct ClientParams {
        std::string host;
        uint16_t port = 0;
        const char* loginName = nullptr;  ///< none: no login is set
        const char* password = "";
    };

    /// transport: the process's transport the endpoints use (not owned); players: the network
    /// player table that Update swaps (may be null).
    NetWorkServerClient_Z(ComNet_Z* transport, PlayerInfoList_Z* players);
    ~NetWorkServerClient_Z() override;

    void Tick(float seconds) override;
    void Update(float seconds) override;
    /// False when a server is requested already or it cannot listen on the port.
    virtual bool StartServer(const ServerParams& params);
    virtual bool StopServer();
    /// False when a client is requested already or it cannot connect.
    virtual bool StartClient(const ClientParams& params);
    virtual bool StopClient();
    virtual ComServer_Z* GetServer();
    virtual ComClient_Z* GetClient();
    virtual ComServer_Z* CreateServer();
    virtual ComClient_Z* CreateClient();

    bool IsServerStarted();
    bool IsClientStarted();
    /// The client's manager is asked to disconnect when it exists.
    void RequestClientDisconnect(ComClient_Z& client);
    /// The first object of the type among the owner's objects (newest first), or null.
    static ComObj_Z* FindObjectOfType(const ComOwner_Z& owner, uint8_t type);
    /// The endpoints that run now (main thread).
    ComClient_Z* GetRunningClient() const { return runningClient; }
    ComServer_Z* GetRunningServer() const { return runningServer; }

private:
    static void DeleteClient(ComClient_Z* client);

    ComNet_Z* transport;
    PlayerInfoList_Z* players;
    ComClient_Z* runningClient = nullptr;
    ComServer_Z* runningServer = nullptr;
    ComClient_Z* requestedClient = nullptr;  ///< guarded by lock
    ComServer_Z* requestedServer = nullptr;  ///< guarded by lock
    std::mutex lock;  ///< guards the requested endpoints and their replacement (main, net-play threads)
};
