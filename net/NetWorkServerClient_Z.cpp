/*
 * Keeps two pointers per endpoint: the requested one, which starts and stops change under the
 * lock, and the running one, which Update brings into line with it. While the two differ, a
 * requested endpoint has never run and may be deleted at once; a running one is deleted only by
 * Update or the destructor. Update handles the client before the server, between clearing and
 * publishing the player table.
 */
#include "net/NetWorkServerClient_Z.h"

#include "engine/kernel/PlayerInfoList_Z.h"
#include "net/ComClient_Z.h"
#include "net/ComMgrClt_Z.h"
#include "net/ComOwner_Z.h"
#include "net/ComServer_Z.h"

NetWorkServerClient_Z::NetWorkServerClient_Z(ComNet_Z* net, PlayerInfoList_Z* playerTable)
    : transport(net), players(playerTable)
{
}

NetWorkServerClient_Z::~NetWorkServerClient_Z()
{
    std::lock_guard<std::mutex> guard(lock);
    // When both pointers name the same client, only the second delete runs, so it is freed once.
    if (requestedClient != runningClient)
        DeleteClient(requestedClient);
    DeleteClient(runningClient);
    if (requestedServer != runningServer)
        delete requestedServer;
    delete runningServer;
}

void NetWorkServerClient_Z::DeleteClient(ComClient_Z* client)
{
    // Disconnect comes before the delete; null is accepted, so callers need not test for an empty
    // slot.
    if (client != nullptr)
        client->Disconnect();
    delete client;
}

void NetWorkServerClient_Z::Tick(float seconds)
{
    if (runningClient != nullptr)
        runningClient->Tick(seconds);
    if (runningServer != nullptr)
        runningServer->Tick(seconds);
}

void NetWorkServerClient_Z::Update(float seconds)
{
    // Cleared before either endpoint runs, so that what Publish hands over at the end was gathered
    // in this update.
    if (players != nullptr)
        players->ClearIncoming();
    {
        std::lock_guard<std::mutex> guard(lock);
        // The pointers differ after a start (running null), a stop (requested null) or a stop and
        // start between two updates (both set).
        if (requestedClient != runningClient) {
            // A stop gives the client one last update, which sends its quit; a replacement does not.
            if (runningClient != nullptr && requestedClient == nullptr) {
                // Asked before the update below, since that is the client's last chance to act on
                // it.
                if (runningClient->GetManager() != nullptr)
                    runningClient->GetManager()->RequestDisconnect();
                runningClient->Update(seconds);
            }
            DeleteClient(runningClient);
            runningClient = requestedClient;
        }
    }
    if (runningClient != nullptr) {
        runningClient->Update(seconds);
        uint32_t changes = 0;
        const uint32_t status = runningClient->GetStatusWords(changes);
        // StopClient takes the lock itself and the mutex is not recursive, so this call must stay
        // outside the guarded blocks. The client survives this update; the next one finds
        // requested null, runs it a last time and deletes it.
        if (status != ComClient_Z::kNothingYet && status != ComClient_Z::kLoggedIn)
            StopClient();
    }
    {
        std::lock_guard<std::mutex> guard(lock);
        if (requestedServer != runningServer) {
            if (runningServer != nullptr && requestedServer == nullptr) {
                // As with the client, only a plain stop gets the farewell update; a server
                // replaced by a new one is deleted directly.
                runningServer->RequestDisconnectAll();
                runningServer->Update(seconds);
            }
            delete runningServer;
            runningServer = requestedServer;
        }
    }
    if (runningServer != nullptr)
        runningServer->Update(seconds);
    if (players != nullptr)
        players->Publish();
}

bool NetWorkServerClient_Z::StartServer(const ServerParams& params)
{
    std::lock_guard<std::mutex> guard(lock);
    // Only the requested pointer is tested, so a start is accepted after a stop even if the old
    // server has not yet been removed.
    if (requestedServer != nullptr || transport == nullptr)
        return false;
    ComServer_Z* server = CreateServer();
    if (!server->Start(*transport, params.port)) {
        delete server;
        return false;
    }
    // Published only after Start succeeded, so Update never sees a server that failed to listen.
    requestedServer = server;
    return true;
}

// A server that never ran goes at once; a running one goes at the next update.
bool NetWorkServerClient_Z::StopServer()
{
    std::lock_guard<std::mutex> guard(lock);
    const bool had = requestedServer != nullptr;
    if (requestedServer != runningServer)
        delete requestedServer;
    requestedServer = nullptr;
    return had;
}

bool NetWorkServerClient_Z::StartClient(const ClientParams& params)
{
    std::lock_guard<std::mutex> guard(lock);
    if (requestedClient != nullptr || transport == nullptr)
        return false;
    ComClient_Z* client = CreateClient();
    client->infoFlag = 1;
    client->SetServer(params.host.c_str(), params.port);
    if (!client->AttachTransport(*transport) ||
        (params.loginName != nullptr && !client->SetLogin(params.loginName, params.password))) {
        // The client was never requested, so it is still owned here and can go at once.
        DeleteClient(client);
        return false;
    }
    requestedClient = client;
    return true;
}

bool NetWorkServerClient_Z::StopClient()
{
    std::lock_guard<std::mutex> guard(lock);
    const bool had = requestedClient != nullptr;
    // Equal pointers mean that the client is running; clearing the request leaves its removal to
    // Update.
    if (requestedClient != runningClient)
        DeleteClient(requestedClient);
    requestedClient = nullptr;
    return had;
}

ComServer_Z* NetWorkServerClient_Z::GetServer()
{
    std::lock_guard<std::mutex> guard(lock);
    // The requested server, which may not have had its first update yet; after a stop this is null
    // even while the old one still runs.
    return requestedServer;
}

ComClient_Z* NetWorkServerClient_Z::GetClient()
{
    std::lock_guard<std::mutex> guard(lock);
    return requestedClient;
}

ComServer_Z* NetWorkServerClient_Z::CreateServer()
{
    return new ComServer_Z();
}

ComClient_Z* NetWorkServerClient_Z::CreateClient()
{
    return new ComClient_Z();
}

bool NetWorkServerClient_Z::IsServerStarted()
{
    return GetServer() != nullptr;
}

bool NetWorkServerClient_Z::IsClientStarted()
{
    return GetClient() != nullptr;
}

void NetWorkServerClient_Z::RequestClientDisconnect(ComClient_Z& client)
{
    if (client.GetManager() != nullptr)
        client.GetManager()->RequestDisconnect();
}

ComObj_Z* NetWorkServerClient_Z::FindObjectOfType(const ComOwner_Z& owner, uint8_t type)
{
    return owner.FindOwnedObject(type);
}
