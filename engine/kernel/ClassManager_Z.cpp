/*
 * Keeps the table of classes and creates, finds and deletes their objects on top of the handle
 * table. A class key is turned into a table index through classHash, and that index is stored in
 * each object's handle entry. Creation runs the class's factory or its pool's allocate hook and
 * then assigns a handle; DestroyObject uses the same index to choose between the pool's free hook
 * and delete. Classes must therefore be registered before their objects are made, and a record's
 * index never changes.
 */
#include "engine/kernel/ClassManager_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/Globals.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kVersionMajor = 381;
constexpr char kVersionMinor[] = ".67";
constexpr char kVersionBuild[] = ".09";
constexpr char kBanner[] = " - Nerav Studio - ";
constexpr char kProductPhrase[] = "Ridgerun Engine";
// Eight 4-bit digits of the class index, then eight of the instance counter.
constexpr int kAutoNameDigits = 8;

void CopyName(char (&out)[ClassManager_Z::kClassNameBytes], const char* name)
{
    // The zero fill and the copy limit of one byte less than the array keep the name terminated; a
    // longer name is cut, a null one becomes empty.
    std::memset(out, 0, sizeof(out));
    if (name)
        std::strncpy(out, name, sizeof(out) - 1);
}

// Writes the lowest digit first, as letters A to P: 0x1F becomes "PBAAAAAA". No terminating zero
// is written.
void SpellDigits(char* out, uint32_t value)
{
    for (int i = 0; i < kAutoNameDigits; ++i) {
        out[i] = static_cast<char>('A' + (value & 0xF));
        value >>= 4;
    }
}

// "CloneClass new-class-name existing-class-name"
bool CmdCloneClass()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 3 || !gData.classManager)
        return false;
    return gData.classManager->CloneClass(con.Word(1), NameKeyOf(con.Word(2)));
}

} // namespace

ClassManager_Z::ClassManager_Z()
{
    std::snprintf(shortVersion, sizeof(shortVersion), "v1.%02d%s%s", kVersionMajor, kVersionMinor, kVersionBuild);
    std::snprintf(longVersion, sizeof(longVersion), "%.200s%s%s", shortVersion, kBanner, kProductPhrase);
}

ClassManager_Z::~ClassManager_Z()
{
    // Pending deletions are drained first, then the objects still in the table are deleted, and
    // the pools are compacted last, when their objects have been given back.
    while (FlushDeletions(1.0f)) {
    }
    DestroyRemaining();
    CompactPools(false);
}

void ClassManager_Z::ReleaseAll()
{
    HandleManager_Z::ReleaseAll();
    // These deletions are only queued; the loop below carries them out before the handle check
    // runs.
    for (const Handle_Z handle : loadedObjects)
        Delete(handle, true);
    loadedObjects.Free();
    loading = 0;
    while (FlushDeletions(1.0f)) {
    }
    CheckHandles();
    while (FlushDeletions(1.0f)) {
    }
}

void ClassManager_Z::Update(float dt)
{
    HandleManager_Z::Update(dt);
    if (gData.resourceRefreshRequest) {
        UpdateResource();
        // Cleared after the refresh, so several requests made before or during it lead to one
        // refresh.
        gData.resourceRefreshRequest = 0;
    }
}

void ClassManager_Z::Minimize()
{
    HandleManager_Z::Minimize();
    // This may move the records, so a pointer from GetClass must not be kept across it.
    classes.shrink_to_fit();
    classHash.Rebuild(classHash.GetCount());
    CompactPools(true);
}

void ClassManager_Z::CompactPools(bool recount)
{
    // Only classes with an allocate hook have a pool. A clone carries its source's hooks, so a
    // pool they share is visited once for each of them.
    for (size_t i = classes.size(); i-- > 0;) {
        const PoolHooks& pool = classes[i].pool;
        if (!pool.allocate)
            continue;
        if (pool.count)
            pool.count();
        if (pool.compact)
            pool.compact();
        if (recount && pool.count)
            pool.count();
    }
}

