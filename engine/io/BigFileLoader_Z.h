#pragma once

#include "engine/io/BigFileHeaders_Z.h"
#include "engine/kernel/DynArray_Z.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/io/WinStream_Z.h"

#include <cstdint>
#include <memory>

class ClassManager_Z;
class Console_Z;

/// Reads one big file in the background: the header sector, then each block in whole sectors
/// (block i + 1 is read into the other buffer while block i's objects are handed to the class
/// manager), then the three post-load passes over the new objects, last registered first, spread
/// over frames by a time budget. A header or block that does not hold together refuses the file
/// with a ">?" log line: every object made from it so far is deleted again, and the console's
/// engine hold is released as at the end of any load. Driven once per frame by its StreamFile_Z.
/// Main thread; the stream thread writes only into the buffer whose read is pending.
class BigFileLoader_Z : public WinStream_Z {
public:
    /// Steps of Update, in order.
    enum class Step : int32_t {
        Open = 0,
        ReadHeader = 1,
        CheckHeader = 2,
        FirstBlock = 3,
        BlockArrived = 4,
        RegisterBlock = 5,
        NextBlock = 6,
        LinkHandles = 7,
        PostLink = 8,
        Finalize = 9,
        Close = 10,
        CloseAgain = 11,
    };

    static constexpr size_t kNameBytes = 256;

    /// Seconds from any fixed origin; the post-load passes subtract what each call took.
    using Clock = double (*)();

    BigFileLoader_Z();
    /// Cancels a pending read before the buffers it writes into go.
    ~BigFileLoader_Z() override;

    /// Stores the file name (a data path) and starts over at the open step; the console and the
    /// class manager of gData are the ones the load reports to.
    virtual void Start(const char* name);
    /// One step; budget in seconds bounds the post-load passes. True while work remains.
    virtual bool Update(float budget);
    /// True when the header sector carries the engine's version text and holds together; the
    /// buffers are then allocated. A refusal is logged.
    virtual bool CheckHeader(const uint8_t* header);
    /// Frees the buffers and the list of new objects and releases the console's engine hold;
    /// cancelStream cancels the reads and closes the file; markClosed makes Update answer false.
    virtual void Close(bool markClosed, bool cancelStream);

    void SetClock(Clock newClock) { clock = newClock; }

    Step GetStep() const { return step; }
    bool IsClosed() const { return closed != 0; }
    const char* GetName() const { return name; }
    /// The objects created by this load, in registration order.
    const DynArray_Z<Handle_Z, 32>& GetRegistered() const { return registered; }
    const BigFileHeader& GetHeader() const { return header; }

private:
    struct Buffer {
        std::unique_ptr<uint8_t[]> memory;
        uint32_t size = 0;
        uint8_t* data = nullptr;
    };

    bool QueueBlock(uint32_t block);
    bool RegisterBlock();
    void RunPass(float budget);
    /// Logs why the file is refused, deletes what it made and ends the load.
    [[gnu::format(printf, 2, 3)]] void Refuse(const char* format, ...);
    /// Counts the refusal among the console's faults (a script's load met it).
    static void CountRefusal();
    void DeleteRegistered();
    void AllocateBuffer(Buffer& buffer, uint32_t size);

    char name[kNameBytes] = {};
    Step step = Step::Open;
    uint32_t currentSector = 0;
    Buffer buffers[2];
    uint32_t blockIndex = 0;
    /// The block being registered: its bytes and the buffer they sit in.
    uint8_t* blockData = nullptr;
    uint32_t blockBytes = 0;
    uint8_t* blockBase = nullptr;
    DynArray_Z<Handle_Z, 32> registered;
    /// Length of the class manager's loaded-object list when this load began.
    uint32_t loadedAtStart = 0;
    uint32_t postLoadCounter = 0;
    uint8_t closed = 0;
    uint8_t started = 0;
    ClassManager_Z* classes = nullptr;
    Console_Z* console = nullptr;
    Clock clock;
    BigFileHeader header;
    alignas(16) uint8_t headerSector[BigFileHeader::kBytes] = {};
};
