#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/HandleManager_Z.h"
#include "engine/kernel/HashTable_Z.h"

#include <cstdint>
#include <functional>
#include <vector>

class BaseObject_Z;
class Console_Z;

/// The one class registry and object factory. Start-up registers every class by name with its
/// parent and factory (or pool hooks); objects are then created by class key and name key, get
/// their handle from the table this manager derives from, are counted per class and destroyed
/// through their class. Created first at kernel start, reached through gData.classManager.
/// Main thread only.
class ClassManager_Z : public HandleManager_Z {
public:
    using Factory = BaseObject_Z* (*)();
    using PoolAllocate = BaseObject_Z* (*)();
    using PoolFree = void (*)(BaseObject_Z* object);
    using PoolRelease = void (*)();
    using PoolCompact = void (*)();
    using PoolCount = int32_t (*)();
    using PoolCapacity = int32_t (*)();

    /// The pool hooks of a pooled class.
    struct PoolHooks {
        PoolAllocate allocate = nullptr;
        PoolFree free = nullptr;
        PoolRelease release = nullptr;
        PoolCompact compact = nullptr;
        PoolCount count = nullptr;
        PoolCapacity capacity = nullptr;
    };

    static constexpr int kClassNameBytes = 32;
    static constexpr int kTextBytes = 256;
    static constexpr uint8_t kClassStreamable = 0x2;   ///< objects may be filled later from a stream file
    static constexpr uint8_t kClassAnimation = 0x1;

    /// One registered class. Records are kept in registration order and never removed.
    struct ClassRecord {
        NameKey_Z classKey;
        NameKey_Z parentKey;                ///< 0 for a class registered without parent
        Factory factory;                    ///< null for a pooled class
        PoolHooks pool;                     ///< pool.allocate set marks a pooled class
        uint8_t flags;
        int16_t cloneSource;                ///< record this class is a clone of; -1 for none
        int32_t instanceCounter;            ///< creations minus deletions; numbers automatic names
        char name[kClassNameBytes];
    };

    ClassManager_Z();
    ~ClassManager_Z() override;
    /// Shutdown release: deletes the objects of the big files read, then checks the handles.
    void ReleaseAll() override;
    void Update(float dt) override;
    void Minimize() override;
    /// Counts the deletion against the object's class, then deletes.
    bool Delete(Handle_Z handle, bool deferred) override;
    void DestroyObject(BaseObject_Z* object, int16_t classIndex) override;
    /// Refreshes every device resource (collision caches, renderer) through the refresh hook.
    virtual void UpdateResource();

    /// Registers "CloneClass" on the console.
    void RegisterCommands(Console_Z& console);

    /// Registers a class; either name may be null (key 0). Answers the record index. A name
    /// registered twice gets a second record that lookups never find.
    int32_t RegisterClass(const char* parentName, const char* className, Factory factory);
    /// Registers (or takes over an already registered) class as pooled with its pool hooks.
    int32_t RegisterPooledClass(const char* className, const char* parentName, const PoolHooks& hooks);
    /// Gives a class registered without its code (a null factory) the factory that a higher layer
    /// brings at start-up; false when the class is unknown.
    bool SetClassFactory(const char* className, Factory factory);
    /// ORs flags into the record of a registered class; false when the class is unknown.
    bool SetClassFlags(const char* className, uint8_t flags);
    /// True when ancestorKey is the parent, grandparent, and so on, of the class; a class is not
    /// a kind of itself, and every walk stops at the first registered class.
    bool IsKindOf(NameKey_Z classKey, NameKey_Z ancestorKey) const;

    /// Creates an object of a class, not found by name; the null handle for an unknown class.
    Handle_Z NewObject(NameKey_Z classKey, NameKey_Z nameKey);
    /// Creates an object found by name through the name hash.
    Handle_Z NewNamedObject(NameKey_Z classKey, NameKey_Z nameKey);
    /// Creates an object named from its class index and the class's instance counter
    /// (index 5, counter 3: FAAAAAAADAAAAAAA).
    Handle_Z NewObjectAutoName(const char* className);
    Handle_Z NewObjectAutoNameByKey(NameKey_Z classKey);

