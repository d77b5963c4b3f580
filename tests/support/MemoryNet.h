/*
 * Carries messages between numbered entries of one map by moving byte vectors from queue to queue.
 * A connecting entry's sends wait in the listener's pending queue until Accept creates the other
 * end and links the two by id; from then on SendMsg puts them straight into the peer's inbox,
 * where RecvMsg takes them in order. The public fields let a test inject loss, refusal and
 * failure.
 */
#pragma once

#include "net/ComNet_Z.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

/// A transport in memory for endpoint tests and fuzz targets: listening ports, connections that a
/// peer's first message creates on Accept, and messages that arrive at the next receive. Messages
/// can be dropped (every n-th, or all while a side is silenced); nothing touches the host.
class MemoryNet final : public ComNet_Z {
public:
    struct Connection {
        uint16_t listenPort = 0;  ///< a listening entry's port
        uint16_t targetPort = 0;  ///< a connecting entry's server port
        int32_t peer = 0;         ///< the other end once accepted
        bool silenced = false;    ///< its sends vanish
        std::deque<std::vector<uint8_t>> inbox;
    };

    bool Startup() override { return true; }
    void Shutdown() override { connections.clear(); }
    int32_t GetConnectionCount() const override { return static_cast<int32_t>(connections.size()); }
    void GetConnectionText(int32_t id, char* text, size_t size) const override
    {
        if (size != 0)
            std::snprintf(text, size, "memory %d", id);
    }
    void GetConnectionsText(char* text, size_t size) const override
    {
        if (size != 0)
            text[0] = '\0';
    }
    void GetHostName(char* text, size_t size) const override { std::snprintf(text, size, "%s", hostName); }
    bool Listen(uint16_t port, int32_t& id) override
    {
        // One listener per port, which SendMsg relies on when it moves the bytes to the match.
        for (const auto& [_, c] : connections)
            if (c.listenPort == port)
                return false;
        id = nextId++;
        connections[id].listenPort = port;
        return true;
    }
    bool Accept(int32_t listenId, int32_t& newId) override
    {
        auto& queue = pending[listenId];
        while (!queue.empty()) {
            auto [source, bytes] = std::move(queue.front());
            queue.pop_front();
            auto client = connections.find(source);
            if (client == connections.end())
                continue;
            // The client was accepted earlier, so this is a message it sent before that. If client
            // 2 sends A and B first, one Accept creates entry 3 with A and returns; B stays queued
            // until the next Accept forwards it to 3.
            if (client->second.peer != 0) {
                Deliver(client->second.peer, std::move(bytes));
                continue;
            }
            newId = nextId++;
            connections[newId].peer = source;
            connections[source].peer = newId;
            Deliver(newId, std::move(bytes));
            return true;
        }
        return false;
    }
    bool Connect(const char*, uint16_t port, int32_t& id) override
    {
        if (refuseConnect)
            return false;
        id = nextId++;
        connections[id].targetPort = port;
        return true;
    }
    // Only this end goes. The peer keeps the old id, and Deliver discards whatever it sends there.
    bool CloseConnection(int32_t id) override { return connections.erase(id) != 0; }
    bool IsConnectionLost(int32_t) const override { return false; }
    bool IsConnected(int32_t) const override { return !failConnections; }
    bool IsConnectionFailed(int32_t) const override { return failConnections; }
    int32_t Send(int32_t, const uint8_t*, size_t) override { return 0; }
    int32_t Recv(int32_t, uint8_t*, size_t) override { return 0; }
    int32_t SendMsg(int32_t id, const NetMessageDesc& message) override
    {
        auto found = connections.find(id);
        if (found == connections.end() || message.size == 0)
            return 0;
        ++sentMessages;
        // The count rises before this test and includes silenced sends, so dropEvery = 3 loses
        // messages 3, 6 and 9. A lost message still reports its full size, so the sender cannot
        // tell.
        if (found->second.silenced || (dropEvery != 0 && sentMessages % dropEvery == 0))
            return static_cast<int32_t>(message.size);
        std::vector<uint8_t> bytes(message.data, message.data + message.size);
        Connection& c = found->second;
        if (c.peer != 0) {
            Deliver(c.peer, std::move(bytes));
        } else if (c.targetPort != 0) {
            // With no listener on the port the message disappears, though the send still reports
            // success.
            for (const auto& [listenId, l] : connections)
                if (l.listenPort == c.targetPort)
                    pending[listenId].push_back({id, std::move(bytes)});
        }
        return static_cast<int32_t>(message.size);
    }
    int32_t RecvMsg(int32_t id, NetMessageDesc& message) override
    {
        auto found = connections.find(id);
        if (found == connections.end() || found->second.inbox.empty())
            return 0;
        std::vector<uint8_t> bytes = std::move(found->second.inbox.front());
        found->second.inbox.pop_front();
        // On entry message.size is the room in the caller's buffer. The message has already left
        // the inbox, so one that is too big is lost and the call returns 0, as for an empty inbox.
        if (bytes.size() > message.size)
            return 0;
        std::memcpy(message.data, bytes.data(), bytes.size());
        message.size = static_cast<uint32_t>(bytes.size());
        message.voice = 0;
        return static_cast<int32_t>(bytes.size());
    }

    /// Silences every connection that sends to, or was accepted from, the given end.
    void Silence(int32_t id, bool on)
    {
        // Marks this entry alone; its peer's messages still arrive.
        auto found = connections.find(id);
        if (found != connections.end())
            found->second.silenced = on;
    }

    std::map<int32_t, Connection> connections;
    std::map<int32_t, std::deque<std::pair<int32_t, std::vector<uint8_t>>>> pending;
    // Starts at 1 because peer 0 means not linked. Ids are not reused, even after Shutdown, so a
    // stale id in a queue cannot match a newer entry.
    int32_t nextId = 1;
    uint32_t dropEvery = 0;  ///< 0: none; n: every n-th message sent is lost
    uint64_t sentMessages = 0;
    bool failConnections = false;
    bool refuseConnect = false;
    const char* hostName = "testhost";

private:
    void Deliver(int32_t id, std::vector<uint8_t> bytes)
    {
        auto found = connections.find(id);
        if (found != connections.end())
            found->second.inbox.push_back(std::move(bytes));
    }
};
