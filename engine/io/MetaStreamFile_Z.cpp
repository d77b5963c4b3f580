/*
 * Opens streamed big files, merges their pack tables into one and drives the frame's streaming
 * work. Update first advances the loaders: a loader whose ordinary part is done has its table read
 * into tableBuffer, then parsed and merged in a later frame, and the two read buffers are sized to
 * suit. It then plans and registers reads, ages packs and refreshes the statistics, in that order.
 * Table work waits until no stream and no buffer is busy, because merging extends the shared
 * tables and may reallocate the buffers.
 */
#include "engine/io/MetaStreamFile_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/StreamBigFileLoader_Z.h"

#include <algorithm>
#include <chrono>

namespace {

constexpr uint32_t kMetaSector = BigFileHeader::kSectorBytes;
constexpr uint32_t kMaxCount = DynArray_Z<uint32_t, 32>::kMaxCount;
// A pack record keeps its loader's number in one byte.
constexpr uint32_t kMaxLoaders = 256;

// A steady clock never runs backwards, so the durations taken from it cannot turn negative when
// the system time is changed.
double MetaSteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Null when the merged table can take the one just read and every pack of it lies inside its file.
const char* FindMergeFault(const StreamPackTable& merged, const StreamPackTable& read, uint64_t fileSectors)
{
    // The sums are made in 64 bits, since two 32-bit counts could wrap and pass the test. The last
    // one uses the object count because MergeTable adds at most one slot per object.
    if (uint64_t{merged.GetObjectCount()} + read.GetObjectCount() > kMaxCount ||
        uint64_t{merged.objectLists.GetCount()} + read.objectLists.GetCount() > kMaxCount ||
        uint64_t{merged.GetPackCount()} + read.GetPackCount() > kMaxCount ||
        uint64_t{merged.objectPacks.GetCount()} + read.GetObjectCount() > kMaxCount)
        return "the merged tables would grow too large";
    for (const StreamPack& pack : read.packs) {
        // The objects of a pack lie one after another, so its end is its first sector plus all
        // their sizes: first sector 40 with sizes 3 and 5 ends at 48, which still fits a file of
        // 48 sectors.
        uint64_t end = pack.firstSector;
        for (uint32_t i = 0; i < pack.objectCount; ++i)
            end += read.sectorCounts[read.ObjectOfPack(pack, i)];
        if (pack.firstSector == 0 || end > fileSectors)
            return "a pack lies outside the file";
    }
    return nullptr;
}

template <class T, uint32_t Step>
void Append(DynArray_Z<T, Step>& into, const DynArray_Z<T, Step>& from)
{
    for (const T& element : from)
        into.Add(element);
}

} // namespace

MetaStreamFile_Z::MetaStreamFile_Z() : clock(&MetaSteadySeconds)
{
}

MetaStreamFile_Z::~MetaStreamFile_Z()
{
    // The reads in flight write into the buffers, which go before the loaders would cancel them.
    for (const std::unique_ptr<StreamBigFileLoader_Z>& loader : loaders)
        loader->Cancel();
}

bool MetaStreamFile_Z::Open(const char* fileName)
{
    // A loader's number is its place in this list, which only grows, so numbers stored in packs
    // stay valid.
    if (loaders.size() >= kMaxLoaders) {
        LogF(kLogChannel, 0, ">? OpenBFS: %u streamed big files are open already; %s is not opened", kMaxLoaders,
             fileName ? fileName : "");
        return false;
    }
    loaders.push_back(std::make_unique<StreamBigFileLoader_Z>());
    loaders.back()->Start(fileName);
    return true;
}

MetaStreamFile_Z& MetaStreamFile_Z::Of(HandleManager_Z& handles)
{
    // The handle manager holds no other kind of stream file: this one is its only maker.
    if (!handles.GetStreamFile())
        handles.SetStreamFile(std::make_unique<MetaStreamFile_Z>());
    return static_cast<MetaStreamFile_Z&>(*handles.GetStreamFile());
}

void MetaStreamFile_Z::Update(float dt)
{
    if (loaders.empty() || !gData.classManager)
        return;
    const bool busy = UpdateLoaders(dt);
    // While a stream or buffer is busy the flag stays set, and the drop is tried again next frame.
    if ((gData.debugFlags[1] & kDebugFlagDropAll) && !busy && !AnyBufferBusy()) {
        DropAll();
        return;
    }
    StreamStep(dt, busy);
    AgePacks();
    UpdateStatistics();
}

void MetaStreamFile_Z::Forward(int32_t)
{
}