bool ClassManager_Z::Delete(Handle_Z handle, bool deferred)
{
    const Entry* entry = FindEntry(handle);
    // An object already being deleted is refused, which keeps its class's counter from being
    // lowered twice.
    if (!entry || (entry->flags & kEntryDeleting))
        return false;
    // The count drops when the deletion is requested, even if the object itself goes later.
    if (entry->classIndex >= 0 && static_cast<size_t>(entry->classIndex) < classes.size())
        --classes[entry->classIndex].instanceCounter;
    return HandleManager_Z::Delete(handle, deferred);
}

void ClassManager_Z::DestroyObject(BaseObject_Z* object, int16_t classIndex)
{
    if (!object)
        return;
    if (classIndex >= 0 && static_cast<size_t>(classIndex) < classes.size()) {
        const PoolHooks& pool = classes[classIndex].pool;
        // A pooled object must never reach delete, as its memory belongs to the pool; with no free
        // hook it is left alone.
        if (pool.allocate) {
            if (pool.free)
                pool.free(object);
            return;
        }
    }
    delete object;
}

void ClassManager_Z::UpdateResource()
{
    // Both flags stay set while the hook runs, so code it calls can tell a resource refresh is
    // under way.
    loading = 1;
    gData.updatingResources = 1;
    if (resourceRefresh)
        resourceRefresh();
    gData.updatingResources = 0;
    loading = 0;
}

void ClassManager_Z::RegisterCommands(Console_Z& console)
{
    console.RegisterCommand("CloneClass", &console, &CmdCloneClass);
}

int32_t ClassManager_Z::RegisterClass(const char* parentName, const char* className, Factory factory)
{
    const int32_t index = AppendClass(className ? NameKeyOf(className) : 0, parentName ? NameKeyOf(parentName) : 0,
                                      className);
    classes[index].factory = factory;
    return index;
}

// Takes the class name first and the parent second, the reverse of RegisterClass. A class that is
// already registered keeps its index and parent and just receives the pool.
int32_t ClassManager_Z::RegisterPooledClass(const char* className, const char* parentName, const PoolHooks& hooks)
{
    const NameKey_Z classKey = className ? NameKeyOf(className) : 0;
    int32_t index = FindClassIndex(classKey);
    if (index < 0)
        index = AppendClass(classKey, parentName ? NameKeyOf(parentName) : 0, className);
    // CreateObject prefers a factory, so it is cleared to let the pool's allocate hook take over.
    classes[index].factory = nullptr;
    classes[index].pool = hooks;
    return index;
}

bool ClassManager_Z::SetClassFlags(const char* className, uint8_t flags)
{
    const int32_t index = FindClassIndex(className ? NameKeyOf(className) : 0);
    if (index < 0)
        return false;
    // Flags are only added; bits set earlier stay.
    classes[index].flags |= flags;
    return true;
}

bool ClassManager_Z::SetClassFactory(const char* className, Factory factory)
{
    const int32_t index = FindClassIndex(className ? NameKeyOf(className) : 0);
    if (index < 0)
        return false;
    // Takes effect from the next creation. A null factory falls back to the pool's allocate hook,
    // and without one creation fails.
    classes[index].factory = factory;
    return true;
}

// Compares parent keys only, so a class is not reported as its own kind. With C under B under A,
// asking whether C is an A compares B, then A, and succeeds. Record 0 ends the walk without its
// parent being compared.
bool ClassManager_Z::IsKindOf(NameKey_Z classKey, NameKey_Z ancestorKey) const
{
    int32_t index = FindClassIndex(classKey);
    // A class registered as its own ancestor would loop: no walk is longer than the table.
    for (size_t steps = 0; index > 0 && steps < classes.size(); ++steps) {
        const NameKey_Z parentKey = classes[index].parentKey;
        if (parentKey == ancestorKey)
            return true;
        index = FindClassIndex(parentKey);
    }
    return false;
}

Handle_Z ClassManager_Z::NewObject(NameKey_Z classKey, NameKey_Z nameKey)
{
    return CreateObject(FindClassIndex(classKey), nameKey, 0);
}

