#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/kernel/HashTable_Z.h"
#include "engine/kernel/NameKey_Z.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class BaseObject_Z;
class Console_Z;

/// The managers whose marking makes one stage of the handle check, in stage order.
enum class HandleCheckStage : int32_t {
    Animation,
    Sound,
    World,
    Script,
    Game,
    SystemData,
    Material,
    Renderer,
    Console,
    Unused,
    Movie,
    Advertising,
    Count
};

/// The managers that Minimize asks to release spare memory, in call order.
enum class MinimizeStep : int32_t {
    Animation,
    Sound,
    ScriptInput,
    SystemData,
    Renderer,
    Manipulators,
    Script,
    Particles,
    Input,
    MatrixBuffers,
    Count
};

/// The table that owns every engine and game object and hands out their handles, the name hash of
/// named objects, and the handle check that deletes every object no manager marks (at once with
/// CheckHandles, or spread over frames with AsynchCheckHandles). Base of the one ClassManager_Z,
/// reached through gData.classManager. The managers that hold objects join the check by filling
/// their marking stage at start-up. Main thread only.
class HandleManager_Z {
public:
    /// One slot of the table. A live entry's object carries index << 8 | generation as its handle.
    struct Entry {
        uint8_t generation;         ///< 1 to 255 while free or live; 0 while the object is being deleted
        uint8_t flags;              ///< kEntry... bits
        uint8_t mark;               ///< handle-check mark: 0, the mark value, kMarkNew or kMarkNewMarked
        uint8_t savedGeneration;    ///< the generation kept while a deletion is in progress
        NameKey_Z nameKey;          ///< 0 for a free entry
        int16_t classIndex;         ///< class record of the object; -1 for a free entry
        uint16_t streamSlot;        ///< record in the streamed-resource tables; kNoStreamSlot for none
        uint16_t soundSlot;         ///< record in sound memory while kEntrySoundMemory; kNoSoundSlot for none
        BaseObject_Z* object;       ///< null for a free entry
    };

    /// What the object model asks of the stream file of streamed resources, which the io folder's
    /// MetaStreamFile_Z is: the handle manager owns it and steps it every frame, and a streamed object
    /// asks it for its payload and for the state of its pack. Main thread.
    class StreamFile {
    public:
        virtual ~StreamFile() = default;
        virtual bool Open(const char* fileName) = 0;
        virtual void Update(float dt) = 0;
        virtual void Forward(int32_t value) = 0;
        virtual BaseObject_Z* RequestObject(BaseObject_Z& object, const Entry& entry, float priority) = 0;
        virtual uint32_t PackStreamState(const Entry& entry) const = 0;
    };

    static constexpr uint8_t kEntryDeleting = 0x01;
    static constexpr uint8_t kEntrySoundMemory = 0x04; ///< the object's data is held in sound memory
    static constexpr uint8_t kEntryNamed = 0x08;         ///< created named: found through the name hash
    static constexpr uint8_t kEntryStreamed = 0x10;      ///< payload arrives from the stream file later
    static constexpr uint8_t kEntryPayloadPresent = 0x20;
    static constexpr uint8_t kEntryStreamPending = 0x40;
    static constexpr uint8_t kEntryPayloadRead = 0x80;
    static constexpr uint8_t kEntryStreamBits = 0xF0;

    static constexpr uint8_t kMarkNone = 0;
    static constexpr uint8_t kMarkNew = 126;            ///< created since the marks were last cleared
    static constexpr uint8_t kMarkNewMarked = 127;
    static constexpr uint16_t kNoStreamSlot = 0xFFFF;
    static constexpr uint16_t kNoSoundSlot = 0xFFFF;

    static constexpr uint32_t kInitialEntries = 0x18000;
    static constexpr uint32_t kGrowthEntries = 0x4000;

    using Marker = std::function<void(HandleManager_Z&)>;
    using Minimizer = std::function<void()>;
    using Clock = double (*)();     ///< seconds from any fixed origin

