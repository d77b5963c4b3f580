/*
 * Runs submitted callbacks on worker threads, keeping every job in one fixed array of slots. The
 * slots are linked by index into a free list and a pending list; a running or done slot is in
 * neither. A slot goes from free to queued in Enqueue, to running in TakeNext, to done in MarkDone
 * and back to free in Recycle, so it stays taken until the driver recycles it. Lists and counters
 * change under one mutex, while callbacks run outside it.
 */
#include "worldgen/roads/RoadJobQueue.h"

#include <algorithm>
#include <chrono>
#include <thread>

RoadJobQueue::RoadJobQueue()
{
    ResetSlots();
}

RoadJobQueue::~RoadJobQueue()
{
    Stop();
}

// Links the slots into one free list, 0 to 1 to 2 and so on up to 255, whose next is -1. Jobs
// still queued are dropped without their callbacks being called. No worker may be running here,
// which is why Start calls Stop first.
void RoadJobQueue::ResetSlots()
{
    std::lock_guard<std::mutex> guard(lock);
    for (int32_t i = 0; i < kSlotCount; ++i) {
        Slot& slot = slots[static_cast<size_t>(i)];
        slot.state.store(kFree);
        slot.callback = nullptr;
        slot.userData = nullptr;
        slot.next = i + 1 < kSlotCount ? i + 1 : -1;
    }
    freeHead = 0;
    pendingTop = -1;
    pendingBottom = -1;
    pendingCount = 0;
    freeCount = kSlotCount;
    doneCount = 0;
}

bool RoadJobQueue::Start(void* workerParameter)
{
    return Start(&workerParameter, 1) == 1;
}

int32_t RoadJobQueue::Start(void* const* parameters, int32_t count)
{
    Stop();
    ResetSlots();
    parameter = count > 0 ? parameters[0] : nullptr;
    stopFlag.store(false);
    for (int32_t k = 0; k < std::min(count, kMaxWorkers); ++k) {
        auto worker = std::make_unique<Worker>();
        worker->queue = this;
        worker->parameter = parameters[k];
        worker->thread = std::make_unique<Thread_Z>();
        Thread_Z::SetupRecord record;
        record.callback = &RoadJobQueue::WorkerLoop;
        record.argument = worker.get();
        record.stackSize = kWorkerStackBytes;
        record.processorHint = k;
        record.priority = 2;
        record.runFlag = 1;
        worker->thread->Setup(record);
        if (!worker->thread->Start())
            break;
        // The thread holds a plain pointer to the Worker. Moving the unique_ptr leaves the object
        // where it is, so that pointer stays valid as the vector grows.
        workers.push_back(std::move(worker));
    }
    return WorkerCount();
}

// A worker checks the flag only between jobs: the job it is running is finished and marked done,
// while jobs not yet taken stay in the pending list.
void RoadJobQueue::Stop()
{
    if (workers.empty())
        return;
    {
        // Under the lock, so that a worker about to sleep sees the flag or gets the signal.
        std::lock_guard<std::mutex> guard(lock);
        stopFlag.store(true);
    }
    workQueued.notify_all();
    for (const std::unique_ptr<Worker>& worker : workers)
        worker->thread->Wait(Thread_Z::kWaitForever);
    workers.clear();
}

void RoadJobQueue::Yield()
{
    std::this_thread::yield();
}

void RoadJobQueue::WaitForDone()
{
    std::unique_lock<std::mutex> guard(lock);
    jobDone.wait_for(guard, std::chrono::milliseconds(kLongestWaitMs), [this] { return doneCount > 0; });
}

void RoadJobQueue::WaitForWork()
{
    std::unique_lock<std::mutex> guard(lock);
    workQueued.wait_for(guard, std::chrono::milliseconds(kLongestWaitMs),
                        [this] { return pendingTop >= 0 || stopFlag.load(); });
}

uint32_t RoadJobQueue::WorkerLoop(void* self)
{
    const auto& worker = *static_cast<Worker*>(self);
    RoadJobQueue& queue = *worker.queue;
    // The worker stays in this call until it is stopped: the thread wrapper gives up the time
    // slice between two calls, which on a busy machine can keep the worker off its core for a
    // whole turn of the scheduler between two jobs, thousands of times in a generation.
    while (!queue.stopFlag.load()) {
        if (!queue.ServeOne(worker.parameter))
            queue.WaitForWork();
    }
    return 0;
}

bool RoadJobQueue::ServeOne(void* workerParameter)
{
    const int32_t slot = TakeNext();
    if (slot < 0)
        return false;
    // Read without the lock: a running slot is in no list and Recycle refuses it, so its callback
    // and userData stay put until MarkDone.
    Slot& job = slots[static_cast<size_t>(slot)];
    job.callback(workerParameter, job.userData);
    MarkDone(slot);
    return true;
}

