#pragma once

#include "game/gps/VisibleObjectMgr_G.h"

#include <cstdint>

/// One source of things the registry shows: it reports them, under keys of its own kind's tag
/// (the key's top 4 bits), into the registry's entry list each frame. Owned by the registry from
/// its Init to its Reinit; main thread. The base does nothing.
class VisibleObjectContainer {
public:
    virtual ~VisibleObjectContainer() = default;
    virtual void Reset(VisibleObjectMgr_G&) {}
    virtual void Shutdown() {}
    virtual void Update(VisibleObjectMgr_G&, float) {}
    virtual void Collect(VisibleObjectMgr_G::VisibleEntryList&, float) {}
    /// The kind's name for the logs.
    virtual const char* Name() const = 0;
};

struct RaceServices;

/// Reports nothing: it watches the online session's race object, starting the local player's
/// online race when one arrives while the player waits on the lobby page, and quitting a running
/// online race once its race object is gone. Keeps no state: each frame looks afresh.
class OnlineVisibleObject : public VisibleObjectContainer {
public:
    void Collect(VisibleObjectMgr_G::VisibleEntryList& list, float radius) override;
    const char* Name() const override { return "OnlineVisibleObject"; }

    const RaceServices* services = nullptr;
};

/// The cars of the session's other players (kind 18), for the map and the GPS; never an instance.
class OnlineCarVisibleObject : public VisibleObjectContainer {
public:
    static constexpr uint32_t kTag = 0xBu << 28;
    static constexpr int32_t kKind = 18;
    void Reset(VisibleObjectMgr_G& manager) override { registry = &manager; }
    void Collect(VisibleObjectMgr_G::VisibleEntryList& list, float radius) override;
    const char* Name() const override { return "OnlineCarVisibleObject"; }

    const RaceServices* services = nullptr;
    /// The registry whose game takes back an instance a car entry had.
    VisibleObjectMgr_G* registry = nullptr;
};

/// The local player (kind 19) at its position with its creature node's rotation.
class PlayerVisibleObject : public VisibleObjectContainer {
public:
    static constexpr uint32_t kTag = 0xAu << 28;
    static constexpr int32_t kKind = 19;
    void Collect(VisibleObjectMgr_G::VisibleEntryList& list, float radius) override;
    const char* Name() const override { return "PlayerVisibleObject"; }
};
