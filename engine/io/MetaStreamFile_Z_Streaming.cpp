/*
 * Moves payloads from disk into live objects and drops them again. RequestObject marks an object's
 * pack wanted and queues it; PlanRead joins queued packs of one file into a single read; once that
 * is in, the payloads are registered within a frame budget; AgePacks releases packs that went
 * without requests. Two buffers alternate, so one can be registered while the other is read.
 * Objects shared between packs are tracked by wanted and complete counters and by request bits,
 * which must stay in step with the pack states.
 */
#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/io/LoadedObjects.h"
#include "engine/kernel/Log_Z.h"
#include "engine/io/MetaStreamFile_Z.h"
#include "engine/io/StreamBigFileLoader_Z.h"

#include <algorithm>
#include <cstdio>

namespace {

using Entry = HandleManager_Z::Entry;

constexpr uint32_t kStreamingSector = BigFileHeader::kSectorBytes;
constexpr uint8_t kStreamed = HandleManager_Z::kEntryStreamed;
constexpr uint8_t kReady = HandleManager_Z::kEntryPayloadPresent;
constexpr uint8_t kArrived = HandleManager_Z::kEntryStreamPending;
constexpr uint8_t kLoaded = HandleManager_Z::kEntryPayloadRead;

const Entry* StreamedEntry(const ClassManager_Z& classes, NameKey_Z key, Handle_Z& handle)
{
    handle = classes.FindNamedObject(key);
    const Entry* entry = classes.FindEntry(handle);
    return entry && (entry->flags & kStreamed) ? entry : nullptr;
}

void SetFlags(ClassManager_Z& classes, Handle_Z handle, uint8_t set, uint8_t clear)
{
    if (const Entry* entry = classes.FindEntry(handle))
        classes.SetStreamFlags(handle, static_cast<uint8_t>((entry->flags & ~clear) | set));
}

// The class manager's drop of a streamed payload: the object frees its data and is a placeholder again.
void UnloadStreamed(ClassManager_Z& classes, NameKey_Z key)
{
    Handle_Z handle;
    const Entry* entry = StreamedEntry(classes, key, handle);
    if (!entry || !(entry->flags & (kReady | kLoaded)))
        return;
    entry->object->Minimize();
    SetFlags(classes, handle, 0, kReady | kLoaded);
}

// Stops at 0, as an unsigned counter would otherwise wrap to 4,294,967,295 and keep its object
// loaded.
void CountDown(uint32_t& counter)
{
    if (counter > 0)
        --counter;
}

} // namespace

BaseObject_Z* MetaStreamFile_Z::RequestObject(BaseObject_Z& object, const Entry& entry, float priority)
{
    ClassManager_Z* classes = gData.classManager;
    if (classes && HasPacks() && entry.streamSlot < table.objectPacks.GetCount()) {
        const uint32_t packIndex = table.objectPacks[entry.streamSlot];
        StreamPack& pack = table.packs[packIndex];
        pack.lastRequestFrame = gData.frameCounter;
        Activate(packIndex);
        if (pack.state == StreamPack::kIdle) {
            // A count above 0 means some object has not been claimed by another pack, so this one
            // has to be read. At 0 other packs have claimed them all: the pack completes if they
            // are in place, else it stays idle and is judged again at the next request.
            if (MarkRequested(pack) != 0) {
                pack.state = StreamPack::kWanted;
                for (uint32_t i = 0; i < pack.objectCount; ++i)
                    ++table.wantedCounters[table.ObjectOfPack(pack, i)];
                requests.push_back(Request{priority, packIndex});
            } else if (StreamPack_FindUnloaded(pack, table, *classes)) {
                // Its objects came with other packs: complete at once, through wanted.
                for (uint32_t i = 0; i < pack.objectCount; ++i)
                    ++table.wantedCounters[table.ObjectOfPack(pack, i)];
                StreamPack_Release(pack, table);
            }
        } else if (pack.state == StreamPack::kWanted) {
            // AgePacks empties the queue each frame, so a wanted pack must be queued again to be
            // considered.
            requests.push_back(Request{priority, packIndex});
        }
    }
    // RegisterObject sets the loaded flag and not the ready flag, so an object just registered
    // still answers null here.
    return (entry.flags & kReady) ? &object : nullptr;
}

