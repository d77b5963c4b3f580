/*
 * Owns the handle table and deletes objects that marking does not reach. AssignHandle gives an
 * object an entry, and the entry's generation tells old handles from new ones once the index is
 * reused. Deletion has two halves: BeginDelete runs the release hook, hides the entry and queues
 * it, and FinishDelete destroys the object and frees the index. CheckHandles marks and sweeps in
 * one call, while the asynchronous check takes one step per Update and leaves its deletions to
 * FlushDeletions. Hooks and destructors may create or delete objects in between, so references
 * into the table are fetched again after such calls.
 */
#include "engine/kernel/HandleManager_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/XRamManager_Z.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>

namespace {

constexpr int32_t kStageCount = static_cast<int32_t>(HandleCheckStage::Count);
// The asynchronous check walks stages 1 to 13 (one marking stage each, the last one empty),
// then sweeps at -1 and waits for the flush at -2.
constexpr int32_t kLastAsynchStage = 13;
constexpr int32_t kAsynchSweep = -1;
constexpr int32_t kAsynchFlush = -2;
// The flush reads the clock again after every sixth finished deletion.
constexpr int kFinishesPerClockRead = 6;

double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Generation 0 is kept for entries whose deletion has begun, so 255 is followed by 1.
uint8_t NextGeneration(uint8_t generation)
{
    return generation == 255 ? 1 : static_cast<uint8_t>(generation + 1);
}

} // namespace

// The name hash holds one index per key. Further objects of the same name wait here in the order
// in which they will take the name over.
struct HandleManager_Z::ShadowedNames {
    std::unordered_map<NameKey_Z, std::vector<uint32_t>> byKey;
};

HandleManager_Z::HandleManager_Z() : shadowedNames(std::make_unique<ShadowedNames>()), clock(&SteadySeconds)
{
}

HandleManager_Z::~HandleManager_Z() = default;

bool HandleManager_Z::Init()
{
    entries.clear();
    freeStack.clear();
    freeCount = 0;
    Grow(kInitialEntries);
    reentered = 0;
    checkCompleted = 0;
    asyncInProgress = 0;
    locked = 0;
    requestedWhileLocked = 0;
    referenceTrace = 0;
    lastCheckFrame = 0;
    asyncStage = 0;
    markValue = 1;
    sweepRate = 0.0f;
    return true;
}

bool HandleManager_Z::SetStreamFile(std::unique_ptr<StreamFile> file)
{
    // The file can be set once; a refused one is destroyed with the parameter.
    if (streamFile || !file)
        return false;
    streamFile = std::move(file);
    return true;
}

// Only the stream slots are forgotten; objects, handles and generations stay as they are.
void HandleManager_Z::ReleaseAll()
{
    for (Entry& entry : entries)
        entry.streamSlot = kNoStreamSlot;
}

// The order lets a check end in the same update that empties the pending list, even when its sweep
// found nothing. The frame time in seconds doubles as the time budget of the flush.
void HandleManager_Z::Update(float dt)
{
    if (streamFile)
        streamFile->Update(dt);
    AdvanceAsynchCheck(dt);
    FlushDeletions(dt);
    if (asyncInProgress && asyncStage == kAsynchFlush && pending.empty())
        EndAsynchCheck();
}

void HandleManager_Z::EndFrame()
{
}

void HandleManager_Z::Minimize()
{
    nameHash.Rebuild(nameHash.GetCount());
    for (const Minimizer& minimizer : minimizers) {
        if (minimizer)
            minimizer();
    }
}

const char* HandleManager_Z::GetKeyText(NameKey_Z) const
{
    return "";
}

bool HandleManager_Z::Delete(Handle_Z handle, bool deferred)
{
    if (!Resolve(handle))
        return false;
    const uint32_t index = handle.Index();
    // A release hook or destructor that deletes its own object again must not start a second deletion.
    if (entries[index].flags & kEntryDeleting)
        return false;
    BeginDelete(index);
    if (deferred && deferDeletions)
        return true;
    // BeginDelete has just queued the entry at the back, so the search starts there.
    for (size_t position = pending.size(); position-- > 0;) {
        if (pending[position].index == index) {
            FinishPending(position);
            break;
        }
    }
    return true;
}

