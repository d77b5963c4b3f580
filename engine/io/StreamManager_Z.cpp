/*
 * Opens and reads files in passes on an I/O thread, on behalf of streams that queue requests and
 * get their reports from Update. Two slot tables carry the work, and each slot's state says which
 * side acts next. passLock is held for a whole pass, so Cancel and Shutdown wait for disk work to
 * end; queueLock guards the slots for short spans and is taken after passLock where both are
 * needed. An I/O error stops both passes and reports until RequestRetry lets the next Update put
 * the failed slots back in the queue.
 */
#include "engine/io/StreamManager_Z.h"

#include "engine/kernel/AsciiText.h"
#include "engine/io/BaseStream_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/io/Stream_Z.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kOpenFlagsBuffered = kFileRead;
constexpr uint32_t kOpenFlagsUnbuffered = kFileRead | kFileUnbuffered;
// Sizes the 32-bit size fields can carry; 0xFFFFFFFF is the system's "unknown".
constexpr uint64_t kLargestStreamFile = 0xFFFFFFFEull;

// Changes only a to z and leaves other bytes alone. QueueOpen compares names in this form, so two
// spellings that differ in case count as the same file.
std::string UpperCase(const char* text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
    }
    return out;
}

} // namespace

StreamManager_Z::StreamManager_Z(PlatformFile& backEnd, Clock engineClock)
    : files(backEnd), clock(std::move(engineClock))
{
}

StreamManager_Z::~StreamManager_Z()
{
    StreamManager_Z::Shutdown();
}

void StreamManager_Z::Shutdown()
{
    {
        // quit changes under passDoneLock so that a waiter cannot test it, miss the change and
        // then sleep through the notification.
        std::lock_guard<std::mutex> lock(passDoneLock);
        quit.store(true);
    }
    passDone.notify_all();
    // The join comes before passLock is taken: a thread still inside ThreadPass needs that lock to
    // finish, and would never end if it were held here.
    if (thread) {
        thread->Join();
        thread.reset();
    }
    std::lock_guard<std::mutex> pass(passLock);
    for (PlatformFileRecord& file : openFiles) {
        if (file.handle != -1)
            files.Close(file);
    }
}

void StreamManager_Z::AttachThread(std::unique_ptr<JoinableThread> ioThread)
{
    thread = std::move(ioThread);
}

// Records the request in a free slot, or in a new one while the table has room; the file itself is
// opened later by RunOpenPass. False for a null or overlong name, a full table, or a name that a
// slot in use already carries.
bool StreamManager_Z::QueueOpen(bool unbuffered, const char* name, BaseStream_Z& stream, int32_t userValue)
{
    if (!name || std::strlen(name) > kMaxNameChars)
        return false;
    std::string upper = UpperCase(name);
    // The full name reads the path settings, which belong to the main thread.
    std::string fullName = DbPath::MakeFullName(upper, gData.paths[kPathDbRoot], gData.paths[kPathProgramFolder]);
    std::lock_guard<std::mutex> lock(queueLock);
    int index = -1;
    for (int i = 0; i < openCount; ++i) {
        if (openSlots[i].state == OpenState::Free) {
            // The scan goes on past the first free slot, since a later slot may hold the same
            // name.
            if (index < 0)
                index = i;
        } else if (openSlots[i].name == upper) {
            return false;
        }
    }
    if (index < 0) {
        if (openCount == kMaxOpenSlots)
            return false;
        index = openCount++;
    }
    OpenSlot& slot = openSlots[index];
    slot.state = OpenState::OpenRequested;
    slot.flags = unbuffered ? kOpenFlagsUnbuffered : kOpenFlagsBuffered;
    slot.name = std::move(upper);
    slot.fullName = std::move(fullName);
    slot.userValue = userValue;
    slot.stream = &stream;
    slot.fileSize = 0;
    // The stream gets its slot index at once, so it may queue reads before the file is open.
    // Clearing readId makes the next QueueRead hand out a new id.
    stream.openSlot = static_cast<int16_t>(index);
    stream.readId = -1;
    return true;
}