uint32_t MetaStreamFile_Z::PackStreamState(const Entry& entry) const
{
    if (entry.streamSlot >= table.objectPacks.GetCount())
        return BaseObject_Z::kStreamAbsent;
    const uint8_t state = table.packs[table.objectPacks[entry.streamSlot]].state;
    return state == StreamPack::kWanted || state == StreamPack::kComplete ? BaseObject_Z::kStreamQueued
                                                                          : BaseObject_Z::kStreamAbsent;
}

uint32_t MetaStreamFile_Z::MarkRequested(const StreamPack& pack)
{
    uint32_t fresh = 0;
    for (uint32_t i = 0; i < pack.objectCount; ++i) {
        const uint32_t object = table.ObjectOfPack(pack, i);
        // Object 70 is bit 6 of word 2. Only bits that change from 0 to 1 count, so an object
        // listed twice in the pack counts once.
        uint32_t& word = table.requestBits[object >> 5];
        const uint32_t bit = 1u << (object & 31);
        if (!(word & bit)) {
            word |= bit;
            ++fresh;
        }
    }
    return fresh;
}

void MetaStreamFile_Z::Activate(uint32_t packIndex)
{
    StreamPack& pack = table.packs[packIndex];
    if (pack.active)
        return;
    pack.active = 1;
    activePacks.push_back(packIndex);
}

void MetaStreamFile_Z::StreamStep(float dt, bool busy)
{
    uint32_t frameSectors = 0;
    bool planned = false;
    // The current buffer, then the other one when the current one is finished and its read is in.
    for (int step = 0; step < 2; ++step) {
        ReadBuffer& buffer = buffers[current];
        // A read goes into the other buffer, and that one becomes current only when no stream is
        // busy, so a current buffer in state Reading holds its data already.
        if (buffer.state == BufferState::Reading)
            BeginRegistration(buffer);
        if (!planned) {
            planned = true;
            // The countdown runs once a frame, not once per step. At 0 a frame with dt 0 plans
            // nothing, since the value must fall below 0.
            planningCountdown -= dt;
            if (planningCountdown < 0.0f) {
                planningCountdown = 0.0f;
                ReadBuffer& other = buffers[1 - current];
                // Freezing stops new reads alone; those under way are still registered.
                if (!(gData.debugFlags[0] & kDebugFlagFreeze) && AllTablesMerged() && other.state == BufferState::Free) {
                    PlanRead(other);
                    if (other.state == BufferState::Reading) {
                        ++waitingReads;
                        // Keeps this frame from switching to the buffer whose read has just begun.
                        busy = true;
                    }
                }
            }
        }
        if (buffer.state == BufferState::Registering) {
            // The frame's budget is spent: the buffer stays current and its cursors resume here
            // next frame.
            if (!RegisterPayloads(buffer, frameSectors))
                return;
            FinishRegistration(buffer);
        }
        if (waitingReads == 0)
            return;
        if (busy || AnyStreamBusy()) {
            busyWaitSum += dt;
            return;
        }
        current = 1 - current;
    }
}

void MetaStreamFile_Z::BeginRegistration(ReadBuffer& buffer)
{
    ClassManager_Z& classes = *gData.classManager;
    const StreamBigFileLoader_Z& loader = *loaders[static_cast<uint32_t>(buffer.loader)];
    latencySum += loader.GetTimings().total;
    sectorsRead += buffer.endSector - buffer.firstSector;
    // Only objects inside the read arrive: the rest of a pack too long for one read stays wanted.
    Handle_Z handle;
    for (const uint32_t packIndex : buffer.packs) {
        const StreamPack& pack = table.packs[packIndex];
        uint64_t sector = pack.firstSector;
        for (uint32_t i = 0; i < pack.objectCount; ++i) {
            const uint32_t object = table.ObjectOfPack(pack, i);
            const uint64_t end = sector + table.sectorCounts[object];
            const Entry* entry = StreamedEntry(classes, table.nameKeys[object], handle);
            // With a read of sectors 100 to 110, end excluded, and a pack at 98 whose objects take
            // 2, 4 and 8 sectors, the spans are 98-100, 100-104 and 104-112: the second alone
            // arrives.
            if (entry && !(entry->flags & (kReady | kArrived | kLoaded)) && sector >= buffer.firstSector &&
                end <= buffer.endSector)
                SetFlags(classes, handle, kArrived, 0);
            sector = end;
        }
    }
    buffer.state = BufferState::Registering;
    buffer.packCursor = 0;
    buffer.objectCursor = 0;
    buffer.objectSector = buffer.packs.empty() ? 0 : table.packs[buffer.packs[0]].firstSector;
    // The read no longer counts as outstanding, though the buffer is not free until
    // FinishRegistration.
    --waitingReads;
}

