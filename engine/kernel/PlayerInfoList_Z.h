#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

/// One player of a network session as the table keeps it (32 bytes on the platform it was laid
/// out for): the network player id, the platform user id, the name (up to 16 characters and
/// always terminated) and whether the player talks.
struct NetPlayerEntry {
    static constexpr uint32_t kNameBytes = 20;
    uint32_t playerId = 0;
    uint64_t userId = 0;
    char name[kNameBytes] = {};
    uint8_t voice = 0;
};

/// The network player table, in gData.playerInfoList from start-up to shutdown: the local player's
/// entry (made on its first write), the published list that readers see and the incoming list that
/// the endpoints fill during their update; the holder of the endpoints swaps the two once a frame.
/// The lock guards all three for the net-play thread, the voice thread and the main thread; the
/// operations take it themselves. Lock order: the endpoints' holder before this lock.
class PlayerInfoList_Z {
public:
    PlayerInfoList_Z() = default;
    virtual ~PlayerInfoList_Z();
    PlayerInfoList_Z(const PlayerInfoList_Z&) = delete;
    PlayerInfoList_Z& operator=(const PlayerInfoList_Z&) = delete;

    std::mutex& Lock() { return lock; }

    /// The entry of a player id from the published list, then the local entry; false when absent.
    bool LookupNetPlayerEntry(uint32_t playerId, NetPlayerEntry& out);
    /// The player's name into out (kNameBytes); false (out emptied) when absent.
    bool GetNetPlayerName(uint32_t playerId, char* out);
    /// The published entry of that name (case matters), then the local entry; false when absent.
    bool FindByName(const char* name, NetPlayerEntry& out);
    bool FindByUserId(uint64_t userId, NetPlayerEntry& out);
    /// The local entry; false while it was never written.
    bool ReadLocal(NetPlayerEntry& out);
    void SetLocalId(uint32_t playerId);
    /// The local player's platform user id and name (cut to 16 characters).
    void WriteLocal(uint64_t userId, const char* name);
    void AppendIncoming(const NetPlayerEntry& entry);
    /// Empties the incoming list.
    void ClearIncoming();
    /// The incoming list becomes the published one; the incoming list is left empty.
    void Publish();
    std::vector<NetPlayerEntry> CopyPublished();

    static void CopyName(char* out, const char* name);

private:
    bool FindLocked(bool (*match)(const NetPlayerEntry&, const void*), const void* key, NetPlayerEntry& out) const;

    std::mutex lock;  ///< guards every field below (main, net-play and voice threads)
    NetPlayerEntry local;
    bool hasLocal = false;
    std::vector<NetPlayerEntry> published;
    std::vector<NetPlayerEntry> incoming;
};
