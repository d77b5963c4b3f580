#pragma once

#include "engine/kernel/Thread_Z.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

/// The road generator's job queue: 256 job slots served by worker threads (Thread_Z), each of
/// which hands the jobs it runs its own worker parameter (a worker of the generation). The driver
/// submits jobs to the front of the queue (Submit) or to its back (SubmitLast),
/// collects finished slots with FindDone and recycles them. Slot states are atomics and every
/// list change happens under the queue's mutex, so the driver may poll while the worker runs.
/// Neither side spins while it waits: an idle worker sleeps until a job is queued or it is
/// stopped, and the driver can sleep while the workers have queued jobs left (WaitForDone).
class RoadJobQueue {
public:
    using Callback = void (*)(void* workerParameter, void* userData);

    static constexpr int32_t kSlotCount = 256;
    static constexpr uint8_t kFree = 0;
    static constexpr uint8_t kQueued = 1;
    static constexpr uint8_t kRunning = 2;
    static constexpr uint8_t kDone = 3;
    static constexpr uint32_t kWorkerStackBytes = 0x80000;
    static constexpr int32_t kMaxWorkers = 8;

    RoadJobQueue();
    ~RoadJobQueue();
    RoadJobQueue(const RoadJobQueue&) = delete;
    RoadJobQueue& operator=(const RoadJobQueue&) = delete;

    /// Stops running workers, frees every slot and starts one worker that passes workerParameter
    /// to the jobs. False when the platform could not start the thread (jobs then run only
    /// through RunOne).
    bool Start(void* workerParameter);
    /// The same with count workers (at most kMaxWorkers), worker k passing parameters[k]: the
    /// number started, which stops at the first the platform could not start. RunOne passes
    /// parameters[0].
    int32_t Start(void* const* parameters, int32_t count);
    /// Asks the workers to stop and waits, without limit, for their running jobs and their end.
    void Stop();
    /// The worker threads running.
    int32_t WorkerCount() const { return static_cast<int32_t>(workers.size()); }
    /// Queues a job in the first free slot, to be taken before every job queued so far: its slot
    /// number, -1 when all 256 are taken.
    int32_t Submit(Callback callback, void* userData);
    /// The same, but the job is taken after every job queued so far.
    int32_t SubmitLast(Callback callback, void* userData);
    /// The lowest slot whose job is done, -1 when none.
    int32_t FindDone() const;
    /// Frees a done slot; any other slot is left as it is.
    void Recycle(int32_t slot);
    /// Pops the job at the front of the queue and marks it running: its slot, -1 when none waits.
    int32_t TakeNext();
    /// Marks a running slot done.
    void MarkDone(int32_t slot);
    /// Runs the next queued job on the calling thread with the first worker parameter. False when
    /// none.
    bool RunOne();

    int32_t FreeCount() const;
    uint8_t SlotState(int32_t slot) const;
    void* UserData(int32_t slot) const;
    bool AllFree() const { return FreeCount() == kSlotCount; }

    /// Gives up the calling thread's time slice.
    static void Yield();
    /// What the driver does while it waits for the workers: returns at once when some slot is
    /// done, else sleeps until a job ends with at most kWakeAtPending jobs queued, or at most
    /// kLongestWaitMs, after which the caller looks again. A job that ends while more wait leaves
    /// the driver asleep: woken for each, it would take a worker's core from it thousands of
    /// times a generation only to find the workers still busy.
    void WaitForDone();
    /// The most jobs still queued when a job's end wakes the driver, so that it queues more
    /// before the workers run out.
    static constexpr int32_t kWakeAtPending = 1;

    /// The longest sleep of a waiting side before it looks again: a guard only, as every change
    /// it waits for wakes it.
    static constexpr int32_t kLongestWaitMs = 50;

private:
    struct Slot {
        std::atomic<uint8_t> state{kFree};
        Callback callback = nullptr;
        void* userData = nullptr;
        int32_t next = -1;
    };

    /// One worker thread and the parameter it passes.
    struct Worker {
        RoadJobQueue* queue = nullptr;
        void* parameter = nullptr;
        std::unique_ptr<Thread_Z> thread;
    };

    static uint32_t WorkerLoop(void* self);
    bool ServeOne(void* workerParameter);
    /// The worker's sleep while no job is queued and it is not asked to stop.
    void WaitForWork();
    void ResetSlots();
    /// Takes a free slot for a job (the caller holds the lock): its number, -1 when none is free.
    int32_t TakeFree(Callback callback, void* userData);
    /// Submit (to the front) or SubmitLast (to the back).
    int32_t Enqueue(Callback callback, void* userData, bool last);

    std::array<Slot, kSlotCount> slots;
    mutable std::mutex lock;
    /// Signalled when a job is queued or the worker is asked to stop (the change is made under the
    /// lock, the signal given after it is let go).
    std::condition_variable workQueued;
    /// Signalled, as workQueued, when a job is done and the driver should look (WaitForDone).
    std::condition_variable jobDone;
    int32_t freeHead = -1;
    int32_t pendingTop = -1;
    /// The queued job taken last, -1 when none waits.
    int32_t pendingBottom = -1;
    int32_t freeCount = 0;
    /// Jobs queued and not taken yet.
    int32_t pendingCount = 0;
    /// Slots in the done state.
    int32_t doneCount = 0;
    /// The parameter RunOne passes.
    void* parameter = nullptr;
    std::atomic<bool> stopFlag{false};
    std::vector<std::unique_ptr<Worker>> workers;
};
