/*
 * Converts binding rows between memory and the key-map payload. Reading tests each count against
 * the bytes left before using it and works on a staged copy, which replaces the caller's row only
 * after all rows have been walked. Writing emits one row as full contexts.
 */
#include "engine/kernel/KeyMapFile.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"

#include <algorithm>

namespace {

// A row never holds more entries than a binding row can.
constexpr uint32_t kKeyMapMaxContexts = (1u << 18) / KeyMapFile::kActionsPerContext - 1;

ControlId ReadKeyMapControl(ByteReader& reader)
{
    ControlId id;
    id.device = static_cast<int16_t>(reader.ReadU16());
    id.code = static_cast<int16_t>(reader.ReadU16());
    return id;
}

// One row of the payload; the wanted one goes into staged. False when a count does not fit.
bool ReadKeyMapRow(ByteReader& reader, bool wanted, std::vector<BindingEntry>& staged, uint32_t& contexts)
{
    contexts = reader.ReadU32();
    // Each context needs at least its own 4-byte count, so more than Remaining() / 4 cannot fit.
    // Together with the fixed limit of 8191 this bounds the resize below.
    if (reader.Failed() || contexts > kKeyMapMaxContexts || contexts > reader.Remaining() / 4)
        return false;
    if (wanted) {
        // Existing entries keep their place and new ones start fresh; 3 contexts make 96 entries,
        // and a longer row is cut to that.
        staged.resize(size_t{contexts} * KeyMapFile::kActionsPerContext);
    }
    for (uint32_t c = 0; c < contexts; ++c) {
        const uint32_t actions = reader.ReadU32();
        // More than 32 actions would spill into the next context's entries. Fewer are fine: the
        // entries not covered keep what was staged.
        if (reader.Failed() || actions > KeyMapFile::kActionsPerContext ||
            actions > reader.Remaining() / KeyMapFile::kRecordBytes)
            return false;
        for (uint32_t a = 0; a < actions; ++a) {
            const ControlId primary = ReadKeyMapControl(reader);
            const ControlId secondary = ReadKeyMapControl(reader);
            // The reserved word is passed over, so a staged entry keeps the one it had, or -1 if
            // new.
            reader.Skip(4);
            if (wanted) {
                // Context 2, action 5 lands at 2 * 32 + 5 = 69.
                BindingEntry& entry = staged[c * KeyMapFile::kActionsPerContext + a];
                entry.primary = primary;
                entry.secondary = secondary;
            }
        }
    }
    return !reader.Failed();
}

} // namespace

namespace KeyMapFile {

void ResizeRow(DynArray_Z<BindingEntry>& row, uint32_t count)
{
    const uint32_t old = row.GetCount();
    row.SetCount(count, true);
    // Runs only when the row grows; shrinking leaves nothing to fill.
    for (uint32_t i = old; i < count; ++i)
        row[i] = BindingEntry{};
}

int32_t ReadRows(const uint8_t* bytes, size_t size, DynArray_Z<BindingEntry>& out, int32_t row)
{
    ByteReader reader(bytes, size);
    uint32_t rows = 1;
    if (row != -1) {
        rows = reader.ReadU32();
        if (reader.Failed() || rows > reader.Remaining() / 4)
            return -1;
    }
    // The wanted row is staged so that a damaged file leaves the caller's bindings as they were.
    std::vector<BindingEntry> staged(out.begin(), out.end());
    bool filled = false;
    for (uint32_t r = 0; r < rows; ++r) {
        const bool wanted = row == -1 || static_cast<uint32_t>(row) == r;
        uint32_t contexts = 0;
        // Rows vary in length, so unwanted ones must be parsed too in order to reach the next, and
        // damage in one of them rejects the payload.
        if (!ReadKeyMapRow(reader, wanted, staged, contexts))
            return -1;
        filled = filled || wanted;
    }
    // When the payload has no such row, out stays as it was and the bytes consumed are still
    // answered.
    if (filled) {
        ResizeRow(out, static_cast<uint32_t>(staged.size()));
        std::copy(staged.begin(), staged.end(), out.begin());
    }
    return static_cast<int32_t>(reader.Position());
}

int32_t WriteRow(const DynArray_Z<BindingEntry>& row, std::vector<uint8_t>& out)
{
    const size_t start = out.size();
    ByteWriter writer(out);
    // Entries past the last full context are not written: a row of 70 gives 2 contexts, or 4 + 2 *
    // (4 + 32 * 12) = 780 bytes.
    const uint32_t contexts = row.GetCount() / kActionsPerContext;
    writer.WriteU32(contexts);
    for (uint32_t c = 0; c < contexts; ++c) {
        writer.WriteU32(kActionsPerContext);
        for (uint32_t a = 0; a < kActionsPerContext; ++a) {
            const BindingEntry& entry = row[c * kActionsPerContext + a];
            writer.WriteU16(static_cast<uint16_t>(entry.primary.device));
            writer.WriteU16(static_cast<uint16_t>(entry.primary.code));
            writer.WriteU16(static_cast<uint16_t>(entry.secondary.device));
            writer.WriteU16(static_cast<uint16_t>(entry.secondary.code));
            writer.WriteI32(entry.reserved);
        }
    }
    return static_cast<int32_t>(out.size() - start);
}

} // namespace KeyMapFile
