#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/play/ObjectGame_Z.h"

#include <cstdint>

/// The maker and remover of library instances: vehicles, pilots, breakable pieces, the
/// registry's gates and pick-ups, what the dummy generators make. Every instance is made and
/// given back through its game's object pool. Keeps the process-wide frame counter. Created by
/// the class manager with the game's managers; main thread.
class ItemMgr_G : public ObjectGame_Z {
public:
    /// A pooled instance: the frame it was freed (0 while in use) and its handle.
    struct Slot {
        int32_t freedFrame = 0;
        Handle_Z instance;
    };
    struct PoolRecord {
        uint16_t freeCount = 0;
        uint16_t secondCount = 0;
        NameKey_Z key = 0;
        DynArray_Z<Slot, 8>* slots = nullptr;
    };

    ~ItemMgr_G() override;
    /// Frame counter 1; every pooled instance hidden and given back; the pool emptied.
    void Reinit() override;
    void Update(float dt) override;

    /// A copy of the library object of that key placed in the game and shown; 0 when none results.
    Handle_Z SpawnNodeUnderObject(NameKey_Z key);
    /// Hides the instance's node and gives the instance back to the game. An instance already
    /// hidden (removed before) or gone is left alone.
    void RemoveNodeInstance(Handle_Z instance);
    /// Frees the pool slot holding the instance; an instance that no pool record holds is
    /// removed as RemoveNodeInstance does.
    void ReleaseByKey(NameKey_Z key, Handle_Z instance);

    /// The item manager among the game's managers (the handle an item's agent has as its world);
    /// null when the game has none.
    static ItemMgr_G* OfGame(Handle_Z gameHandle);

    /// The process-wide frame counter: 1 after Reinit, one more each Update.
    static int32_t FrameCounter() { return frameCounter; }
    uint32_t PoolRecordCount() const { return pool.GetCount(); }

private:
    static void HideNode(Handle_Z instance);
    static int32_t frameCounter;
    DynArray_Z<PoolRecord, 8> pool;
};