Handle_Z ClassManager_Z::NewNamedObject(NameKey_Z classKey, NameKey_Z nameKey)
{
    // The named flag is the only difference from NewObject; CollectNamedObjectsOfClass selects by
    // it.
    return CreateObject(FindClassIndex(classKey), nameKey, kEntryNamed);
}

Handle_Z ClassManager_Z::NewObjectAutoName(const char* className)
{
    return NewObjectAutoNameByKey(className ? NameKeyOf(className) : 0);
}

Handle_Z ClassManager_Z::NewObjectAutoNameByKey(NameKey_Z classKey)
{
    const int32_t index = FindClassIndex(classKey);
    if (index < 0)
        return Handle_Z();
    // The last byte stays zero and ends the text for NameKeyOf. Class index 3 with a counter of 18
    // gives "DAAAAAAACBAAAAAA".
    char name[2 * kAutoNameDigits + 1] = {};
    SpellDigits(name, static_cast<uint32_t>(index));
    SpellDigits(name + kAutoNameDigits, static_cast<uint32_t>(classes[index].instanceCounter));
    return CreateObject(index, NameKeyOf(name), 0);
}

Handle_Z ClassManager_Z::FindObject(NameKey_Z classKey, NameKey_Z nameKey) const
{
    const int32_t classIndex = FindClassIndex(classKey);
    if (classIndex < 0)
        return Handle_Z();
    // A linear search through the whole handle table: the lowest matching index wins, and objects
    // of derived classes do not match.
    for (uint32_t index = 0; index < GetEntryCount(); ++index) {
        const Entry& entry = GetEntry(index);
        if (entry.object && entry.classIndex == classIndex && entry.object->GetNameKey() == nameKey)
            return entry.object->GetHandle();
    }
    return Handle_Z();
}

Handle_Z ClassManager_Z::FindObjectByName(NameKey_Z nameKey) const
{
    for (uint32_t index = 0; index < GetEntryCount(); ++index) {
        const Entry& entry = GetEntry(index);
        if (entry.object && entry.object->GetNameKey() == nameKey)
            return entry.object->GetHandle();
    }
    return Handle_Z();
}

bool ClassManager_Z::CollectObjectsOfClass(NameKey_Z classKey, DynArray_Z<Handle_Z, 32>& out) const
{
    return CollectOfClass(classKey, 0, 0, out);
}

bool ClassManager_Z::CollectNamedObjectsOfClass(NameKey_Z classKey, DynArray_Z<Handle_Z, 32>& out) const
{
    return CollectOfClass(classKey, kEntryNamed, kEntryStreamed, out);
}

bool ClassManager_Z::CloneClass(const char* newClassName, NameKey_Z sourceKey)
{
    const NameKey_Z newKey = newClassName ? NameKeyOf(newClassName) : 0;
    // The new name must be unused, or the clone would compete with an existing class for the same
    // key.
    if (FindClassIndex(newKey) >= 0)
        return false;
    const int32_t source = FindClassIndex(sourceKey);
    // A clone cannot be cloned again, so cloneSource always leads to an original in one step, and
    // CollectClones finds every clone in one pass.
    if (source < 0 || classes[source].cloneSource >= 0)
        return false;
    // Copied by value because AppendClass can move the table and leave a reference to the source
    // dangling.
    ClassRecord clone = classes[source];
    clone.cloneSource = static_cast<int16_t>(source);
    clone.classKey = newKey;
    CopyName(clone.name, newClassName);
    const int32_t index = AppendClass(newKey, clone.parentKey, newClassName);
    // AppendClass has entered the new key in the hash; its blank record is now replaced with the
    // copy, which brings over the factory, pool hooks and flags.
    classes[index] = clone;
    return true;
}

bool ClassManager_Z::GetCloneSource(NameKey_Z classKey, NameKey_Z& outKey) const
{
    const int32_t index = FindClassIndex(classKey);
    if (index >= 0 && classes[index].cloneSource >= 0) {
        outKey = classes[classes[index].cloneSource].classKey;
        return true;
    }
    // For an original or unknown class the key comes back unchanged, so the caller can use outKey
    // whatever the result.
    outKey = classKey;
    return false;
}

