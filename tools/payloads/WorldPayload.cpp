/*
 * Writes world, world reference, grid and game-object library contents as flat binary data. The
 * larger writers are built from WriteKeys, WriteSizedPayload and WriteGridPayload, and their
 * statement order is the stored order.
 */
#include "tools/payloads/WorldPayload.h"

#include "engine/kernel/ByteWriter.h"

namespace {

// Gives the largest power of two not above n, less one: 10 yields 7, 16 yields 15 and 1 yields 0.
// Comparing with n / 2 keeps the doubling from overflowing.
int32_t MaskOf(int32_t n)
{
    int32_t power = 1;
    while (power <= n / 2)
        power *= 2;
    return power - 1;
}

void WriteKeys(ByteWriter& w, const std::vector<NameKey_Z>& keys)
{
    w.WriteU32(static_cast<uint32_t>(keys.size()));
    for (NameKey_Z key : keys)
        w.WriteU32(key);
}

} // namespace

// With 4 columns, 3 rows and cells of 100 from (0, 0), it writes the maxima 400 and 300, the masks
// 3 and 1, and 12 cells of -1.
void WriteGridPayload(ByteWriter& w, const GridContent& g)
{
    const float maxX = g.minX + g.cellSize * static_cast<float>(g.cols);
    const float maxZ = g.minZ + g.cellSize * static_cast<float>(g.rows);
    // Guards the divisions by the extent, which is 0 without columns or rows. The cell size is
    // divided by in either case, so it must not be 0.
    const bool set = g.cols > 0 && g.rows > 0;
    for (float f : {g.minX, g.minZ, maxX, maxZ, set ? 1.0f / (maxX - g.minX) : 0.0f, set ? 1.0f / (maxZ - g.minZ) : 0.0f})
        w.WriteF32(f);
    w.WriteI32(g.cols);
    w.WriteI32(g.rows);
    for (float f : {g.cellSize, g.cellSize, 1.0f / g.cellSize, 1.0f / g.cellSize})
        w.WriteF32(f);
    w.WriteI32(set ? MaskOf(g.cols) : 0);
    w.WriteI32(set ? MaskOf(g.rows) : 0);
    w.WriteI32(-1);
    w.WriteI32(0);
    const int32_t cells = set ? g.cols * g.rows : 0;
    w.WriteU32(static_cast<uint32_t>(cells));
    for (int32_t i = 0; i < cells; ++i)
        w.WriteI32(-1);
    w.WriteU32(0);
}

void WriteWorldRefPayload(ByteWriter& w, const WorldRefContent& reference)
{
    // Fills the same six slots as WriteWorldPayload, with 0 where a reference has no key.
    for (NameKey_Z key : {reference.root, 0u, reference.library, 0u, 0u, reference.rootKey})
        w.WriteU32(key);
    WriteKeys(w, reference.resources);
    WriteSizedPayload(w, reference.text);
    w.WriteU32(reference.recordCount);
    // Only the count comes from the content; the words are numbered, so two records hold 0 to 31.
    for (uint32_t i = 0; i < reference.recordCount * 16; ++i)
        w.WriteU32(i);
    for (uint32_t value : reference.values)
        w.WriteU32(value);
    w.WriteU32(reference.pairCount);
    for (uint32_t i = 0; i < reference.pairCount * 2; ++i)
        w.WriteU32(i);
    // The name is stored with its terminating zero.
    w.WriteU32(static_cast<uint32_t>(reference.name.size() + 1));
    for (char c : reference.name)
        w.WriteU8(static_cast<uint8_t>(c));
    w.WriteU8(0);
    WriteKeys(w, reference.nodeKeys);
    w.WriteU32(0);
}

void WriteWorldPayload(ByteWriter& w, const WorldContent& world)
{
    for (NameKey_Z key : {world.root, world.warp, world.library, world.resource3, world.generatedWorld, world.rootKey})
        w.WriteU32(key);
    WriteKeys(w, world.resources);
    WriteSizedPayload(w, world.text);
    WriteGridPayload(w, world.displayGrid);
    WriteGridPayload(w, world.collisionGrid);
    // Pointers spare a copy of each vector, which a braced list of the vectors themselves would
    // make.
    for (const std::vector<NameKey_Z>* list :
         {&world.objects, &world.zoneNodes, &world.graphs, &world.zoneObjects, &world.list6, &world.list7})
        WriteKeys(w, *list);
    w.WriteU32(world.ignored);
    WriteKeys(w, world.list9);
}

void WriteGameObjPayload(ByteWriter& w, const std::vector<GameObjEntryContent>& entries)
{
    w.WriteU32(static_cast<uint32_t>(entries.size()));
    for (const GameObjEntryContent& entry : entries) {
        WriteSizedPayload(w, entry.name);
        w.WriteU32(entry.key);
        WriteKeys(w, entry.objects);
    }
}

// Adds no terminating zero, unlike the name in WriteWorldRefPayload.
void WriteSizedPayload(ByteWriter& w, const std::string& bytes)
{
    w.WriteU32(static_cast<uint32_t>(bytes.size()));
    w.WriteBytes(bytes.data(), bytes.size());
}