// Queues one read of the stream's file. The I/O thread writes straight into destination, which
// must stay valid until the read is reported or Cancel has returned. False when every read slot is
// taken.
bool StreamManager_Z::QueueRead(BaseStream_Z& stream, void* destination, uint64_t fileOffset, uint32_t byteCount,
                                int32_t userValue)
{
    const double now = clock();
    std::lock_guard<std::mutex> lock(queueLock);
    // One id marks all the reads a stream queues until it is reset to -1. Ids run from 0 to 0xFFFE
    // and start again at 0; 0xFFFF is left out because as an int16_t it is -1, the mark for no id.
    if (stream.readId == -1) {
        stream.readId = static_cast<int16_t>(nextReadId);
        nextReadId = nextReadId == 0xFFFE ? 0 : static_cast<uint16_t>(nextReadId + 1);
    }
    int index = -1;
    for (int i = 0; i < readCount && index < 0; ++i) {
        if (readSlots[i].state == ReadState::Free)
            index = i;
    }
    if (index < 0) {
        if (readCount == kMaxReadSlots)
            return false;
        index = readCount++;
    }
    ReadSlot& slot = readSlots[index];
    // Clears the progress and times left by the slot's previous request.
    slot = ReadSlot{};
    slot.state = ReadState::Pending;
    slot.openSlot = stream.openSlot;
    slot.readId = stream.readId;
    slot.userValue = userValue;
    slot.destination = static_cast<uint8_t*>(destination);
    slot.offset = fileOffset;
    slot.count = byteCount;
    slot.queued = now;
    slot.stream = &stream;
    return true;
}

// Drops the stream's reads and unties it from its file. With closeFile the file is closed too, and
// the reads of other streams sharing it go as well; without it only reads carrying this stream's
// id are dropped. Waiting for passLock ensures that no chunk is still being written to the
// caller's memory on return.
bool StreamManager_Z::Cancel(BaseStream_Z& stream, bool closeFile)
{
    if (stream.openSlot == -1 && stream.readId == -1)
        return true;
    std::lock_guard<std::mutex> pass(passLock);
    std::lock_guard<std::mutex> lock(queueLock);
    const int file = stream.openSlot;
    if (closeFile && file >= 0 && file < openCount) {
        OpenSlot& slot = openSlots[file];
        if (slot.state != OpenState::Free && slot.state != OpenState::Closed) {
            slot.state = OpenState::CloseRequested;
            // Without its name the slot no longer blocks QueueOpen, so the same file can be queued
            // again while the close is still waiting for a pass.
            slot.name.clear();
            slot.stream = nullptr;
        }
    }
    for (int i = 0; i < readCount; ++i) {
        ReadSlot& slot = readSlots[i];
        const bool sameFile = file >= 0 ? slot.openSlot == file : slot.readId == stream.readId;
        if (slot.state == ReadState::Free || !sameFile || (!closeFile && slot.readId != stream.readId))
            continue;
        slot.stream = nullptr;
        // A Cancelled slot is passed over by RunReadPass and freed by DispatchReads; a slot in
        // another state, such as Done, is freed here and never reported.
        slot.state = slot.state == ReadState::Pending ? ReadState::Cancelled : ReadState::Free;
    }
    stream.openSlot = -1;
    stream.readId = -1;
    return true;
}

void StreamManager_Z::ShareFile(BaseStream_Z& stream, const BaseStream_Z& owner)
{
    std::lock_guard<std::mutex> lock(queueLock);
    // Only the slot index is shared. The owner still gets the report of the open, and a Cancel of
    // the owner with closeFile ends this stream's reads too.
    stream.openSlot = owner.openSlot;
}

uint32_t StreamManager_Z::GetIoError() const
{
    std::lock_guard<std::mutex> lock(queueLock);
    return ioError;
}

uint8_t StreamManager_Z::GetErrorFrames() const
{
    std::lock_guard<std::mutex> lock(queueLock);
    return errorFrames;
}

// Only notes the request; the next Update acts on it. Ignored while an earlier retry is still
// waiting for its pass to end.
void StreamManager_Z::RequestRetry()
{
    std::lock_guard<std::mutex> lock(queueLock);
    if (!retryRunning)
        retryRequested = true;
}

StreamManager_Z::OpenState StreamManager_Z::GetOpenState(int slot) const
{
    std::lock_guard<std::mutex> lock(queueLock);
    return slot >= 0 && slot < openCount ? openSlots[slot].state : OpenState::Free;
}

