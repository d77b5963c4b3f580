#pragma once

#include "engine/scene/ResourceObject_Z.h"

#include <cstdint>
#include <memory>

/// A raw block of bytes read from a big file. Owned by the class manager; main thread.
class Binary_Z : public ResourceObject_Z {
public:
    /// Copies the stored block (no block for size 0); false, logged and unchanged when the size
    /// runs past the payload.
    bool Load(ByteReader& cursor) override;

    const uint8_t* GetData() const { return data.get(); }
    uint32_t GetSize() const { return size; }

private:
    std::unique_ptr<uint8_t[]> data;
    uint32_t size = 0;
};