    HandleManager_Z();
    virtual ~HandleManager_Z();
    /// Builds the first 98,304 entries, clears the check state and makes the stream file; true.
    virtual bool Init();
    /// Forgets every entry's stream slot; the class manager extends it into the shutdown release.
    virtual void ReleaseAll();
    /// Once per frame, dt in seconds: the stream file's update, then advances an asynchronous
    /// check and finishes pending deletions within a budget of dt.
    virtual void Update(float dt);
    virtual void EndFrame();
    /// Asks every manager, in MinimizeStep order, to release spare memory.
    virtual void Minimize();
    /// Text of a name key; empty here.
    virtual const char* GetKeyText(NameKey_Z key) const;
    /// Deletes the object of handle (Release, then the destructor through DestroyObject). With
    /// deferred and deferred deletion allowed the object's handle stops resolving at once but the
    /// object is destroyed by a later flush. False when the handle does not resolve.
    virtual bool Delete(Handle_Z handle, bool deferred);
    /// Deletes the object of handle at the next flush of pending deletions (this frame's Update):
    /// its handle stops resolving and its Release runs at once, its destructor then. An object may
    /// so ask for its own deletion and still finish the call it is in. False when the handle does
    /// not resolve.
    bool DeleteLater(Handle_Z handle);
    /// The synchronous check: deletes every object that no stage marks, repeating until a pass
    /// deletes nothing. Answers the number deleted; 0 and nothing done during an asynchronous
    /// check, while the collect lock is held (the request runs when it is released) or re-entered.
    virtual int32_t CheckHandles();
    /// Runs one marking stage (0 to 11), or all of them with -1; answers stage + 1, -1 for 12.
    virtual int32_t MarkStage(int32_t stage);
    virtual void ClearMarks();
    /// Adds count fresh entries, handed out in ascending index order.
    virtual void Grow(uint32_t count);
    /// Frees the object; nothing here (the class manager destroys through the class record).
    virtual void DestroyObject(BaseObject_Z* object, int16_t classIndex);

    HandleManager_Z(const HandleManager_Z&) = delete;
    HandleManager_Z& operator=(const HandleManager_Z&) = delete;

    /// The stream bits (kEntryStreamed to kEntryPayloadRead) of a live entry, written by the
    /// streamed-resource code; false when the handle does not resolve.
    bool SetStreamFlags(Handle_Z handle, uint8_t streamFlags);
    /// Records that the object's data is held in sound memory record slot (kNoSoundSlot clears
    /// it); the record is freed with the sound-memory manager when the entry is released. False
    /// when the handle does not resolve.
    bool SetSoundSlot(Handle_Z handle, uint16_t slot);
    /// The entry's record in the streamed-resource tables, written by the stream file's merge;
    /// false when the handle does not resolve.
    bool SetStreamSlot(Handle_Z handle, uint16_t slot);

    /// The object of handle, or null: the index must lie in the table and the entry must carry the
    /// handle's generation, so stale, foreign and null handles resolve to nothing.
    BaseObject_Z* Resolve(Handle_Z handle) const
    {
        const uint32_t index = handle.Index();
        if (index >= entries.size())
            return nullptr;
        const Entry& entry = entries[index];
        return entry.generation == handle.Generation() && entry.generation != 0 ? entry.object : nullptr;
    }
    /// The entry of a handle that resolves, else null.
    const Entry* FindEntry(Handle_Z handle) const;

    /// Gives a new object its entry, handle and name key, calls its Init and, with kEntryNamed,
    /// indexes its name. Only the class manager's creation operations call it.
    Handle_Z AssignHandle(BaseObject_Z* object, NameKey_Z nameKey, int16_t classIndex, uint8_t flags);

    /// An object's marking of its own entry: true when the entry was newly marked (and, while the
    /// reference trace runs, only for the traced object itself).
    bool MarkHandle(Handle_Z handle);
    /// Calls the object's Mark when the handle resolves and its entry is unmarked.
    void MarkObjectOfHandle(Handle_Z handle);
    /// While held, CheckHandles only records its request; releasing runs a recorded request.
    void SetCollectLock(bool on);
    bool IsCollectLocked() const { return locked != 0; }
    /// The reference trace: set to 1 before marking one object to mark its direct references only.
    void SetReferenceTrace(uint32_t counter) { referenceTrace = counter; }
    /// Appends the handle of every live entry whose mark is exactly the mark value.
    void CollectMarked(DynArray_Z<Handle_Z, 32>& out) const;

    /// Turns a stored name key into the handle of the named object, 0 when none is live.
    void KeyToHandle(uint32_t& word) const;
    /// The named object of a stored name key, or null; callers keep it in a native field.
    BaseObject_Z* KeyToObject(NameKey_Z key) const;
    /// The handle of the object found by that name, unless its deletion is in progress.
    Handle_Z FindNamedObject(NameKey_Z key) const;