StreamManager_Z::ReadState StreamManager_Z::GetReadState(int slot) const
{
    std::lock_guard<std::mutex> lock(queueLock);
    return slot >= 0 && slot < readCount ? readSlots[slot].state : ReadState::Free;
}

void StreamManager_Z::FinishPass()
{
    {
        std::lock_guard<std::mutex> lock(passDoneLock);
        ++passCount;
    }
    passDone.notify_all();
}

// Blocks until more than seenPasses passes have ended, or until quit, and returns the count to
// give next time. With seenPasses 5 and a count already at 6 it returns at once, so a pass that
// ended before the call is not missed.
uint64_t StreamManager_Z::WaitForPassDone(uint64_t seenPasses)
{
    std::unique_lock<std::mutex> lock(passDoneLock);
    passDone.wait(lock, [&] { return passCount > seenPasses || quit.load(); });
    return passCount;
}

// Does one round of disk work: opens and closes first, then one chunk of one read, which is
// skipped if an open failed. While an error stands it does nothing until Update has set
// retryRunning.
void StreamManager_Z::ThreadPass()
{
    std::lock_guard<std::mutex> pass(passLock);
    {
        std::lock_guard<std::mutex> lock(queueLock);
        if (ioError != 0 && !retryRunning)
            return;
    }
    uint32_t error = RunOpenPass();
    if (error == 0)
        error = RunReadPass();
    std::lock_guard<std::mutex> lock(queueLock);
    // The retry is used up whatever its outcome; if the error came back, another RequestRetry is
    // needed.
    retryRunning = false;
    ioError = error;
}

uint32_t StreamManager_Z::RunOpenPass()
{
    int count = 0;
    {
        std::lock_guard<std::mutex> lock(queueLock);
        count = openCount;
    }
    // The state is copied under queueLock and the disk calls run without it, so queueing never
    // waits for the disk. Slots added after count was taken are left to the next pass.
    for (int i = 0; i < count; ++i) {
        OpenState state = OpenState::Free;
        std::string fullName;
        uint32_t flags = 0;
        {
            std::lock_guard<std::mutex> lock(queueLock);
            state = openSlots[i].state;
            if (state == OpenState::OpenRequested || state == OpenState::ReopenRequested) {
                fullName = openSlots[i].fullName;
                flags = openSlots[i].flags;
            }
        }
        PlatformFileRecord& file = openFiles[i];
        if (state == OpenState::CloseRequested) {
            if (file.handle != -1)
                files.Close(file);
            std::lock_guard<std::mutex> lock(queueLock);
            if (openSlots[i].state == OpenState::CloseRequested)
                openSlots[i].state = OpenState::Closed;
            continue;
        }
        // Comes from a failed read: the old handle is closed, then the slot falls through to a
        // fresh open in this same pass.
        if (state == OpenState::ReopenRequested) {
            if (file.handle != -1 && !files.Close(file))
                return 1;
            std::lock_guard<std::mutex> lock(queueLock);
            if (openSlots[i].state != OpenState::ReopenRequested)
                continue;
            openSlots[i].state = OpenState::OpenRequested;
            state = OpenState::OpenRequested;
        }
        if (state == OpenState::OpenRequested && OpenOne(i, fullName, flags) != 0)
            return 1;
    }
    return 0;
}

// Opens the slot's file and stores the outcome in its state. Returns 1 only for a failure that a
// retry may cure, which ends the pass and raises ioError.
uint32_t StreamManager_Z::OpenOne(int index, const std::string& fullName, uint32_t flags)
{
    PlatformFileRecord& file = openFiles[index];
    if (file.handle != -1)
        files.Close(file);
    std::string hostPath;
    DbPath::FindHostPath(files, fullName, hostPath);
    const bool opened = files.Open(file, hostPath.c_str(), flags);
    const uint64_t size = opened ? files.GetSize(file) : 0;
    const bool usable = opened && size >= 1 && size <= kLargestStreamFile;
    // A missing, empty or oversized file stays so however often it is retried: its caller hears
    // of it instead of every stream waiting for ever.
    const bool forGood = opened ? !usable : file.missing;
    if (opened && !usable)
        files.Close(file);
    std::lock_guard<std::mutex> lock(queueLock);
    OpenSlot& slot = openSlots[index];
    // The lock was not held during the open; if the slot has left OpenRequested meanwhile, the new
    // handle is closed again and the slot is left alone.
    if (slot.state != OpenState::OpenRequested) {
        if (file.handle != -1)
            files.Close(file);
        return 0;
    }
    if (usable) {
        slot.fileSize = static_cast<uint32_t>(size);
        slot.state = OpenState::Opened;
        return 0;
    }
    slot.state = forGood ? OpenState::Unusable : OpenState::OpenFailed;
    // A file given up for good returns 0, so the other files carry on and DispatchOpens reports
    // this one.
    return forGood ? 0 : 1;
}