    /// The first object of the class with that name key, named or not, deletion pending or not.
    Handle_Z FindObject(NameKey_Z classKey, NameKey_Z nameKey) const;
    /// The first object of any class with that name key.
    Handle_Z FindObjectByName(NameKey_Z nameKey) const;
    /// Empties out and appends every live object of the class; false for an unknown class.
    bool CollectObjectsOfClass(NameKey_Z classKey, DynArray_Z<Handle_Z, 32>& out) const;
    /// The same for the named objects that are not streamed.
    bool CollectNamedObjectsOfClass(NameKey_Z classKey, DynArray_Z<Handle_Z, 32>& out) const;

    /// Makes a new class name whose objects are made by an existing class. Refused for a name
    /// already registered, an unknown source or a source that is itself a clone.
    bool CloneClass(const char* newClassName, NameKey_Z sourceKey);
    /// The source's key when the class is a clone (true); otherwise the given key (false).
    bool GetCloneSource(NameKey_Z classKey, NameKey_Z& outKey) const;
    /// Empties out and appends the key of every clone of the class; answers the count.
    int32_t CollectClones(NameKey_Z classKey, std::vector<NameKey_Z>& out) const;

    /// Record index of a class key, or -1.
    int32_t FindClassIndex(NameKey_Z classKey) const;
    const ClassRecord* GetClass(int32_t index) const;
    int32_t GetClassCount() const { return static_cast<int32_t>(classes.size()); }

    /// "v1.381.67.09".
    const char* GetShortVersion() const { return shortVersion; }
    /// The short text and the studio banner: the text every big file's header carries.
    const char* GetLongVersion() const { return longVersion; }
    const char* GetDataExtension() const { return ".DPC"; }

    /// The big-file read switch allows deferred deletion; the write switch is read by game code.
    void SetBigFileRead(bool on);
    void SetBigFileWrite(bool on) { bigFileWrite = on ? 1 : 0; }
    bool IsBigFileRead() const { return bigFileRead != 0; }
    bool IsBigFileWrite() const { return bigFileWrite != 0; }
    bool IsLoading() const { return loading != 0; }
    /// Loads still to come, in three counters that the loaders keep; work is pending while any is
    /// not 0.
    struct LoadingRecord {
        int32_t counters[3] = {0, 0, 0};
        bool HasPendingWork() const { return counters[0] != 0 || counters[1] != 0 || counters[2] != 0; }
    };
    LoadingRecord loadingRecord;
    /// The objects created from the big file being read; the big-file loader appends to it.
    DynArray_Z<Handle_Z, 32>& LoadedObjects() { return loadedObjects; }
    /// The platform's and the caches' refresh of device resources, run by UpdateResource.
    void SetResourceRefresh(std::function<void()> refresh) { resourceRefresh = std::move(refresh); }

private:
    int32_t AppendClass(NameKey_Z classKey, NameKey_Z parentKey, const char* name);
    Handle_Z CreateObject(int32_t classIndex, NameKey_Z nameKey, uint8_t entryFlags);
    void DestroyRemaining();
    /// Counts and compacts the pool of every pooled class, the last registered first; recount
    /// counts once more after compacting.
    void CompactPools(bool recount);
    bool CollectOfClass(NameKey_Z classKey, uint8_t required, uint8_t excluded, DynArray_Z<Handle_Z, 32>& out) const;

    std::vector<ClassRecord> classes;
    HashTable_Z classHash;
    DynArray_Z<Handle_Z, 32> loadedObjects;
    uint8_t bigFileWrite = 0;
    uint8_t bigFileRead = 0;
    uint8_t loading = 0;
    char shortVersion[kTextBytes] = {};
    char longVersion[kTextBytes] = {};
    std::function<void()> resourceRefresh;
};

/// The factory of a plain registered class: allocates and constructs one object.
template <class T>
BaseObject_Z* Construct()
{
    return new T();
}