int32_t ClassManager_Z::CollectClones(NameKey_Z classKey, std::vector<NameKey_Z>& out) const
{
    out.clear();
    const int32_t source = FindClassIndex(classKey);
    if (source < 0)
        return 0;
    for (const ClassRecord& record : classes) {
        if (record.cloneSource == source)
            out.push_back(record.classKey);
    }
    return static_cast<int32_t>(out.size());
}

int32_t ClassManager_Z::FindClassIndex(NameKey_Z classKey) const
{
    // An unknown key gives -1, which callers must test before indexing the table.
    const HashTable_Z::Entry* found = classHash.Find(classKey);
    return found ? static_cast<int32_t>(found->value) : -1;
}

const ClassManager_Z::ClassRecord* ClassManager_Z::GetClass(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= classes.size())
        return nullptr;
    // Points into the table, so it is valid only until a class is added or Minimize runs.
    return &classes[index];
}

void ClassManager_Z::SetBigFileRead(bool on)
{
    bigFileRead = on ? 1 : 0;
    deferDeletions = on;
}

int32_t ClassManager_Z::AppendClass(NameKey_Z classKey, NameKey_Z parentKey, const char* name)
{
    // Entries keep the class index in 16 bits.
    ENGINE_CHECK(classes.size() < 0x7FFF, "class table past 32,767 records");
    const int32_t index = static_cast<int32_t>(classes.size());
    bool inserted = false;
    classHash.Insert(classKey, static_cast<uint32_t>(index), inserted);
    ClassRecord record{};
    record.classKey = classKey;
    record.parentKey = parentKey;
    // -1 marks a class that is no clone; the 0 left by the initialisation would name record 0 as
    // its source.
    record.cloneSource = -1;
    CopyName(record.name, name);
    classes.push_back(record);
    return index;
}

Handle_Z ClassManager_Z::CreateObject(int32_t classIndex, NameKey_Z nameKey, uint8_t entryFlags)
{
    if (classIndex < 0)
        return Handle_Z();
    ClassRecord& record = classes[classIndex];
    const Factory make = record.factory ? record.factory : record.pool.allocate;
    if (!make)
        return Handle_Z();
    BaseObject_Z* object = make();
    // A pool that could get no block makes nothing: the creation fails and nothing is counted.
    if (!object)
        return Handle_Z();
    // Counted only once the object exists; Delete takes the count back.
    ++record.instanceCounter;
    return AssignHandle(object, nameKey, static_cast<int16_t>(classIndex), entryFlags);
}

void ClassManager_Z::DestroyRemaining()
{
    for (uint32_t index = 0; index < GetEntryCount(); ++index) {
        const Entry& entry = GetEntry(index);
        // The handle is rebuilt from the slot and its generation, and the object is deleted
        // without deferral. Slots with generation 0 are passed over.
        if (entry.object && entry.generation != 0)
            Delete(Handle_Z::Make(index, entry.generation), false);
    }
}

bool ClassManager_Z::CollectOfClass(NameKey_Z classKey, uint8_t required, uint8_t excluded,
                                    DynArray_Z<Handle_Z, 32>& out) const
{
    // Emptied before the class lookup, so an unknown class leaves no old handles behind. A known
    // class without objects also gives an empty list, but returns true.
    out.Clear();
    const int32_t classIndex = FindClassIndex(classKey);
    if (classIndex < 0)
        return false;
    for (uint32_t index = 0; index < GetEntryCount(); ++index) {
        const Entry& entry = GetEntry(index);
        if (!entry.object || entry.classIndex != classIndex || (entry.flags & kEntryDeleting))
            continue;
        // All required bits must be set, while a single excluded bit rejects the entry. With both
        // masks 0 everything passes; the named search drops an entry that is both named and
        // streamed.
        if ((entry.flags & required) == required && !(entry.flags & excluded))
            out.Add(Handle_Z::Make(index, entry.generation));
    }
    return true;
}