// Takes no lock itself: the caller must hold queueLock. Opened counts as well as Open, so reading
// can start before the stream has been told of the open.
bool StreamManager_Z::FileIsOpen(int openIndex) const
{
    if (openIndex < 0 || openIndex >= openCount)
        return false;
    const OpenState state = openSlots[openIndex].state;
    return state == OpenState::Opened || state == OpenState::Open;
}

// Reads at most one chunk, for the first pending slot whose file is open. A request of two and a
// half chunks takes three passes, done growing by one chunk, one chunk and then the half.
uint32_t StreamManager_Z::RunReadPass()
{
    int index = -1;
    ReadSlot request;
    {
        std::lock_guard<std::mutex> lock(queueLock);
        // A read of a file that is not open yet waits for its open instead of failing.
        for (int i = 0; i < readCount && index < 0; ++i) {
            if (readSlots[i].state == ReadState::Pending && FileIsOpen(readSlots[i].openSlot))
                index = i;
        }
        if (index < 0)
            return 0;
        request = readSlots[index];
    }
    PlatformFileRecord& file = openFiles[request.openSlot];
    const uint32_t chunk = std::min(request.count - request.done, kChunkBytes);
    const uint64_t target = request.offset + request.done;
    const double seekStart = clock();
    const bool sought = files.Seek(file, kSeekFromStart, static_cast<int64_t>(target)) == static_cast<int64_t>(target);
    const double readStart = clock();
    uint32_t got = 0;
    // A request of 0 bytes skips the read; got equals chunk, so after a good seek it still ends as
    // Done.
    if (sought && chunk > 0)
        got = files.Read(file, request.destination + request.done, chunk);
    const double readEnd = clock();
    // A short read is an error even at the end of the file, so requests must lie wholly inside it.
    const uint32_t error = (file.errorFlag != 0 || !sought || got != chunk) ? 1 : 0;

    std::lock_guard<std::mutex> lock(queueLock);
    ReadSlot& slot = readSlots[index];
    // Set by the first chunk only; seek and read times add up over all chunks.
    if (slot.started < 0.0)
        slot.started = seekStart;
    slot.seekTime += readStart - seekStart;
    slot.readTime += readEnd - readStart;
    if (slot.state != ReadState::Pending)
        return error;
    if (error != 0) {
        // done is not moved, so a retry repeats this chunk and keeps those already read.
        slot.state = ReadState::Failed;
        return error;
    }
    slot.done += chunk;
    if (slot.done == slot.count) {
        slot.state = ReadState::Done;
        slot.completed = readEnd;
    }
    return 0;
}

// Reports finished work to the streams. While an error stands and no retry was requested, it
// reports nothing, advances the wrapping error frame counter and returns false.
bool StreamManager_Z::Update()
{
    {
        std::lock_guard<std::mutex> lock(queueLock);
        if (ioError != 0 && !(retryRequested && !retryRunning)) {
            errorFrames = static_cast<uint8_t>((errorFrames + 1) % kErrorFrameWrap);
            return false;
        }
    }
    DispatchReads();
    DispatchOpens();
    std::lock_guard<std::mutex> lock(queueLock);
    if (retryRequested) {
        // Set after both dispatches have put the failed slots back in the queue, so that the retry
        // pass finds them there.
        retryRunning = true;
        retryRequested = false;
    }
    return true;
}

