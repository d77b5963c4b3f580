#pragma once

#include "net/ComWorld_Z.h"

/// A client's world: hands out for objects made here the ids that the server sent (the most
/// recently received first), and holds at most kMaxClientObjects objects, so that a server cannot
/// make a client grow without end.
class ComWorldClt_Z : public ComWorld_Z {
public:
    static constexpr uint32_t kMaxClientObjects = 4096;
    static constexpr uint32_t kMaxFreeIds = 4096;

    uint32_t NextObjectId() override;
    /// Puts the id at the head of the queue; beyond kMaxFreeIds the oldest is forgotten.
    void AddFreeObjectId(uint32_t id) override;
    uint32_t GetMaxObjects() const override { return kMaxClientObjects; }
    uint32_t FreeIdCount() const { return freeIds.Count(); }

private:
    LinkedPool<uint32_t, uint16_t, 65531> freeIds;
};