void MetaStreamFile_Z::GetBufferRead(int buffer, uint32_t& firstSector, uint32_t& endSector, int32_t& loader) const
{
    const ReadBuffer& read = buffers[buffer & 1];
    firstSector = read.firstSector;
    endSector = read.endSector;
    loader = read.loader;
}

bool MetaStreamFile_Z::UpdateLoaders(float dt)
{
    bool busy = false;
    for (const std::unique_ptr<StreamBigFileLoader_Z>& loader : loaders) {
        if (loader->Update(dt) || loader->GetState() == Stream_Z::State::Busy)
            busy = true;
    }
    for (uint32_t number = 0; number < loaders.size(); ++number) {
        StreamBigFileLoader_Z& loader = *loaders[number];
        if (loader.IsOrdinaryPartDone() && loader.HasStreamedSection() &&
            loader.GetPhase() != StreamBigFileLoader_Z::Phase::TableMerged && !busy && !AnyBufferBusy()) {
            AdvancePhase(number, loader);
            // Counts a table read just started, so a later loader in this loop does not start its
            // own into the same tableBuffer.
            busy = busy || loader.GetState() == Stream_Z::State::Busy;
        }
        // A completed read ends the planning pause, so StreamStep can plan the next one in this
        // frame.
        if (loader.TakeCompletedReads() != 0)
            planningCountdown = 0.0f;
    }
    return busy;
}

void MetaStreamFile_Z::AdvancePhase(uint32_t number, StreamBigFileLoader_Z& loader)
{
    const StreamBigFileLoader_Z::Descriptor& descriptor = loader.GetDescriptor();
    const size_t tableBytes = size_t{descriptor.tableSectors} * kMetaSector;
    if (loader.GetPhase() == StreamBigFileLoader_Z::Phase::TableNotRead) {
        tableBuffer = std::make_unique<uint8_t[]>(tableBytes);
        if (!loader.Read(tableBuffer.get(), descriptor.tableFirstSector, descriptor.tableSectors)) {
            LogF(kLogChannel, 0, ">? big file %s: its pack table cannot be read; it does not stream", loader.GetName());
            tableBuffer.reset();
            loader.DropStreamedSection();
            return;
        }
        loader.SetPhase(StreamBigFileLoader_Z::Phase::TableReading);
        return;
    }
    if (loader.GetState() != Stream_Z::State::Idle || !tableBuffer)
        return;
    // The phase is set before the table is parsed, so a refused table is not tried again.
    loader.SetPhase(StreamBigFileLoader_Z::Phase::TableMerged);
    StreamPackTable read;
    ByteReader cursor(tableBuffer.get(), tableBytes);
    if (!read.Read(cursor, loader.GetName()) || !MergeTable(number, loader, read))
        loader.DropStreamedSection();
    tableBuffer.reset();
    // Buffers never shrink and hold at least the largest object, since an object is registered
    // from one read: with a largest object of 1,500 sectors, 1,024 becomes 1,500.
    SizeBuffers(std::max({kMaxReadSectors, read.LargestObjectSectors(), buffers[0].sectors}),
                std::max(descriptor.workSectors, workSectors));
}

