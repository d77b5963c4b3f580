#pragma once

#include <cstdint>

class ComWorld_Z;

/// A replicated object of a network session, held by one world. Its id, type and creation flags
/// are set by the world that creates it; the rest of its replication lives with the session code.
class ComObj_Z {
public:
    ComObj_Z() = default;
    virtual ~ComObj_Z();
    ComObj_Z(const ComObj_Z&) = delete;
    ComObj_Z& operator=(const ComObj_Z&) = delete;

    /// Runs once the object is findable by its id and knows its world; empty here.
    virtual void OnCreated();

    uint32_t objectId = 0;
    uint8_t typeId = 0;
    uint8_t creationFlags = 0;
    ComWorld_Z* world = nullptr;
};