// Leaves the second half to FlushDeletions whatever deferDeletions says, unlike Delete.
bool HandleManager_Z::DeleteLater(Handle_Z handle)
{
    if (!Resolve(handle))
        return false;
    const uint32_t index = handle.Index();
    if (entries[index].flags & kEntryDeleting)
        return false;
    BeginDelete(index);
    return true;
}

int32_t HandleManager_Z::CheckHandles()
{
    if (asyncInProgress)
        return 0;
    if (locked) {
        // SetCollectLock makes up for this request when the lock is lifted.
        requestedWhileLocked = 1;
        return 0;
    }
    if (reentered)
        return 0;
    reentered = 1;
    requestedWhileLocked = 0;
    lastCheckFrame = gData.frameCounter;
    ++checkCount;
    int32_t deleted = 0;
    bool swept = false;
    // Deletions can change what the markers reach, so marking starts afresh until a pass deletes
    // nothing: passes of 5, 2 and 0 deletions return 7.
    for (;;) {
        ClearMarks();
        MarkStage(-1);
        const int32_t passDeleted = DeleteUnmarkedPass(swept);
        if (passDeleted == 0)
            break;
        deleted += passDeleted;
    }
    Minimize();
    checkCompleted = 1;
    reentered = 0;
    return deleted;
}

// Stage -1 runs all the markers at once. Any other stage runs its own marker, if set, and returns
// the stage to run next; the stage after the last marker runs none and returns -1.
int32_t HandleManager_Z::MarkStage(int32_t stage)
{
    if (stage == -1) {
        for (const Marker& marker : markers) {
            if (marker)
                marker(*this);
        }
        return 0;
    }
    if (stage >= 0 && stage < kStageCount && markers[stage])
        markers[stage](*this);
    return stage == kStageCount ? -1 : stage + 1;
}

// This also takes the new-object mark away, so an object created before the check has to be
// reached like any other.
void HandleManager_Z::ClearMarks()
{
    for (Entry& entry : entries) {
        if (entry.object)
            entry.mark = kMarkNone;
    }
}

void HandleManager_Z::Grow(uint32_t count)
{
    const size_t oldTotal = entries.size();
    const size_t newTotal = oldTotal + count;
    // Indices start at 0, so the table may hold one entry more than the largest index.
    ENGINE_CHECK(newTotal <= size_t{Handle_Z::kMaxIndex} + 1, "handle table past the 24-bit index");
    entries.resize(newTotal, Entry{1, 0, kMarkNone, 0, 0, -1, kNoStreamSlot, kNoSoundSlot, nullptr});
    // The new indices go on top of any free ones, lowest on top, so a fresh block is handed out
    // in ascending order.
    freeStack.resize(newTotal);
    // Growing a full table of 4 by 4 stacks 7, 6, 5, 4, and 4 is handed out first. The stack has
    // room for every entry, so freeing an index never needs to enlarge it.
    for (uint32_t i = 0; i < count; ++i)
        freeStack[freeCount + i] = static_cast<uint32_t>(newTotal - 1 - i);
    freeCount += count;
}

void HandleManager_Z::DestroyObject(BaseObject_Z*, int16_t)
{
}

bool HandleManager_Z::SetStreamFlags(Handle_Z handle, uint8_t streamFlags)
{
    if (!Resolve(handle))
        return false;
    Entry& entry = entries[handle.Index()];
    // Only the stream bits are replaced; the named, deleting and sound bits keep their state.
    entry.flags = static_cast<uint8_t>((entry.flags & ~kEntryStreamBits) | (streamFlags & kEntryStreamBits));
    return true;
}

bool HandleManager_Z::SetStreamSlot(Handle_Z handle, uint16_t slot)
{
    if (!Resolve(handle))
        return false;
    entries[handle.Index()].streamSlot = slot;
    return true;
}

// The pointer is good only until the table next grows, which creating any object can cause.
const HandleManager_Z::Entry* HandleManager_Z::FindEntry(Handle_Z handle) const
{
    return Resolve(handle) ? &entries[handle.Index()] : nullptr;
}

bool HandleManager_Z::SetSoundSlot(Handle_Z handle, uint16_t slot)
{
    if (!Resolve(handle))
        return false;
    Entry& entry = entries[handle.Index()];
    entry.soundSlot = slot;
    // Flag and slot change together, since ReleaseSoundSlot frees memory only when both say there
    // is some.
    if (slot == kNoSoundSlot)
        entry.flags &= static_cast<uint8_t>(~kEntrySoundMemory);
    else
        entry.flags |= kEntrySoundMemory;
    return true;
}

