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

// The kinds whose sources come with the online play, the discovery points and the player entry: in their least form they report nothing.
class OnlineVisibleObject : public VisibleObjectContainer {
public:
    const char* Name() const override { return "OnlineVisibleObject"; }
};

class OnlineCarVisibleObject : public VisibleObjectContainer {
public:
    static constexpr uint32_t kTag = 0xBu << 28;
    const char* Name() const override { return "OnlineCarVisibleObject"; }
};

class DiscoveryPointVisibleObject : public VisibleObjectContainer {
public:
    static constexpr uint32_t kTag = 0xFu << 28;
    const char* Name() const override { return "DiscoveryPointVisibleObject"; }
};

class PlayerVisibleObject : public VisibleObjectContainer {
public:
    static constexpr uint32_t kTag = 0xAu << 28;
    const char* Name() const override { return "PlayerVisibleObject"; }
};
