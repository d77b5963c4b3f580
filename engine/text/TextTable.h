#pragma once

#include "engine/kernel/DynArray_Z.h"

#include <cstdint>
#include <string_view>
#include <vector>

/// The loaded text bank as look-ups see it: texts by 14-bit id in a pool of zero-terminated
/// strings, with entries sorted by id. Filled by the text bank's commands; one global instance,
/// gTextTable. Main thread.
class TextTable {
public:
    static constexpr int32_t kMaxId = 0x3FFF;
    static constexpr uint32_t kPoolLimit = 0x3FFFF;     ///< bytes of the pool, terminators included
    static constexpr uint32_t kIdBits = 14;
    static constexpr uint32_t kIdMask = (1u << kIdBits) - 1;

    /// Binary search of the entries: true and the entry's index when found, else false and the
    /// index where an entry for the id would go (0 for an empty table).
    bool FindId(int32_t id, uint32_t& index) const;
    /// The text of an id; the empty string when no bank is loaded, the id is outside 0 to
    /// 0x3FFF or the table has no entry for it. Never null.
    const char* GetText(int32_t id) const;
    /// Replaces, in a writable text, every occurrence of pattern by the single character.
    static void ReplaceAll(char* text, const char* pattern, char character);

    /// Stores a text under an id (a known id gets the new text; its old text stays in the pool).
    /// Refused (false) for an id outside 0 to 0x3FFF, an empty text or a pool that would pass
    /// kPoolLimit.
    bool StoreText(int32_t id, std::string_view text);
    /// Empties the entries and the pool; the bank marker stays.
    void Clear();
    void SetBankMarker(int32_t marker) { bankMarker = marker; }
    int32_t GetBankMarker() const { return bankMarker; }
    uint32_t GetEntryCount() const { return entries.GetCount(); }
    uint32_t GetUsedBytes() const { return static_cast<uint32_t>(pool.size()); }

private:
    /// -1 while no text bank is loaded.
    int32_t bankMarker = -1;
    /// Id in bits 0 to 13, byte offset of the text in the pool in bits 14 to 31.
    DynArray_Z<uint32_t, 32> entries;
    std::vector<char> pool;
};

extern TextTable gTextTable;