bool MetaStreamFile_Z::RegisterPayloads(ReadBuffer& buffer, uint32_t& frameSectors)
{
    ClassManager_Z& classes = *gData.classManager;
    Handle_Z handle;
    while (buffer.packCursor < buffer.packs.size()) {
        const StreamPack& pack = table.packs[buffer.packs[buffer.packCursor]];
        while (buffer.objectCursor < pack.objectCount && buffer.objectSector < buffer.endSector) {
            const uint32_t object = table.ObjectOfPack(pack, buffer.objectCursor);
            const uint32_t sectors = table.sectorCounts[object];
            const Entry* entry = StreamedEntry(classes, table.nameKeys[object], handle);
            const bool inRead = buffer.objectSector >= buffer.firstSector && buffer.objectSector + sectors <= buffer.endSector;
            // An object shared by two packs of this read is loaded at its first turn and passed
            // over at the second.
            if (inRead && entry && !(entry->flags & (kReady | kLoaded))) {
                // At most 256 sectors a frame, unless one object alone is larger.
                if (frameSectors != 0 && frameSectors + sectors > kRegisterSectorsPerFrame)
                    return false;
                // After 200 sectors an object of 60 waits for the next frame, as 260 exceeds 256;
                // an object of 300 passes while the count is still 0.
                RegisterObject(buffer, object, frameSectors);
            }
            // Skipped objects move the sector on as well, or the ones behind them would be read
            // from the wrong place.
            buffer.objectSector += sectors;
            ++buffer.objectCursor;
        }
        ++buffer.packCursor;
        buffer.objectCursor = 0;
        // Packs come in order of priority, not of sector, so the next one starts from its own
        // first sector.
        if (buffer.packCursor < buffer.packs.size())
            buffer.objectSector = table.packs[buffer.packs[buffer.packCursor]].firstSector;
    }
    return true;
}

void MetaStreamFile_Z::RegisterObject(ReadBuffer& buffer, uint32_t object, uint32_t& frameSectors)
{
    ClassManager_Z& classes = *gData.classManager;
    const NameKey_Z key = table.nameKeys[object];
    const uint32_t sectors = table.sectorCounts[object];
    LoaderRecord record;
    // Sector 105 of a read that starts at 100 lies 5 sectors into the memory. objectBytes covers
    // whole sectors, so it may exceed what the object uses.
    record.object = buffer.memory.get() + (buffer.objectSector - buffer.firstSector) * kStreamingSector;
    record.objectBytes = size_t{sectors} * kStreamingSector;
    record.unpackArea = workBuffer.get();
    record.unpackAreaBytes = size_t{workSectors} * kStreamingSector;
    ByteReader header(record.object, record.objectBytes);
    header.Skip(20);
    const Handle_Z handle = classes.FindNamedObject(key);
    // The key sits at byte 20 of the header. LoadObjectPayload finds its target by that key, so a
    // mismatch would fill a different object.
    if (header.ReadU32() != key) {
        LogF(kLogChannel, 0, ">? streamed object %08X refused: its pack holds another object at sector %u", key,
             static_cast<uint32_t>(buffer.objectSector));
        SetFlags(classes, handle, 0, kArrived);
        return;
    }
    if (LoadObjectPayload(classes, record) != LoadOutcome::Done) {
        SetFlags(classes, handle, 0, kArrived);
        return;
    }
    SetFlags(classes, handle, kLoaded, kArrived);
    frameSectors += sectors;
    if (BaseObject_Z* loaded = classes.Resolve(handle)) {
        loaded->Relink();
        loaded->PostLink();
    }
}