int32_t RoadJobQueue::TakeFree(Callback callback, void* userData)
{
    if (freeHead < 0)
        return -1;
    const int32_t index = freeHead;
    Slot& slot = slots[static_cast<size_t>(index)];
    freeHead = slot.next;
    --freeCount;
    slot.callback = callback;
    slot.userData = userData;
    slot.next = -1;
    return index;
}

int32_t RoadJobQueue::Submit(Callback callback, void* userData)
{
    return Enqueue(callback, userData, false);
}

int32_t RoadJobQueue::SubmitLast(Callback callback, void* userData)
{
    return Enqueue(callback, userData, true);
}

int32_t RoadJobQueue::Enqueue(Callback callback, void* userData, bool last)
{
    std::unique_lock<std::mutex> guard(lock);
    const int32_t index = TakeFree(callback, userData);
    if (index < 0)
        return -1;
    Slot& slot = slots[static_cast<size_t>(index)];
    // On an empty queue, Submit of A, Submit of B and SubmitLast of C give the order B, A, C if
    // none is taken meanwhile.
    if (!last) {
        slot.next = pendingTop;
        pendingTop = index;
        if (pendingBottom < 0)
            pendingBottom = index;
    } else {
        if (pendingBottom >= 0)
            slots[static_cast<size_t>(pendingBottom)].next = index;
        else
            pendingTop = index;
        pendingBottom = index;
    }
    ++pendingCount;
    // Set before the lock is let go: later, it could overwrite the kRunning of a worker that had
    // already taken the slot.
    slot.state.store(kQueued);
    // Signalled once the lock is let go: a worker woken under it would only wait for it again.
    guard.unlock();
    workQueued.notify_one();
    return index;
}

// Scans the atomic states without the lock. The result is the lowest index, not the job that
// finished first.
int32_t RoadJobQueue::FindDone() const
{
    for (int32_t i = 0; i < kSlotCount; ++i) {
        if (slots[static_cast<size_t>(i)].state.load() == kDone)
            return i;
    }
    return -1;
}

void RoadJobQueue::Recycle(int32_t slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    std::lock_guard<std::mutex> guard(lock);
    Slot& job = slots[static_cast<size_t>(slot)];
    // A second Recycle of the same slot finds it free and ends here; linking it in twice would
    // make the free list loop.
    if (job.state.load() != kDone)
        return;
    job.next = freeHead;
    freeHead = slot;
    ++freeCount;
    --doneCount;
    job.state.store(kFree);
}

int32_t RoadJobQueue::TakeNext()
{
    std::lock_guard<std::mutex> guard(lock);
    if (pendingTop < 0)
        return -1;
    const int32_t index = pendingTop;
    Slot& slot = slots[static_cast<size_t>(index)];
    pendingTop = slot.next;
    // With the last job taken, the bottom must be cleared too, or SubmitLast would link its job
    // behind a slot no longer queued.
    if (pendingTop < 0)
        pendingBottom = -1;
    slot.next = -1;
    --pendingCount;
    slot.state.store(kRunning);
    return index;
}

void RoadJobQueue::MarkDone(int32_t slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    std::unique_lock<std::mutex> guard(lock);
    Slot& job = slots[static_cast<size_t>(slot)];
    if (job.state.load() != kRunning)
        return;
    job.state.store(kDone);
    // With five jobs still queued, a job's end is only counted; with one or none, the driver is
    // woken as well.
    ++doneCount;
    // While more jobs wait, the workers go on with them and the driver can sleep on.
    const bool wake = pendingCount <= kWakeAtPending;
    guard.unlock();
    if (wake)
        jobDone.notify_all();
}

bool RoadJobQueue::RunOne()
{
    return ServeOne(parameter);
}

int32_t RoadJobQueue::FreeCount() const
{
    std::lock_guard<std::mutex> guard(lock);
    return freeCount;
}

uint8_t RoadJobQueue::SlotState(int32_t slot) const
{
    if (slot < 0 || slot >= kSlotCount)
        return kFree;
    return slots[static_cast<size_t>(slot)].state.load();
}

void* RoadJobQueue::UserData(int32_t slot) const
{
    if (slot < 0 || slot >= kSlotCount)
        return nullptr;
    // userData is a plain pointer that TakeFree writes under the lock, so it is read under it too.
    // Recycle leaves the old value in place.
    std::lock_guard<std::mutex> guard(lock);
    return slots[static_cast<size_t>(slot)].userData;
}