// Reports run without the queue lock, one slot at a time, so that a stream may queue or cancel
// from inside its report.
void StreamManager_Z::DispatchReads()
{
    for (int i = 0;; ++i) {
        BaseStream_Z* stream = nullptr;
        uint32_t count = 0;
        int32_t userValue = -1;
        StreamTimings timings;
        {
            std::lock_guard<std::mutex> lock(queueLock);
            // The bound is read again at each step, because a report may queue further reads and
            // raise readCount.
            if (i >= readCount)
                return;
            ReadSlot& slot = readSlots[i];
            if (slot.state == ReadState::Failed) {
                slot.state = ReadState::Pending;
                // The file is reopened before the read is tried again; until then FileIsOpen holds
                // the read back.
                if (slot.openSlot >= 0 && slot.openSlot < openCount)
                    openSlots[slot.openSlot].state = OpenState::ReopenRequested;
            } else if (slot.state == ReadState::Cancelled) {
                slot.state = ReadState::Free;
            } else if (slot.state == ReadState::Done) {
                const double now = clock();
                // Freed before the report, so the stream can use this slot for its next read from
                // inside it.
                slot.state = ReadState::Free;
                stream = slot.stream;
                slot.stream = nullptr;
                count = slot.count;
                userValue = slot.userValue;
                // Waiting covers both ends, before the first seek and after the last byte. Queued
                // at 1.0, started at 1.5, completed at 2.0 and reported at 2.25 gives a wait of
                // 0.5 + 0.25 = 0.75 and a total of 1.25.
                timings.queueWait = static_cast<float>((slot.started - slot.queued) + (now - slot.completed));
                timings.seekTime = static_cast<float>(slot.seekTime);
                timings.readTime = static_cast<float>(slot.readTime);
                timings.total = static_cast<float>(now - slot.queued);
            }
        }
        if (!stream)
            continue;
        if (auto* fileStream = dynamic_cast<Stream_Z*>(stream))
            fileStream->SetTimings(timings);
        stream->NotifyReadDone(count, userValue);
    }
}

// Moves each open slot one state on and reports opened and unusable files. An OpenFailed slot is
// only queued again, without a report, since the retry may still succeed.
void StreamManager_Z::DispatchOpens()
{
    for (int i = 0;; ++i) {
        BaseStream_Z* stream = nullptr;
        bool failed = false;
        uint32_t size = 0;
        int32_t userValue = -1;
        {
            std::lock_guard<std::mutex> lock(queueLock);
            if (i >= openCount)
                return;
            OpenSlot& slot = openSlots[i];
            if (slot.state == OpenState::OpenFailed) {
                slot.state = OpenState::OpenRequested;
            } else if (slot.state == OpenState::Closed) {
                slot.state = OpenState::Free;
            } else if (slot.state == OpenState::Opened || slot.state == OpenState::Unusable) {
                failed = slot.state == OpenState::Unusable;
                slot.state = failed ? OpenState::Free : OpenState::Open;
                if (failed)
                    slot.name.clear();
                stream = slot.stream;
                slot.stream = nullptr;
                size = slot.fileSize;
                userValue = slot.userValue;
            }
        }
        // The waiting reads are failed before the open itself is reported.
        if (failed)
            DropReadsOfFile(i);
        if (!stream)
            continue;
        if (failed) {
            // Done before the report: the slot is already free, and the stream may queue a new
            // open from inside the report, which sets a new index.
            stream->openSlot = -1;
            stream->Opened(true, 0, userValue);
        } else {
            stream->NotifyOpened(size, userValue);
        }
    }
}

// Reads queued on a file that could not be opened would wait for ever: they fail with it.
void StreamManager_Z::DropReadsOfFile(int openIndex)
{
    for (int i = 0;; ++i) {
        BaseStream_Z* stream = nullptr;
        int32_t userValue = -1;
        {
            std::lock_guard<std::mutex> lock(queueLock);
            if (i >= readCount)
                return;
            ReadSlot& slot = readSlots[i];
            // Matching on the file's slot also catches the reads of streams that share the file.
            if (slot.openSlot != openIndex || slot.state == ReadState::Free)
                continue;
            slot.state = ReadState::Free;
            stream = slot.stream;
            slot.stream = nullptr;
            userValue = slot.userValue;
        }
        // A cancelled read has no stream left to tell; its slot is simply freed.
        if (stream)
            stream->ReadDone(true, 0, userValue);
    }
}