void MetaStreamFile_Z::FinishRegistration(ReadBuffer& buffer)
{
    ClassManager_Z& classes = *gData.classManager;
    for (const uint32_t packIndex : buffer.packs) {
        StreamPack& pack = table.packs[packIndex];
        // A pack with objects still outside stays wanted, and its next request leads to a read for
        // the rest.
        if (pack.state == StreamPack::kWanted && StreamPack_FindUnloaded(pack, table, classes))
            StreamPack_Release(pack, table);
    }
    readToRegisterSum += static_cast<float>(clock() - buffer.startTime);
    buffer.packs.clear();
    buffer.state = BufferState::Free;
}

void MetaStreamFile_Z::PlanRead(ReadBuffer& buffer)
{
    if (requests.empty() || buffer.sectors == 0)
        return;
    ClassManager_Z& classes = *gData.classManager;
    std::stable_sort(requests.begin(), requests.end(),
                     [](const Request& a, const Request& b) { return a.priority < b.priority; });
    int32_t loader = -1;
    uint32_t first = 0;
    uint32_t end = 0;
    buffer.packs.clear();
    for (size_t i = 0; i < requests.size(); ++i) {
        const uint32_t packIndex = requests[i].pack;
        if (i > 0 && requests[i - 1].pack == packIndex)
            continue;
        StreamPack& pack = table.packs[packIndex];
        if (pack.state != StreamPack::kWanted || !loaders[pack.fileNumber]->HasStreamedSection())
            continue;
        // One read is one range of one file, and the first usable pack picks the file.
        if (loader >= 0 && pack.fileNumber != loader)
            continue;
        uint32_t packFirst = 0;
        uint32_t packEnd = 0;
        if (!StreamPack_Measure(table, pack, classes, packFirst, packEnd, kMaxReadSectors))
            continue;
        if (loader < 0) {
            loader = pack.fileNumber;
            first = packFirst;
            end = packEnd;
        } else {
            // The read must also cover the gap between packs: 100-300 and 900-1,100 join to 1,000
            // sectors and fit the limit of 1,024. Adding a pack at 50 would make 1,050, so it is
            // left out, and later packs that lie nearer are still tried.
            const uint32_t joinedFirst = std::min(first, packFirst);
            const uint32_t joinedEnd = std::max(end, packEnd);
            if (joinedEnd - joinedFirst > kMaxReadSectors || joinedEnd - joinedFirst > buffer.sectors)
                continue;
            first = joinedFirst;
            end = joinedEnd;
        }
        buffer.packs.push_back(packIndex);
    }
    if (loader < 0)
        return;
    StreamBigFileLoader_Z& stream = *loaders[static_cast<uint32_t>(loader)];
    if (!stream.Read(buffer.memory.get(), first, end - first)) {
        LogF(kLogChannel, 0, ">? big file %s: the stream manager refused a read; it is asked for again", stream.GetName());
        // The state stays Free and the packs stay wanted, so repeated requests lead to a new try
        // in a later frame.
        buffer.packs.clear();
        return;
    }
    buffer.loader = loader;
    buffer.firstSector = first;
    buffer.endSector = end;
    buffer.startTime = clock();
    buffer.state = BufferState::Reading;
}

bool MetaStreamFile_Z::IsPackInBuffer(uint32_t packIndex) const
{
    return std::any_of(std::begin(buffers), std::end(buffers), [packIndex](const ReadBuffer& buffer) {
        return std::find(buffer.packs.begin(), buffer.packs.end(), packIndex) != buffer.packs.end();
    });
}

