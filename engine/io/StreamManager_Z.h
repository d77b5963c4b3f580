#pragma once

#include "engine/kernel/JoinableThread.h"
#include "engine/kernel/PlatformFile.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class BaseStream_Z;

/// Serves asynchronous opens and reads for every subsystem on one I/O thread: the main thread
/// queues, the thread opens files and reads at most 1 MB a pass, and Update reports completions
/// to the streams on the main thread. After an I/O error nothing moves until the game's read-error
/// display asks for a retry. Lives in gData.streamManager from start-up to shutdown. Main thread
/// unless a method says otherwise.
class StreamManager_Z {
public:
    static constexpr int kMaxOpenSlots = 16;
    static constexpr int kMaxReadSlots = 8;
    static constexpr uint32_t kChunkBytes = 0x100000;
    static constexpr size_t kMaxNameChars = 255;
    static constexpr uint8_t kErrorFrameWrap = 100;

    enum class OpenState : uint8_t {
        OpenRequested = 0,
        ReopenRequested = 1,    ///< after a failed read
        OpenFailed = 2,         ///< retried at the next dispatch
        Opened = 3,             ///< not yet reported
        Open = 4,
        CloseRequested = 5,
        Closed = 6,             ///< not yet freed
        Free = 7,
        Unusable = 8,           ///< missing, empty or too large: reported as a failed open
    };
    enum class ReadState : uint8_t { Pending = 0, Failed = 1, Done = 2, Cancelled = 3, Free = 4 };

    /// Seconds of the engine clock; called from both threads.
    using Clock = std::function<double()>;

    StreamManager_Z(PlatformFile& files, Clock clock);
    /// Stops and joins the thread, then closes every file.
    virtual ~StreamManager_Z();
    /// Dispatches completions; false, without dispatching, while an I/O error stops the manager.
    virtual bool Update();
    /// Stops and joins the I/O thread and closes every file; a second call does nothing.
    virtual void Shutdown();

    StreamManager_Z(const StreamManager_Z&) = delete;
    StreamManager_Z& operator=(const StreamManager_Z&) = delete;

    /// Queues the open of a file (names are upper-cased); false when the name is already open or
    /// 16 files are.
    bool QueueOpen(bool unbuffered, const char* name, BaseStream_Z& stream, int32_t userValue);
    /// Queues a read of byteCount bytes at fileOffset of the stream's file; false when 8 reads are
    /// queued. The destination must stay valid until the report or a Cancel.
    bool QueueRead(BaseStream_Z& stream, void* destination, uint64_t fileOffset, uint32_t byteCount,
                   int32_t userValue);
    /// Waits for the end of the current thread pass, then drops the stream's reads (all reads of
    /// its file with closeFile) and, with closeFile, closes its file. No report follows; the
    /// read memory may be freed as soon as it returns.
    bool Cancel(BaseStream_Z& stream, bool closeFile);
    /// Lets stream read owner's open file (a dialogue line reads its sound bank's); the stream must
    /// then be cancelled without closing the file.
    void ShareFile(BaseStream_Z& stream, const BaseStream_Z& owner);

    /// The I/O error code, 0 when none; read by the game's read-error display.
    uint32_t GetIoError() const;
    /// Frames counted while the error stops the manager, 0 to 99.
    uint8_t GetErrorFrames() const;
    /// The read-error display's request: one dispatch and one thread pass run, unless a retry
    /// already runs.
    void RequestRetry();

    /// One pass of the I/O thread: opens and closes what asks for it, then reads one chunk of the
    /// first pending read. I/O thread (or a test standing in for it).
    void ThreadPass();
    /// Signals the end of a pass to WaitForPassDone. I/O thread.
    void FinishPass();
    /// True once Shutdown asked the thread to end. Any thread.
    bool IsQuitRequested() const { return quit.load(); }
    /// Blocks until more than seenPasses passes have finished (or the manager stops); answers the
    /// number of finished passes. Any thread but the I/O thread.
    uint64_t WaitForPassDone(uint64_t seenPasses);
    /// Takes ownership of the started I/O thread, which Shutdown joins.
    void AttachThread(std::unique_ptr<JoinableThread> ioThread);

    OpenState GetOpenState(int slot) const;
    ReadState GetReadState(int slot) const;

private:
    struct OpenSlot {
        OpenState state = OpenState::Free;
        std::string name;           ///< upper case, as queued
        std::string fullName;       ///< the system path to open, built when queued
        uint32_t flags = 0;
        int32_t userValue = -1;
        uint32_t fileSize = 0;
        BaseStream_Z* stream = nullptr;
    };
    struct ReadSlot {
        ReadState state = ReadState::Free;
        int16_t openSlot = -1;
        int16_t readId = -1;
        int32_t userValue = -1;
        uint8_t* destination = nullptr;
        uint64_t offset = 0;
        uint32_t count = 0;
        uint32_t done = 0;
        double queued = 0.0;
        double started = -1.0;
        double completed = 0.0;
        double seekTime = 0.0;
        double readTime = 0.0;
        BaseStream_Z* stream = nullptr;
    };

    /// 0, or 1 when an open or a close failed (the pass ends there).
    uint32_t RunOpenPass();
    uint32_t OpenOne(int index, const std::string& fullName, uint32_t flags);
    uint32_t RunReadPass();
    void DispatchReads();
    void DispatchOpens();
    void DropReadsOfFile(int openIndex);
    bool FileIsOpen(int openIndex) const;

    PlatformFile& files;
    Clock clock;

    /// Main thread and I/O thread: every field below up to the next lock. Taken after passLock.
    mutable std::mutex queueLock;
    OpenSlot openSlots[kMaxOpenSlots];
    int openCount = 0;
    ReadSlot readSlots[kMaxReadSlots];
    int readCount = 0;
    uint16_t nextReadId = 0;
    uint32_t ioError = 0;
    bool retryRequested = false;
    bool retryRunning = false;
    uint8_t errorFrames = 0;

    /// Held by the I/O thread for a whole pass and by Cancel, so that Cancel changes nothing while
    /// a chunk is being read into a caller's memory.
    std::mutex passLock;
    /// I/O thread only while it runs (under passLock); Shutdown closes them after the join.
    PlatformFileRecord openFiles[kMaxOpenSlots];

    /// I/O thread signals, main thread (and tests) wait: the pass-done event.
    std::mutex passDoneLock;
    std::condition_variable passDone;
    uint64_t passCount = 0;

    /// Set by Shutdown on the main thread, read by the I/O thread between passes.
    std::atomic<bool> quit{false};
    std::unique_ptr<JoinableThread> thread;
};
