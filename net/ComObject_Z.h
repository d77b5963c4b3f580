#pragma once

#include "engine/kernel/NetManager_Z.h"
#include "engine/kernel/Time40_Z.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ComNet_Z;
class ComObj_Z;
class ComOwner_Z;
class ComWorld_Z;

/// A network endpoint, the base of the client and the server: it uses the process's transport,
/// owns its world and keeps the network time (milliseconds, 40 bits). Run by its holder or by
/// the network manager (Tick, Update). Main thread.
class ComObject_Z : public NetObject_Z {
public:
    ComObject_Z();
    ~ComObject_Z() override;
    ComObject_Z(const ComObject_Z&) = delete;
    ComObject_Z& operator=(const ComObject_Z&) = delete;

    /// AdvanceClock.
    void Tick(float seconds) override;
    void Update(float seconds) override;
    /// The game's per-frame work; nothing here.
    virtual void UpdateGame(float seconds);
    /// Adds the seconds, with the remainder kept from before, to the network time in whole ms.
    virtual void AdvanceClock(float seconds);
    /// The protocol that the endpoint speaks, sent with its login: "NeravNetV0.001" for the
    /// engine's endpoints; the game's own name theirs.
    virtual const char* GetProtocolName() const;
    virtual std::unique_ptr<ComWorld_Z> CreateWorld();
    virtual std::unique_ptr<ComOwner_Z> CreateOwner();
    /// Gathers the session's description and rolls the transport's interval counters over.
    virtual void PrintSessionInfo();
    virtual int GetClientCount() const;
    /// The outcome (0 in the base) and, in changes, how many outcomes there were.
    virtual uint32_t GetStatusWords(uint32_t& changes) const;
    virtual int GetConnectionState() const;
    virtual float GetPing() const;
    virtual std::vector<uint32_t> GetOwnedObjectListById(uint32_t objectId) const;
    virtual std::vector<uint32_t> GetOwnedObjectList(const ComObj_Z& object) const;
    virtual int32_t GetLocalId() const;
    /// The name of the connection behind an object (may be null); empty here.
    virtual std::string GetConnectionName(const ComObj_Z* object);

    ComNet_Z* GetTransport() const { return transport; }
    ComWorld_Z* GetWorld() const { return world.get(); }

    Time40_Z networkTime;

protected:
    /// Seconds on the host's high-resolution timer; the endpoints time their own updates with it.
    static double ReadTimer();
    /// Rolls the transport's interval counters over for the given connection count.
    void RollTransportCounters(uint32_t connections);

    ComNet_Z* transport = nullptr;
    std::unique_ptr<ComWorld_Z> world;
    float clockRemainder = 0.0f;
};