    /// Starts a handle check spread over the next frames; refused (false) while the console's
    /// engine busy bit is set. The console keeps the bit until the check ends.
    bool AsynchCheckHandles(Console_Z& console);
    /// Finishes pending deletions within budget seconds; true while some remain.
    bool FlushDeletions(float budget);

    /// Fills one marking stage; an empty function leaves the stage without a manager.
    void SetMarker(HandleCheckStage stage, Marker marker);
    void SetMinimizer(MinimizeStep step, Minimizer minimizer);
    /// Runs once before the first deletion of a synchronous check (the renderer finishes its
    /// packet lists, worlds about to go stop their terrain generation).
    void SetBeforeSweep(std::function<void()> hook);
    void SetClock(Clock newClock) { clock = newClock; }

    uint32_t GetEntryCount() const { return static_cast<uint32_t>(entries.size()); }
    uint32_t GetFreeCount() const { return freeCount; }
    /// Entries that hold an object (live or being deleted).
    uint32_t GetUsedCount() const { return GetEntryCount() - freeCount; }
    const Entry& GetEntry(uint32_t index) const { return entries[index]; }
    uint32_t GetPendingDeletionCount() const { return static_cast<uint32_t>(pending.size()); }
    bool IsAsynchCheckRunning() const { return asyncInProgress != 0; }
    int32_t GetAsynchStage() const { return asyncStage; }
    /// Reads and clears the check-completed byte (the frame loop then takes a 1/30 s step).
    bool TakeCheckCompleted();
    uint32_t GetLastCheckFrame() const { return lastCheckFrame; }
    /// Handle checks started so far (synchronous ones that ran and asynchronous ones begun).
    uint32_t GetCheckCount() const { return checkCount; }
    /// The mark that MarkHandle writes: 1 for the handle checks; the game pools mark what the
    /// system data keeps with 2 between them.
    void SetMarkValue(uint8_t value) { markValue = value; }
    uint8_t GetMarkValue() const { return markValue; }
    float GetSweepRate() const { return sweepRate; }
    /// The stream file of streamed resources; null until MetaStreamFile_Z::Of makes it: at the engine's
    /// start-up, at a streamed open, or where a big file marks its first entry streamed, so a streamed
    /// entry always has one.
    StreamFile* GetStreamFile() const { return streamFile.get(); }
    /// Puts the stream file into its slot once: a second one is refused (false) and destroyed.
    bool SetStreamFile(std::unique_ptr<StreamFile> file);

protected:
    /// Deferred deletions stay pending only while the class manager's big-file read switch is on.
    bool deferDeletions = false;

private:
    struct PendingDeletion {
        uint32_t index;
        uint32_t countdown;     ///< flushes to pass over it before it may be finished
    };

    void BeginDelete(uint32_t index);
    void FinishPending(size_t position);
    void FinishDelete(uint32_t index);
    void ReleaseSoundSlot(Entry& entry);
    void IndexName(NameKey_Z key, uint32_t index);
    void UnindexName(NameKey_Z key, uint32_t index);
    int32_t DeleteUnmarkedPass(bool& swept);
    void AdvanceAsynchCheck(float dt);
    void SweepAsynch();
    void EndAsynchCheck();

    std::vector<Entry> entries;
    /// Free indices, a last-in-first-out stack of freeCount elements.
    std::vector<uint32_t> freeStack;
    uint32_t freeCount = 0;
    /// Name key to entry index of the first live named object of that name.
    HashTable_Z nameHash;
    /// Further live named objects of a name already in the hash, oldest first: one of them takes
    /// over the name when the object found by it goes. Kept out of this header, which nearly every
    /// file includes through the class manager.
    struct ShadowedNames;
    std::unique_ptr<ShadowedNames> shadowedNames;
    std::vector<PendingDeletion> pending;
    int32_t flushCursor = -1;

    uint8_t reentered = 0;
    uint8_t checkCompleted = 0;
    uint8_t asyncInProgress = 0;
    uint8_t locked = 0;
    uint8_t requestedWhileLocked = 0;
    uint32_t referenceTrace = 0;
    uint32_t lastCheckFrame = 0;
    uint32_t checkCount = 0;
    int32_t asyncStage = 0;
    uint8_t markValue = 1;
    float sweepRate = 0.0f;
    Console_Z* asyncConsole = nullptr;

    std::unique_ptr<StreamFile> streamFile;
    std::array<Marker, static_cast<size_t>(HandleCheckStage::Count)> markers;
    std::array<Minimizer, static_cast<size_t>(MinimizeStep::Count)> minimizers;
    std::function<void()> beforeSweep;
    Clock clock;
};