bool MetaStreamFile_Z::MergeTable(uint32_t number, StreamBigFileLoader_Z& loader, StreamPackTable& read)
{
    if (const char* fault = FindMergeFault(table, read, loader.GetFileSize() / kMetaSector)) {
        LogF(kLogChannel, 0, ">? big file %s: its pack table is refused: %s", loader.GetName(), fault);
        return false;
    }
    ClassManager_Z& classes = *gData.classManager;
    table.soundClassIndex = classes.FindClassIndex(NameKeyOf("Sound_Z"));
    const uint32_t objectBase = table.GetObjectCount();
    const uint32_t packBase = table.GetPackCount();
    const uint32_t entryBase = table.objectLists.GetCount();
    Append(table.objectLists, read.objectLists);
    Append(table.nameKeys, read.nameKeys);
    Append(table.sectorCounts, read.sectorCounts);

    // Objects met again (listed twice, or shared with a file merged earlier) keep one index; an
    // unnamed object keeps its own, since its sectors and payload are its own.
    bool dumped = false;
    // Each list entry changes from the file's own object number to a merged index. With objectBase
    // 100, object 3 becomes 103 when its name is new, or else the index already held by that name.
    // The per-object arrays take a row for every object read, even a repeated one, so that number
    // plus base stays correct.
    for (uint32_t entry = entryBase; entry < table.objectLists.GetCount(); ++entry) {
        const uint32_t object = table.objectLists[entry];
        const NameKey_Z key = read.nameKeys[object];
        bool inserted = false;
        HashTable_Z::Entry* found = table.nameIndex.Insert(key, object + objectBase, inserted);
        if (key == StreamPackTable::kNoName) {
            if (!inserted && !dumped) {
                dumped = true;
                read.DumpUnnamed(loader.GetName());
            }
            table.objectLists[entry] = object + objectBase;
        } else {
            table.objectLists[entry] = found->value;
        }
    }

    for (const StreamPack& stored : read.packs) {
        StreamPack& pack = table.packs[table.packs.Add(stored)];
        pack.firstEntry += entryBase;
        pack.fileNumber = static_cast<uint8_t>(number);
    }

    bool slotsExhausted = false;
    for (uint32_t object = 0; object < read.GetObjectCount(); ++object) {
        // Pack numbers count from 1, with 0 for none: after 10 merged packs, number 3 is pack 12.
        // An object that got its slot from an earlier file keeps it.
        const uint32_t packNumber = read.packNumbers[object];
        if (packNumber == 0)
            continue;
        const uint32_t slot = table.objectPacks.Add(packBase + packNumber - 1);
        const Handle_Z handle = classes.FindNamedObject(read.nameKeys[object]);
        const HandleManager_Z::Entry* entry = classes.FindEntry(handle);
        if (!entry || !(entry->flags & HandleManager_Z::kEntryStreamed) ||
            entry->streamSlot != HandleManager_Z::kNoStreamSlot)
            continue;
        if (slot < HandleManager_Z::kNoStreamSlot)
            classes.SetStreamSlot(handle, static_cast<uint16_t>(slot));
        else
            slotsExhausted = true;
    }
    if (slotsExhausted)
        LogF(kLogChannel, 0, ">? big file %s: objects past the 65,535th streamed one do not stream", loader.GetName());

    for (uint32_t object = 0; object < read.GetObjectCount(); ++object) {
        const HandleManager_Z::Entry* entry = classes.FindEntry(classes.FindNamedObject(read.nameKeys[object]));
        // -1 marks an object that is not live at the time of the merge, and so has no class to
        // compare in AgePacks.
        table.classIndices.Add(entry ? entry->classIndex : int16_t{-1});
        table.wantedCounters.Add(0);
        table.completeCounters.Add(0);
    }
    // One bit per object, in whole words: 70 objects need 3.
    table.requestBits.SetCount(table.GetObjectCount() / 32 + 1, false, 0);
    return true;
}

void MetaStreamFile_Z::SizeBuffers(uint32_t readSectors, uint32_t newWorkSectors)
{
    // Both buffers have one size, so the first speaks for both. Old memory is released before the
    // new is allocated, which keeps the peak low and loses the contents.
    if (readSectors == buffers[0].sectors && newWorkSectors == workSectors)
        return;
    for (ReadBuffer& buffer : buffers) {
        buffer.memory.reset();
        buffer.memory = std::make_unique_for_overwrite<uint8_t[]>(size_t{readSectors} * kMetaSector);
        buffer.sectors = readSectors;
    }
    workBuffer.reset();
    workSectors = newWorkSectors;
    if (workSectors != 0)
        workBuffer = std::make_unique_for_overwrite<uint8_t[]>(size_t{workSectors} * kMetaSector);
}

void MetaStreamFile_Z::DropAll()
{
    if (beforeDropAll)
        beforeDropAll();
    gData.debugFlags[1] &= ~kDebugFlagDropAll;
    table.Reset(*gData.classManager);
    activePacks.clear();
    requests.clear();
    // With frames of 0.25 seconds the countdown reaches 0 after four and falls below it in the
    // fifth, the first that may plan a read.
    planningCountdown = kDropAllPause;
}

// A loader that still owes its table holds back all planning; one without a streamed section does
// not.
bool MetaStreamFile_Z::AllTablesMerged() const
{
    return std::none_of(loaders.begin(), loaders.end(), [](const std::unique_ptr<StreamBigFileLoader_Z>& loader) {
        return loader->HasStreamedSection() && loader->GetPhase() != StreamBigFileLoader_Z::Phase::TableMerged;
    });
}

bool MetaStreamFile_Z::AnyStreamBusy() const
{
    return std::any_of(loaders.begin(), loaders.end(), [](const std::unique_ptr<StreamBigFileLoader_Z>& loader) {
        return loader->GetState() == Stream_Z::State::Busy;
    });
}

bool MetaStreamFile_Z::AnyBufferBusy() const
{
    // A buffer being registered counts as busy too, although its read has left waitingReads.
    return waitingReads != 0 || buffers[0].state != BufferState::Free || buffers[1].state != BufferState::Free;
}
