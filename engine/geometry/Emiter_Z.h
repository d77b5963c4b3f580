#pragma once

#include "engine/scene/Object_Z.h"

#include <cstdint>

/// An emitter placement: a placed object with four values after its key part. Its drawing and
/// placement belong to the platform's class. Owned by the class manager; main thread.
class Emiter_Z : public Object_Z {
public:
    static constexpr size_t kStoredBytes = 16;

    Emiter_Z();
    /// Reads the four values; false, logged and unchanged when the payload runs short.
    bool Load(ByteReader& cursor) override;

    uint32_t word = 0;
    float values[3] = {1.0f, 1.0f, 40.0f};
};