void MetaStreamFile_Z::AgePacks()
{
    const uint32_t frame = gData.frameCounter;
    const bool frozen = (gData.debugFlags[0] & kDebugFlagFreeze) != 0;
    for (size_t i = 0; i < activePacks.size();) {
        StreamPack& pack = table.packs[activePacks[i]];
        if (frozen) {
            // Stamps are renewed while frozen, so no pack ages and each has its full allowance
            // after the freeze.
            pack.lastRequestFrame = frame;
            ++i;
            continue;
        }
        // Objects without a class carry -1, so an unknown sound class must not be compared.
        const bool singleSound = pack.objectCount == 1 && table.soundClassIndex >= 0 &&
                                 table.classIndices[table.ObjectOfPack(pack, 0)] == table.soundClassIndex;
        // Unsigned subtraction survives a wrap of the frame counter: frame 3 less stamp
        // 4,294,967,294 is 5. An ordinary pack is kept at age 10 and dropped at 11, unless a
        // buffer holds it.
        const uint32_t age = frame - pack.lastRequestFrame;
        if (age <= (singleSound ? kSoundAgeFrames : kAgeFrames) || IsPackInBuffer(activePacks[i])) {
            ++i;
            continue;
        }
        activePacks.erase(activePacks.begin() + static_cast<std::ptrdiff_t>(i));
        pack.active = 0;
        // Must run before the state turns idle, because the state selects the counter to lower.
        // The erase has moved the next pack to index i, so i does not advance.
        ReleasePackObjects(pack);
        pack.state = StreamPack::kIdle;
    }
    if (gData.debugFlags[0] & kDebugFlagDisplay)
        CountUse();
    requests.clear();
}

void MetaStreamFile_Z::ReleasePackObjects(StreamPack& pack)
{
    ClassManager_Z& classes = *gData.classManager;
    for (uint32_t i = 0; i < pack.objectCount; ++i) {
        const uint32_t object = table.ObjectOfPack(pack, i);
        if (pack.state == StreamPack::kWanted)
            CountDown(table.wantedCounters[object]);
        else if (pack.state == StreamPack::kComplete)
            CountDown(table.completeCounters[object]);
        // Another pack still holds the object: a complete counter of 2 falls to 1 and the payload
        // stays.
        if (table.wantedCounters[object] != 0 || table.completeCounters[object] != 0)
            continue;
        UnloadStreamed(classes, table.nameKeys[object]);
        // A later request of any of its packs must count the object as new, or it is never read again.
        table.requestBits[object >> 5] &= ~(1u << (object & 31));
    }
}

void MetaStreamFile_Z::CountUse()
{
    for (const std::unique_ptr<StreamBigFileLoader_Z>& loader : loaders) {
        loader->useBits.SetCount(table.GetObjectCount() / 32 + 1, false);
        for (uint32_t& word : loader->useBits)
            word = 0;
        loader->useObjects = 0;
        loader->useSectors = 0;
    }
    for (const Request& request : requests) {
        const StreamPack& pack = table.packs[request.pack];
        StreamBigFileLoader_Z& loader = *loaders[pack.fileNumber];
        uint32_t again = 0;
        StreamPack_CountUse(pack, table, loader.useBits, loader.useSectors, again, loader.useObjects);
    }
}

void MetaStreamFile_Z::UpdateStatistics()
{
    // Sums keep growing until a read has been timed, which also rules out a division by 0 below.
    if (latencySum <= 0.0f)
        return;
    // A sector counts as 2 KB: 512 sectors are 1,024 KB, and over 0.5 seconds of latency that
    // gives 2,048 KB/s.
    const float kilobytes = static_cast<float>(sectorsRead) * 2.0f;
    const float registerRate = readToRegisterSum > 0.0f ? kilobytes / readToRegisterSum : 0.0f;
    char text[256];
    std::snprintf(text, sizeof(text), "^990\n\xB5ReadWait:%.02f\nRead:%.02fKB/s\nStreamFile KB/s=%.02f",
                  static_cast<double>(busyWaitSum), static_cast<double>(kilobytes / latencySum),
                  static_cast<double>(registerRate));
    statisticsText = text;
    if ((gData.debugFlags[0] & kDebugFlagDisplay) && gData.console)
        gData.console->SetStatus(kStatusLine, statisticsText.c_str());
    // Each text covers the time since the one before it.
    busyWaitSum = 0.0f;
    latencySum = 0.0f;
    readToRegisterSum = 0.0f;
    sectorsRead = 0;
}