void HandleManager_Z::ReleaseSoundSlot(Entry& entry)
{
    if ((entry.flags & kEntrySoundMemory) && entry.soundSlot != kNoSoundSlot && gData.xramManager)
        gData.xramManager->Free(entry.soundSlot);
    entry.soundSlot = kNoSoundSlot;
    entry.flags &= static_cast<uint8_t>(~kEntrySoundMemory);
}

Handle_Z HandleManager_Z::AssignHandle(BaseObject_Z* object, NameKey_Z nameKey, int16_t classIndex, uint8_t flags)
{
    if (freeCount == 0)
        Grow(kGrowthEntries);
    const uint32_t index = freeStack[--freeCount];
    Entry& entry = entries[index];
    entry.object = object;
    entry.nameKey = nameKey;
    entry.classIndex = classIndex;
    entry.flags = flags;
    entry.streamSlot = kNoStreamSlot;
    entry.soundSlot = kNoSoundSlot;
    // Sweeps take only entries without a mark, so an object created while a check is running
    // survives it.
    entry.mark = kMarkNew;
    const Handle_Z handle = Handle_Z::Make(index, entry.generation);
    object->handle = handle;
    object->nameKey = nameKey;
    // The entry is complete by now, so Init can use the object's own handle. Init may also create
    // objects and move the table, so entry must not be used after it.
    object->Init();
    if (flags & kEntryNamed)
        IndexName(nameKey, index);
    return handle;
}

// True only for the first mark of an entry in a check; a new object keeps a mark of its own kind.
// With the reference trace at 1, the first entry marked raises it to 2 and answers true, and later
// ones answer false although they are marked.
bool HandleManager_Z::MarkHandle(Handle_Z handle)
{
    if (!Resolve(handle))
        return false;
    Entry& entry = entries[handle.Index()];
    if (entry.mark == kMarkNone)
        entry.mark = markValue;
    else if (entry.mark == kMarkNew)
        entry.mark = kMarkNewMarked;
    else
        return false;
    if (referenceTrace == 0)
        return true;
    return ++referenceTrace == 2;
}

void HandleManager_Z::MarkObjectOfHandle(Handle_Z handle)
{
    BaseObject_Z* object = Resolve(handle);
    if (object && entries[handle.Index()].mark == kMarkNone)
        object->Mark();
}

void HandleManager_Z::SetCollectLock(bool on)
{
    locked = on ? 1 : 0;
    // If an asynchronous check is running, CheckHandles turns back before clearing the request,
    // which then stays noted.
    if (!on && requestedWhileLocked)
        CheckHandles();
}

void HandleManager_Z::CollectMarked(DynArray_Z<Handle_Z, 32>& out) const
{
    for (uint32_t index = 0; index < entries.size(); ++index) {
        const Entry& entry = entries[index];
        // Objects created since the marks were cleared carry other marks and are left out, even if
        // reached.
        if (entry.object && entry.generation != 0 && entry.mark == markValue)
            out.Add(Handle_Z::Make(index, entry.generation));
    }
}

// Replaces the key in word by the handle's value in place; an unknown name leaves the value of an
// empty handle.
void HandleManager_Z::KeyToHandle(uint32_t& word) const
{
    word = FindNamedObject(word).Value();
}

BaseObject_Z* HandleManager_Z::KeyToObject(NameKey_Z key) const
{
    return Resolve(FindNamedObject(key));
}

Handle_Z HandleManager_Z::FindNamedObject(NameKey_Z key) const
{
    const HashTable_Z::Entry* found = nameHash.Find(key);
    if (!found)
        return Handle_Z();
    const Entry& entry = entries[found->value];
    // While the release hook runs the name is still in the hash, so the flag has to hide the
    // object.
    if (!entry.object || (entry.flags & kEntryDeleting))
        return Handle_Z();
    return Handle_Z::Make(found->value, entry.generation);
}

