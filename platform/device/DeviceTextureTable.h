#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstdint>

class Bitmap_Z;

namespace host {
class GfxSurface;
class GfxTexture;
} // namespace host

/// One device object of the renderer: a texture (2-D or cube), or a surface held on its own (a
/// depth-stencil surface), and the bitmap it was made for (none for a screen target).
struct DeviceTextureEntry {
    Bitmap_Z* owner = nullptr;
    host::GfxTexture* texture = nullptr;    ///< owned by the renderer's table
    host::GfxSurface* surface = nullptr;    ///< owned by the renderer's table
};

/// The renderer's table of device objects, indexed by the 16-bit indices that bitmaps keep: a
/// freed index is the next one handed out, the lowest free first. The table only hands out and
/// takes back indices; making and releasing the device objects is the renderer's. Guarded by the
/// renderer lock where the renderer says so.
class DeviceTextureTable {
public:
    /// Indices stay below this: a bitmap keeps its index in 16 signed bits, -1 meaning none.
    static constexpr int32_t kMaxEntries = 0x7FFF;

    DeviceTextureTable() = default;
    DeviceTextureTable(const DeviceTextureTable&) = delete;
    DeviceTextureTable& operator=(const DeviceTextureTable&) = delete;

    /// The lowest free index with its entry cleared, or a new entry after the last; -1 when every
    /// index a bitmap can hold is taken.
    int32_t Allocate();
    /// Marks the index free (the entry keeps its fields until the next Allocate clears them).
    void Free(int32_t index);
    /// The entry of a used index, else null.
    DeviceTextureEntry* Entry(int32_t index);
    const DeviceTextureEntry* Entry(int32_t index) const;
    bool IsUsed(int32_t index) const;
    /// Cuts the table after its highest used index and gives back the spare storage; empties it
    /// when no index is used.
    void Minimize();
    /// Forgets every entry and frees the storage; the device objects must be gone already.
    void Clear();

    int32_t EntryCount() const { return entryCount; }
    int32_t UsedCount() const { return usedCount; }
    uint32_t UsedWordCount() const { return usedBits.GetCount(); }

private:
    DynArray_Z<DeviceTextureEntry, 32> entries;
    DynArray_Z<uint32_t, 8> usedBits;
    int32_t entryCount = 0;
    int32_t usedCount = 0;
};
