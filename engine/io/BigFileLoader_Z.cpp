/*
 * Turns a big file into registered objects through a step machine that Update moves on call by
 * call, answering early while a stream request is still under way. Open and Read only start work,
 * so what they bring is used in a later step. RegisterBlock collects the new handles in
 * registered, which RunPass then walks once per pass and DeleteRegistered uses to undo a refused
 * load. currentSector, blockIndex and postLoadCounter hold the place between calls. Start comes
 * before the first Update, and after a Close that marks the loader closed, another Start is needed
 * to load again.
 */
#include "engine/io/BigFileLoader_Z.h"

#include "engine/kernel/BaseObject_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/io/LoadedObjects.h"
#include "engine/kernel/Log_Z.h"

#include <chrono>
#include <cstdarg>
#include <cstring>

namespace {

constexpr uint32_t kSector = BigFileHeader::kSectorBytes;

// A steady clock never runs backwards, so the differences RunPass takes from its budget cannot be
// negative.
double SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace

BigFileLoader_Z::BigFileLoader_Z() : clock(&SteadySeconds)
{
}

// The console pointer dates from Start, so it is used only while gData still names the same
// console. A loader already marked closed has released the hold in Close.
BigFileLoader_Z::~BigFileLoader_Z()
{
    Cancel();
    // A loader that goes in the middle of a load must not leave the scripts held for ever.
    if (started && !closed && console && gData.console == console)
        console->ClearFlags(Console_Z::kFlagEngineHold);
}

void BigFileLoader_Z::Start(const char* fileName)
{
    // A read still pending from an earlier load could write into headerSector, so it is cancelled
    // before anything is reset.
    Cancel();
    std::memset(name, 0, sizeof(name));
    // At most 255 characters are copied over a zeroed array, so the name always ends in a zero; a
    // null name becomes an empty one.
    std::strncpy(name, fileName ? fileName : "", sizeof(name) - 1);
    std::memset(headerSector, 0, sizeof(headerSector));
    registered.Free();
    classes = gData.classManager;
    console = gData.console;
    loadedAtStart = classes ? classes->LoadedObjects().GetCount() : 0;
    closed = 0;
    started = 1;
    step = Step::Open;
    blockIndex = 0;
    postLoadCounter = 0;
}

bool BigFileLoader_Z::Update(float budget)
{
    if (closed)
        return false;
    if (GetState() == State::Busy)
        return true;
    // The stream manager reports a failure only for a file that stays unreadable however often it
    // is retried (missing, empty, too large): waiting on it would hold the scripts for ever.
    if (GetState() == State::Failed) {
        Refuse("the file cannot be opened or read");
        return false;
    }
    if (!classes) {
        Refuse("there is no class manager");
        return false;
    }
    switch (step) {
    case Step::Open:
        if (!Open(name)) {
            Refuse("the stream manager refused to open it");
            return false;
        }
        step = Step::ReadHeader;
        break;
    case Step::ReadHeader:
        // The size is tested here and not in the Open step, because the file counts as opened only
        // once the Busy test above has let this step through.
        if (GetFileSize() < BigFileHeader::kBytes) {
            Refuse("the file is shorter than its header");
            return false;
        }
        if (!Read(headerSector, 0, 1)) {
            Refuse("the stream manager refused to read it");
            return false;
        }
        step = Step::CheckHeader;
        break;
    case Step::CheckHeader:
        // The loader this one follows would ask again for ever; a refused header ends the load.
        if (!CheckHeader(headerSector)) {
            // CheckHeader has logged its own reason and no object exists yet, so this path counts
            // and closes without going through Refuse.
            CountRefusal();
            Close(true, true);
            return false;
        }
        step = Step::FirstBlock;
        break;
    case Step::FirstBlock:
        if (!QueueBlock(0)) {
            Refuse("the stream manager refused to read block 0");
            return false;
        }
        step = Step::BlockArrived;
        break;
    case Step::BlockArrived: {
        const BigFileBlockRecord& block = header.blocks[blockIndex];
        // Moves to the sector where the next block starts, before QueueBlock reads from it: if
        // block 0 starts at sector 1 and takes 3 sectors, block 1 is read from sector 4.
        currentSector += block.size / kSector;
        const Buffer& buffer = buffers[header.BufferOfBlock(blockIndex)];
        blockData = buffer.data;
        blockBytes = BigFileHeader::ReadBytesOf(block);
        blockBase = buffer.memory.get();
        // The next block is read into the other buffer while this one is registered.
        if (header.HasSecondBuffer() && blockIndex + 1 < header.blockCount && !QueueBlock(blockIndex + 1)) {
            Refuse("the stream manager refused to read block %u", blockIndex + 1);
            return false;
        }
        step = Step::RegisterBlock;
        // Falling through registers this block in the same call that queued the next one. With a
        // break, the Busy test would hold registration back until that read had finished, and the
        // second buffer would gain nothing.
        [[fallthrough]];
    }
    case Step::RegisterBlock:
        if (!RegisterBlock())
            return false;
        step = Step::NextBlock;
        break;
    case Step::NextBlock:
        ++blockIndex;
        if (blockIndex == header.blockCount) {
            postLoadCounter = registered.GetCount();
            step = Step::LinkHandles;
            break;
        }
        // With a single buffer the next read has to wait until here, since it replaces the bytes
        // RegisterBlock was working on.
        if (!header.HasSecondBuffer() && !QueueBlock(blockIndex)) {
            Refuse("the stream manager refused to read block %u", blockIndex);
            return false;
        }
        step = Step::BlockArrived;
        break;
    case Step::LinkHandles:
    case Step::PostLink:
    case Step::Finalize:
        RunPass(budget);
        break;
    case Step::Close:
    case Step::CloseAgain:
        Close(true, true);
        return false;
    }
    return true;
}

bool BigFileLoader_Z::CheckHeader(const uint8_t* bytes)
{
    BigFileHeader read;
    if (!bytes || !ReadBigFileHeader(bytes, BigFileHeader::kBytes, read))
        return false;
    if (!classes || !BigFileVersionMatches(read, classes->GetLongVersion())) {
        LogF(kLogChannel, 0, ">? big file %s refused: its version text is not the engine's", name);
        return false;
    }
    // The later steps take block 0 for granted, and NextBlock stops on equality: with a count of 0
    // it would compare 1 with 0 and run on.
    if (read.blockCount == 0) {
        LogF(kLogChannel, 0, ">? big file %s refused: it holds no block", name);
        Close(false, true);
        return false;
    }
    if (const char* fault = FindBigFileHeaderFault(read, GetFileSize())) {
        LogF(kLogChannel, 0, ">? big file %s refused: %s", name, fault);
        return false;
    }
    // Stored only after every check has passed, so a refused header leaves the member as it was.
    header = read;
    // Without preallocation every block gets a buffer of its own size when it is read.
    if (header.IsPreallocated()) {
        AllocateBuffer(buffers[0], header.bufferSizes[0]);
        AllocateBuffer(buffers[1], header.bufferSizes[1]);
    }
    blockIndex = 0;
    // Sector 0 is the header, so the blocks start at sector 1.
    currentSector = 1;
    return true;
}

void BigFileLoader_Z::Close(bool markClosed, bool cancelStream)
{
    // The cancel comes first because the buffers freed below may be the target of a pending read.
    if (cancelStream)
        Cancel();
    registered.Free();
    for (Buffer& buffer : buffers)
        AllocateBuffer(buffer, 0);
    blockData = nullptr;
    blockBase = nullptr;
    if (markClosed)
        closed = 1;
    if (!console)
        return;
    // The big-file read switch is off while the console lets its scripts go on.
    const bool bigFileRead = classes && classes->IsBigFileRead();
    if (classes)
        classes->SetBigFileRead(false);
    console->ClearFlags(Console_Z::kFlagEngineHold);
    if (bigFileRead)
        classes->SetBigFileRead(true);
}

// Reads from currentSector, whichever block is asked for, so the caller must have moved it to that
// block's start. The block's buffer must no longer be in use: its old contents are overwritten or
// freed.
bool BigFileLoader_Z::QueueBlock(uint32_t block)
{
    const BigFileBlockRecord& record = header.blocks[block];
    Buffer& buffer = buffers[header.BufferOfBlock(block)];
    if (header.IsPreallocated()) {
        buffer.data = buffer.memory.get() + record.dataOffset;
    } else {
        AllocateBuffer(buffer, record.size);
        buffer.data = buffer.memory.get();
    }
    const uint32_t sectors = record.size / kSector;
    // A block without a whole sector starts no read and still succeeds; the next Update goes
    // straight on to BlockArrived.
    if (sectors == 0)
        return true;
    return Read(buffer.data, currentSector, sectors);
}

bool BigFileLoader_Z::RegisterBlock()
{
    const BigFileBlockRecord& block = header.blocks[blockIndex];
    LoaderRecord record;
    if (header.IsPreallocated()) {
        // A preallocated block sits dataOffset bytes into its buffer, so the bytes in front of it
        // are offered as room to unpack: with a dataOffset of 4096, the first 4096 bytes.
        record.unpackArea = blockBase;
        record.unpackAreaBytes = block.dataOffset;
    }
    size_t cursor = 0;
    for (uint32_t i = 0; i < block.objectCount; ++i) {
        const size_t left = blockBytes - cursor;
        ByteReader reader(blockData + cursor, left);
        const BigFileObjectHeader object = ReadBigFileObjectHeader(reader);
        const char* fault = reader.Failed() ? "object header past the end of the block"
                                            : FindBigFileObjectFault(object, left);
        if (fault) {
            // Refuse frees the buffers, so blockData is gone afterwards and the loop must be left
            // at once.
            Refuse("%s (block %u, byte %zu)", fault, blockIndex, cursor);
            return false;
        }
        // The object lists cannot grow past their limit, which would stop the program.
        if (registered.GetCount() == registered.kMaxCount || classes->LoadedObjects().GetCount() == registered.kMaxCount) {
            Refuse("more objects than one load can hold (block %u, byte %zu)", blockIndex, cursor);
            return false;
        }
        record.object = blockData + cursor;
        record.objectBytes = BigFileObjectHeader::kBytes + object.bytesAfter;
        record.current = nullptr;
        const LoadOutcome outcome = RegisterLoadedObject(*classes, record);
        if (outcome == LoadOutcome::Refused) {
            Refuse("object %u cannot be read (block %u, byte %zu)", i, blockIndex, cursor);
            return false;
        }
        // Only a Done outcome yields a handle to keep; for other accepted outcomes the cursor
        // still steps over the object.
        if (outcome == LoadOutcome::Done)
            registered.Add(record.current->GetHandle());
        cursor += record.objectBytes;
    }
    return true;
}

void BigFileLoader_Z::RunPass(float budget)
{
    while (budget > 0.0f) {
        if (postLoadCounter == 0) {
            // Relies on the order of the Step values: LinkHandles, PostLink, Finalize, then Close.
            // The return below leaves the next pass to the next Update, so even a load without
            // objects spends one call on each pass.
            step = static_cast<Step>(static_cast<int32_t>(step) + 1);
            postLoadCounter = registered.GetCount();
            return;
        }
        const double begin = clock();
        --postLoadCounter;
        // A handle that no longer resolves is an object deleted since it was registered.
        if (BaseObject_Z* object = classes->Resolve(registered[postLoadCounter])) {
            if (step == Step::LinkHandles)
                object->LinkHandles();
            else if (step == Step::PostLink)
                object->PostLink();
            else
                object->Finalize();
        }
        // The budget is tested before each object, so the last one may overrun it: from 0.002 s,
        // two calls of 0.0015 s both run and leave -0.001. A budget of 0 or less makes no
        // progress.
        budget -= static_cast<float>(clock() - begin);
    }
}

void BigFileLoader_Z::Refuse(const char* format, ...)
{
    char what[Console_Z::kLineBytes];
    va_list args;
    va_start(args, format);
    FormatInto(what, sizeof(what), format, args);
    va_end(args);
    LogF(kLogChannel, 0, ">? big file %s refused: %s", name, what);
    CountRefusal();
    // Must precede Close, which frees the list of handles to delete.
    DeleteRegistered();
    Close(true, true);
}

void BigFileLoader_Z::CountRefusal()
{
    if (gData.console)
        gData.console->CountFault();
}

void BigFileLoader_Z::DeleteRegistered()
{
    if (!classes)
        return;
    // Walks from the newest object to the oldest; with 3 handles the indices are 2, 1, 0, and with
    // none the loop is skipped.
    for (uint32_t i = registered.GetCount(); i-- > 0;)
        classes->Delete(registered[i], false);
    DynArray_Z<Handle_Z, 32>& loaded = classes->LoadedObjects();
    // Cuts off the entries added since Start; a list that is already no longer than it was then is
    // left alone.
    if (loaded.GetCount() > loadedAtStart)
        loaded.SetCount(loadedAtStart, true);
    registered.Free();
}

void BigFileLoader_Z::AllocateBuffer(Buffer& buffer, uint32_t size)
{
    // Releasing the old memory first keeps both blocks from existing at once. Size 0 leaves a null
    // buffer, which is how Close frees it.
    buffer.memory.reset();
    buffer.memory = size ? std::make_unique_for_overwrite<uint8_t[]>(size) : nullptr;
    buffer.size = size;
    buffer.data = buffer.memory.get();
}
