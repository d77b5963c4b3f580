#include "worldgen/roads/RoadJobQueue.h"

#include <thread>

RoadJobQueue::RoadJobQueue()
{
    ResetSlots();
}

RoadJobQueue::~RoadJobQueue()
{
    Stop();
}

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
    freeCount = kSlotCount;
}

bool RoadJobQueue::Start(void* workerParameter)
{
    Stop();
    ResetSlots();
    parameter = workerParameter;
    stopFlag.store(false);
    worker = std::make_unique<Thread_Z>();
    Thread_Z::SetupRecord record;
    record.callback = &RoadJobQueue::WorkerLoop;
    record.argument = this;
    record.stackSize = kWorkerStackBytes;
    record.processorHint = 0;
    record.priority = 2;
    record.runFlag = 1;
    worker->Setup(record);
    return worker->Start();
}

void RoadJobQueue::Stop()
{
    if (!worker)
        return;
    stopFlag.store(true);
    worker->Wait(Thread_Z::kWaitForever);
    worker.reset();
}

void RoadJobQueue::Yield()
{
    std::this_thread::yield();
}

uint32_t RoadJobQueue::WorkerLoop(void* self)
{
    auto& queue = *static_cast<RoadJobQueue*>(self);
    if (queue.stopFlag.load())
        return 0;
    if (!queue.ServeOne())
        Yield();
    return queue.stopFlag.load() ? 0u : 1u;
}

bool RoadJobQueue::ServeOne()
{
    const int32_t slot = TakeNext();
    if (slot < 0)
        return false;
    Slot& job = slots[static_cast<size_t>(slot)];
    job.callback(parameter, job.userData);
    MarkDone(slot);
    return true;
}

int32_t RoadJobQueue::Submit(Callback callback, void* userData)
{
    std::lock_guard<std::mutex> guard(lock);
    if (freeHead < 0)
        return -1;
    const int32_t index = freeHead;
    Slot& slot = slots[static_cast<size_t>(index)];
    freeHead = slot.next;
    --freeCount;
    slot.callback = callback;
    slot.userData = userData;
    slot.next = pendingTop;
    pendingTop = index;
    slot.state.store(kQueued);
    return index;
}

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
    if (job.state.load() != kDone)
        return;
    job.next = freeHead;
    freeHead = slot;
    ++freeCount;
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
    slot.next = -1;
    slot.state.store(kRunning);
    return index;
}

void RoadJobQueue::MarkDone(int32_t slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    std::lock_guard<std::mutex> guard(lock);
    Slot& job = slots[static_cast<size_t>(slot)];
    if (job.state.load() == kRunning)
        job.state.store(kDone);
}

bool RoadJobQueue::RunOne()
{
    return ServeOne();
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
    std::lock_guard<std::mutex> guard(lock);
    return slots[static_cast<size_t>(slot)].userData;
}
