#pragma once

#include "engine/scene/NodeObject_Z.h"
#include "engine/world/FlatPlacement.h"

#include <cstddef>

/// One flat area of the generated world placed as an object of its own (object type 24), in the
/// same record form as the flat placements of a generated world. It stays out of both spatial
/// grids. Owned by the class manager; main thread.
class GenWorldSurface_Z : public NodeObject_Z {
public:
    /// Payload bytes: the record's object name key, then its stored fields.
    static constexpr size_t kPayloadBytes = 4 + FlatPlacement::kStoredBytes;

    GenWorldSurface_Z();
    /// Reads the record; false, logged and the record unchanged when the payload runs short.
    bool Load(ByteReader& cursor) override;
    /// The material key of the Object_Z part and the record's object key become handles.
    void LinkHandles() override;
    /// Marks the object and, when that newly marked it, the record's object.
    bool Mark() override;

    FlatPlacement placement;
};
