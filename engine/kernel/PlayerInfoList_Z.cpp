/*
 * Keeps the session's players behind one mutex. Entries gather unseen in the incoming list until
 * Publish swaps them in; lookups search the published list first and the local entry last. Results
 * are copied out under the lock, so no caller keeps a reference into a list that a later Publish
 * replaces.
 */
#include "engine/kernel/PlayerInfoList_Z.h"

#include <cstring>

PlayerInfoList_Z::~PlayerInfoList_Z() = default;

// At most 16 characters: the player name field of the replicated objects holds 16.
void PlayerInfoList_Z::CopyName(char* out, const char* name)
{
    // Zeroing all 20 bytes supplies the terminator, since at most 16 are copied after it; a null
    // name leaves an empty text.
    std::memset(out, 0, NetPlayerEntry::kNameBytes);
    if (name != nullptr)
        std::memcpy(out, name, strnlen(name, 16));
}

// The caller must already hold the lock. A miss leaves out untouched.
bool PlayerInfoList_Z::FindLocked(bool (*match)(const NetPlayerEntry&, const void*), const void* key,
                                  NetPlayerEntry& out) const
{
    for (const NetPlayerEntry& entry : published) {
        if (match(entry, key)) {
            out = entry;
            return true;
        }
    }
    // Without hasLocal, a local entry never written would match player id 0 or an empty name.
    if (hasLocal && match(local, key)) {
        out = local;
        return true;
    }
    return false;
}

bool PlayerInfoList_Z::LookupNetPlayerEntry(uint32_t playerId, NetPlayerEntry& out)
{
    std::lock_guard<std::mutex> guard(lock);
    return FindLocked([](const NetPlayerEntry& e, const void* k) { return e.playerId == *static_cast<const uint32_t*>(k); },
                      &playerId, out);
}

bool PlayerInfoList_Z::GetNetPlayerName(uint32_t playerId, char* out)
{
    NetPlayerEntry entry;
    // The lookup takes the lock itself; holding it here too would lock a non-recursive mutex
    // twice.
    const bool found = LookupNetPlayerEntry(playerId, entry);
    CopyName(out, found ? entry.name : nullptr);
    return found;
}

bool PlayerInfoList_Z::FindByName(const char* name, NetPlayerEntry& out)
{
    if (name == nullptr)
        return false;
    std::lock_guard<std::mutex> guard(lock);
    return FindLocked(
        [](const NetPlayerEntry& e, const void* k) {
            // The comparison runs past 16 characters, so a 17-character key does not match a name
            // that was cut to 16.
            return std::strncmp(e.name, static_cast<const char*>(k), NetPlayerEntry::kNameBytes) == 0;
        },
        name, out);
}

bool PlayerInfoList_Z::FindByUserId(uint64_t userId, NetPlayerEntry& out)
{
    std::lock_guard<std::mutex> guard(lock);
    return FindLocked([](const NetPlayerEntry& e, const void* k) { return e.userId == *static_cast<const uint64_t*>(k); },
                      &userId, out);
}

bool PlayerInfoList_Z::ReadLocal(NetPlayerEntry& out)
{
    std::lock_guard<std::mutex> guard(lock);
    if (hasLocal)
        out = local;
    return hasLocal;
}

// May run before or after WriteLocal: each sets only its own fields, and either one makes the
// local entry visible.
void PlayerInfoList_Z::SetLocalId(uint32_t playerId)
{
    std::lock_guard<std::mutex> guard(lock);
    hasLocal = true;
    local.playerId = playerId;
}

void PlayerInfoList_Z::WriteLocal(uint64_t userId, const char* name)
{
    std::lock_guard<std::mutex> guard(lock);
    hasLocal = true;
    local.userId = userId;
    CopyName(local.name, name);
}

void PlayerInfoList_Z::AppendIncoming(const NetPlayerEntry& entry)
{
    std::lock_guard<std::mutex> guard(lock);
    incoming.push_back(entry);
    // A name that fills all 20 bytes loses its last character to the terminator.
    incoming.back().name[NetPlayerEntry::kNameBytes - 1] = '\0';
}

void PlayerInfoList_Z::ClearIncoming()
{
    std::lock_guard<std::mutex> guard(lock);
    incoming.clear();
}

void PlayerInfoList_Z::Publish()
{
    std::lock_guard<std::mutex> guard(lock);
    published.swap(incoming);
    // After the swap this holds the previously published entries; left in place, they would be
    // published again.
    incoming.clear();
}

std::vector<NetPlayerEntry> PlayerInfoList_Z::CopyPublished()
{
    std::lock_guard<std::mutex> guard(lock);
    return published;
}