bool HandleManager_Z::AsynchCheckHandles(Console_Z& console)
{
    // The hold flag is set below and cleared when the check ends, so a second start on the same
    // console is refused meanwhile.
    if (console.Flags() & Console_Z::kFlagEngineHold)
        return false;
    ClearMarks();
    ++checkCount;
    sweepRate = 0.0f;
    asyncInProgress = 1;
    asyncStage = 0;
    asyncConsole = &console;
    console.SetFlags(Console_Z::kFlagEngineHold);
    return true;
}

// Walks the pending list from back to front and returns whether deletions remain. When time runs
// out the cursor stays, and the next call goes on from there.
bool HandleManager_Z::FlushDeletions(float budget)
{
    if (pending.empty()) {
        flushCursor = -1;
        return false;
    }
    if (flushCursor < 0 || static_cast<size_t>(flushCursor) >= pending.size())
        flushCursor = static_cast<int32_t>(pending.size()) - 1;
    double remaining = budget;
    double last = clock();
    int finished = 0;
    while (flushCursor >= 0) {
        // A destructor may delete further objects: keep the cursor inside the list as it is now.
        if (static_cast<size_t>(flushCursor) >= pending.size())
            flushCursor = static_cast<int32_t>(pending.size()) - 1;
        if (flushCursor < 0)
            break;
        PendingDeletion& element = pending[flushCursor];
        // A waiting element loses one count per visit and is finished on the visit that finds 0;
        // BeginDelete queues with 0, so its elements are ready at once.
        if (element.countdown != 0) {
            --element.countdown;
            --flushCursor;
            continue;
        }
        // Time is only charged after every sixth deletion, so even a budget of 0 lets six through.
        // With 0.02 s and six deletions taking 0.03 s, the walk stops at the next ready element.
        if (remaining < 0.0)
            return true;
        FinishPending(static_cast<size_t>(flushCursor));
        --flushCursor;
        if (++finished % kFinishesPerClockRead == 0) {
            const double now = clock();
            remaining -= now - last;
            last = now;
        }
    }
    flushCursor = -1;
    return !pending.empty();
}

void HandleManager_Z::SetMarker(HandleCheckStage stage, Marker marker)
{
    markers[static_cast<size_t>(stage)] = std::move(marker);
}

void HandleManager_Z::SetMinimizer(MinimizeStep step, Minimizer minimizer)
{
    minimizers[static_cast<size_t>(step)] = std::move(minimizer);
}

void HandleManager_Z::SetBeforeSweep(std::function<void()> hook)
{
    beforeSweep = std::move(hook);
}

// Reading clears the flag, so each completion is reported to one caller only.
bool HandleManager_Z::TakeCheckCompleted()
{
    const bool completed = checkCompleted != 0;
    checkCompleted = 0;
    return completed;
}

void HandleManager_Z::BeginDelete(uint32_t index)
{
    // Set before the release hook, during which the handle still resolves, so that a nested Delete
    // is turned away.
    entries[index].flags |= kEntryDeleting;
    entries[index].object->Release();
    // The release hook may create objects and so move the table.
    Entry& entry = entries[index];
    entry.savedGeneration = entry.generation;
    // Sweeps and CollectMarked skip generation 0, so a queued entry is not picked a second time.
    entry.generation = 0;
    if (entry.flags & kEntryNamed) {
        UnindexName(entry.nameKey, index);
        entry.flags &= static_cast<uint8_t>(~kEntryNamed);
    }
    pending.push_back(PendingDeletion{index, 0});
}

void HandleManager_Z::FinishPending(size_t position)
{
    const uint32_t index = pending[position].index;
    // Removed before the destructor runs, because that may itself add to or shorten the list.
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(position));
    FinishDelete(index);
}

void HandleManager_Z::FinishDelete(uint32_t index)
{
    Entry& entry = entries[index];
    // The destructor runs under the object's own generation, and only then does it advance. An
    // entry of generation 7 goes 7, 0, 7, 8, so handles made with 7 are stale when the index is
    // reused.
    entry.generation = entry.savedGeneration;
    entry.mark = kMarkNone;
    entry.savedGeneration = 0;
    entry.streamSlot = kNoStreamSlot;
    ReleaseSoundSlot(entry);
    BaseObject_Z* object = entry.object;
    const int16_t classIndex = entry.classIndex;
    DestroyObject(object, classIndex);
    // The destructor may create or delete other objects: look the entry up again.
    Entry& freed = entries[index];
    freed.classIndex = -1;
    freed.nameKey = 0;
    freed.generation = NextGeneration(freed.generation);
    freed.flags &= static_cast<uint8_t>(~kEntryDeleting);
    freed.object = nullptr;
    // Freed last, so that objects created by the destructor cannot be given this index while it is
    // still in use.
    freeStack[freeCount++] = index;
}

