#pragma once

#include <cstdint>

/// The hubs the player came through last, newest last: at most 8, each with a flag that marks it
/// new until a page clears it. Kept by the game record; main thread.
class RecentHubHistory {
public:
    static constexpr int32_t kCapacity = 8;
    struct Entry {
        int32_t key = 0;
        uint8_t flag = 0;
    };

    /// Pushes the key with its flag set, dropping the oldest entry when 8 are held; a key equal
    /// to the newest one only sets that entry's flag.
    void PushRecentEntry(int32_t key);
    /// Clears the newest entry's flag; nothing when empty.
    void ClearNewestFlag();
    int32_t Count() const { return count; }
    /// Entry 0 is the oldest; index must be below Count().
    const Entry& At(int32_t index) const { return entries[index]; }
    /// The newest entry; null when empty.
    const Entry* Newest() const { return count > 0 ? &entries[count - 1] : nullptr; }

private:
    Entry entries[kCapacity];
    int32_t count = 0;
};
