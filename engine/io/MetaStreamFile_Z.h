#pragma once

#include "engine/kernel/HandleManager_Z.h"
#include "engine/io/StreamPackTable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BaseObject_Z;
class ClassManager_Z;
class StreamBigFileLoader_Z;

/// The stream file of streamed resources: the loaders of every big file opened in streamed form,
/// their pack tables merged into one, and the reads that bring the packs objects ask for. Objects
/// request their payload every frame they need it (Request); Update gathers the wanted packs of
/// one file into a read of at most 1,024 sectors into one of two buffers, registers at most 256
/// sectors of arrived payloads per frame into their placeholders, and drops packs nobody asked
/// for lately. One object, owned by the handle manager from its Init. Main thread; the stream
/// thread writes only into the buffer whose read is in flight. Times in seconds.
class MetaStreamFile_Z : public HandleManager_Z::StreamFile {
public:
    /// Debug flag bits: word 0 bit 30 keeps the usage figures and shows the statistics, bit 31
    /// freezes streaming; word 1 bit 0 (bit 32) drops every streamed payload once.
    static constexpr uint32_t kDebugFlagDisplay = 0x40000000u;
    static constexpr uint32_t kDebugFlagFreeze = 0x80000000u;
    static constexpr uint32_t kDebugFlagDropAll = 0x1u;

    static constexpr uint32_t kMaxReadSectors = 1024;
    static constexpr uint32_t kRegisterSectorsPerFrame = 256;
    static constexpr uint32_t kAgeFrames = 10;
    static constexpr uint32_t kSoundAgeFrames = 250;
    static constexpr float kDropAllPause = 1.0f;
    /// The console status line that shows the statistics while the stream display is on.
    static constexpr int kStatusLine = 2;

    using Clock = double (*)();

    /// One request of a frame: the requester's priority (smaller first) and its pack.
    struct Request {
        float priority;
        uint32_t pack;
    };

    MetaStreamFile_Z();
    /// Frees the buffers, the lists and the table and destroys every loader.
    ~MetaStreamFile_Z() override;
    /// The handle manager's stream file, made and put into its slot the first time it is asked for.
    static MetaStreamFile_Z& Of(HandleManager_Z& handles);
    /// Appends a loader, numbered in opening order, and starts it on the big file fileName.
    /// False, with a log line, when 255 loaders are open already.
    bool Open(const char* fileName) override;
    /// The frame's work; does nothing until a file is open.
    void Update(float dt) override;
    void Forward(int32_t value) override;

    MetaStreamFile_Z(const MetaStreamFile_Z&) = delete;
    MetaStreamFile_Z& operator=(const MetaStreamFile_Z&) = delete;

    /// The object's request for its payload (BaseObject_Z::RequestStream of a streamed entry):
    /// stamps its pack with the frame and makes the pack wanted, complete or leaves it idle as its
    /// objects stand. The object when its entry is ready, else null.
    BaseObject_Z* RequestObject(BaseObject_Z& object, const HandleManager_Z::Entry& entry, float priority) override;
    /// BaseObject_Z::GetStreamState of a streamed entry without the ready, arrived and loaded
    /// flags: 8 for a wanted or complete pack, 16 otherwise.
    uint32_t PackStreamState(const HandleManager_Z::Entry& entry) const override;

    /// Runs before every streamed payload is dropped (the renderer finishes its packet lists).
    void SetBeforeDropAll(std::function<void()> hook) { beforeDropAll = std::move(hook); }
    void SetClock(Clock newClock) { clock = newClock; }

    uint32_t GetLoaderCount() const { return static_cast<uint32_t>(loaders.size()); }
    StreamBigFileLoader_Z& GetLoader(uint32_t number) { return *loaders[number]; }
    const StreamPackTable& GetTable() const { return table; }
    bool HasPacks() const { return table.GetPackCount() != 0; }
    float GetPlanningCountdown() const { return planningCountdown; }
    const std::string& GetStatisticsText() const { return statisticsText; }
    /// Reads in flight or arrived and not yet registered.
    uint32_t GetWaitingReads() const { return waitingReads; }
    /// The first and end sector and the loader of the read of buffer 0 or 1 (-1: none planned).
    void GetBufferRead(int buffer, uint32_t& firstSector, uint32_t& endSector, int32_t& loader) const;
    size_t GetActivePackCount() const { return activePacks.size(); }

private:
    enum class BufferState : uint8_t { Free, Reading, Registering };

    struct ReadBuffer {
        std::unique_ptr<uint8_t[]> memory;
        uint32_t sectors = 0;
        uint32_t firstSector = 0;
        uint32_t endSector = 0;
        int32_t loader = -1;
        double startTime = 0.0;
        BufferState state = BufferState::Free;
        std::vector<uint32_t> packs;    ///< the packs read, in planning order
        uint32_t packCursor = 0;        ///< the pack being registered
        uint32_t objectCursor = 0;      ///< its next object
        uint64_t objectSector = 0;      ///< that object's first sector
    };

    bool UpdateLoaders(float dt);
    void AdvancePhase(uint32_t number, StreamBigFileLoader_Z& loader);
    bool MergeTable(uint32_t number, StreamBigFileLoader_Z& loader, StreamPackTable& read);
    void SizeBuffers(uint32_t readSectors, uint32_t workSectors);
    void DropAll();
    void StreamStep(float dt, bool busy);
    void BeginRegistration(ReadBuffer& buffer);
    bool RegisterPayloads(ReadBuffer& buffer, uint32_t& frameSectors);
    void RegisterObject(ReadBuffer& buffer, uint32_t object, uint32_t& frameSectors);
    void FinishRegistration(ReadBuffer& buffer);
    void PlanRead(ReadBuffer& buffer);
    void AgePacks();
    void ReleasePackObjects(StreamPack& pack);
    void CountUse();
    void UpdateStatistics();
    bool IsPackInBuffer(uint32_t pack) const;
    bool AllTablesMerged() const;
    bool AnyStreamBusy() const;
    bool AnyBufferBusy() const;
    /// Marks the objects of a pack in the request bits; answers how many were not marked before.
    uint32_t MarkRequested(const StreamPack& pack);
    void Activate(uint32_t pack);

    std::vector<std::unique_ptr<StreamBigFileLoader_Z>> loaders;
    StreamPackTable table;
    std::vector<Request> requests;
    std::vector<uint32_t> activePacks;
    ReadBuffer buffers[2];
    std::unique_ptr<uint8_t[]> tableBuffer;
    std::unique_ptr<uint8_t[]> workBuffer;
    uint32_t workSectors = 0;
    int current = 0;
    uint32_t waitingReads = 0;
    float planningCountdown = 0.0f;

    float busyWaitSum = 0.0f;
    float latencySum = 0.0f;
    float readToRegisterSum = 0.0f;
    uint32_t sectorsRead = 0;
    std::string statisticsText;

    std::function<void()> beforeDropAll;
    Clock clock;
};