void HandleManager_Z::IndexName(NameKey_Z key, uint32_t index)
{
    bool inserted = false;
    HashTable_Z::Entry* found = nameHash.Insert(key, index, inserted);
    if (inserted)
        return;
    // This may create an empty list, but both branches below add to it, so a stored list is never
    // empty; UnindexName relies on that when it takes the front.
    std::vector<uint32_t>& shadowed = shadowedNames->byKey[key];
    // While resources are being refreshed a new object of a name takes the name over.
    if (gData.updatingResources) {
        // With 5 holding the name and 9 arriving, a refresh leaves 9 in the hash and 5 next in
        // line; otherwise 5 stays and 9 waits.
        shadowed.insert(shadowed.begin(), found->value);
        found->value = index;
    } else {
        shadowed.push_back(index);
    }
}

void HandleManager_Z::UnindexName(NameKey_Z key, uint32_t index)
{
    const auto shadowed = shadowedNames->byKey.find(key);
    HashTable_Z::Entry* found = nameHash.Find(key);
    if (found && found->value == index) {
        if (shadowed == shadowedNames->byKey.end()) {
            nameHash.Remove(key);
            return;
        }
        // The next object in line inherits the name, so lookups go on finding one while any is
        // left.
        found->value = shadowed->second.front();
        shadowed->second.erase(shadowed->second.begin());
    } else if (shadowed != shadowedNames->byKey.end()) {
        std::erase(shadowed->second, index);
    }
    if (shadowed != shadowedNames->byKey.end() && shadowed->second.empty())
        shadowedNames->byKey.erase(shadowed);
}

int32_t HandleManager_Z::DeleteUnmarkedPass(bool& swept)
{
    int32_t deleted = 0;
    // The size is read anew each round because deletions can make the table grow; entries added
    // that way carry the new-object mark and are passed over.
    for (uint32_t index = 0; index < entries.size(); ++index) {
        const Entry& entry = entries[index];
        if (!entry.object || entry.generation == 0 || entry.mark != kMarkNone)
            continue;
        const Handle_Z handle = Handle_Z::Make(index, entry.generation);
        // The caller keeps swept across its passes, so the hook runs at most once per check, and
        // not at all when nothing is to be deleted.
        if (!swept) {
            swept = true;
            if (beforeSweep)
                beforeSweep();
        }
        if (Delete(handle, false))
            ++deleted;
    }
    return deleted;
}

void HandleManager_Z::AdvanceAsynchCheck(float dt)
{
    if (!asyncInProgress)
        return;
    // The first update after the start only moves on to stage 1; from then on stage n runs marker
    // n - 1, one per update.
    if (asyncStage == 0) {
        asyncStage = 1;
    } else if (asyncStage >= 1 && asyncStage <= kLastAsynchStage) {
        const int32_t next = MarkStage(asyncStage - 1);
        asyncStage = next < 0 ? kAsynchSweep : asyncStage + 1;
    } else if (asyncStage == kAsynchSweep) {
        SweepAsynch();
        asyncStage = kAsynchFlush;
        // A frame of 0.02 s gives 50 per second; a zero frame time gives 0 instead of a division
        // by zero.
        sweepRate = dt > 0.0f ? 1.0f / dt : 0.0f;
    }
}

void HandleManager_Z::SweepAsynch()
{
    // Queued from the highest index down and flushed from the back, so lower indices are finished
    // first: 9, 5, 2 are destroyed as 2, 5, 9.
    for (uint32_t index = static_cast<uint32_t>(entries.size()); index-- > 0;) {
        const Entry& entry = entries[index];
        if (entry.object && entry.generation != 0 && entry.mark == kMarkNone)
            Delete(Handle_Z::Make(index, entry.generation), true);
    }
}

void HandleManager_Z::EndAsynchCheck()
{
    asyncInProgress = 0;
    // The console hold is still on here and is lifted only after the tables have been minimized.
    Minimize();
    if (asyncConsole)
        asyncConsole->ClearFlags(Console_Z::kFlagEngineHold);
    asyncConsole = nullptr;
}
