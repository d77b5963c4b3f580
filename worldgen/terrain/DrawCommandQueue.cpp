/*
 * Carries primitive changes from producers to the store: a post waits for room and links a pooled
 * command, and the consuming thread applies commands oldest first and frees them. A handle slot is
 * taken when a create is posted, bound to a store item when that create is applied, and freed when
 * its release is applied or discarded. One mutex guards commands and slots alike. A queued create
 * owns its primitive, so a path that drops one must destroy it.
 */
#include "worldgen/terrain/DrawCommandQueue.h"

#include "engine/kernel/Log_Z.h"
#include "engine/kernel/Thread_Z.h"

#include <algorithm>
#include <atomic>

namespace {

// Shared by all queues in the process, so the message appears once, whichever queue fills first.
std::atomic<bool> gDrawCommandsFullLogged{false};
constexpr uint64_t kRoomSleepMicroseconds = 10000;

bool IsCreate(const DrawCommand& command)
{
    return command.kind == static_cast<uint32_t>(DrawCommandQueue::Kind::Create);
}

} // namespace

void DrawCommandQueue::SizeDrawItems(int32_t requested)
{
    drawItemCapacity = std::clamp(requested, 0, kMaxDrawItems);
}

void DrawCommandQueue::WaitForRoom(std::unique_lock<std::mutex>& held)
{
    // The test is strict: with a limit of 100, a post still goes in when 100 are queued, and the
    // next one waits at 101. The lock is dropped for the sleep because the consumer needs it to
    // drain the queue.
    while (commands.GetUsedCount() > commandLimit) {
        held.unlock();
        if (roomSleep)
            roomSleep();
        else
            Thread_Z::Sleep(kRoomSleepMicroseconds);
        held.lock();
    }
}

bool DrawCommandQueue::Post(Kind kind, uint16_t slot)
{
    std::unique_lock<std::mutex> held(lock);
    WaitForRoom(held);
    return NewCommand(kind, slot) != nullptr;
}

bool DrawCommandQueue::QueueMatrix(uint16_t slot, const Mat4x4& matrix)
{
    DrawCommand* command = NewCommand(Kind::SetMatrix, slot);
    if (command != nullptr)
        command->matrix = matrix;
    return command != nullptr;
}

uint16_t DrawCommandQueue::TakeHandleSlot()
{
    return handleSlots.Take();
}

DrawCommand* DrawCommandQueue::NewCommand(Kind kind, uint16_t slot)
{
    const uint16_t index = commands.Take();
    if (index == 0) {
        if (!gDrawCommandsFullLogged.exchange(true))
            LogF(kLogChannel, 0, ">? DrawCommandQueue: 65530 draw commands queued, a command is dropped");
        return nullptr;
    }
    DrawCommand& command = commands[index];
    // Only kind and slot are set here; the caller must fill the payload before it lets go of the
    // lock, or the consumer could apply a half-written command.
    command.kind = static_cast<uint32_t>(kind);
    command.slot = slot;
    return &command;
}

uint16_t DrawCommandQueue::PostCreate(WorldPrimitive& primitive)
{
    std::unique_lock<std::mutex> held(lock);
    WaitForRoom(held);
    const uint16_t slot = TakeHandleSlot();
    DrawCommand* command = slot != 0 ? NewCommand(Kind::Create, slot) : nullptr;
    if (command == nullptr) {
        // The slot goes back, since no queued command refers to it and the caller never learns its
        // number.
        if (slot != 0)
            handleSlots.Free(slot);
        primitive.Destroy();
        return 0;
    }
    command->primitive = primitive;
    primitive.Reset();   // the command owns the blocks now
    return slot;
}

void DrawCommandQueue::Apply(DrawCommand& command)
{
    // An earlier release may have freed the slot; the command is then dropped, but a create's
    // primitive must still be destroyed.
    if (!handleSlots.IsLinked(command.slot)) {
        if (IsCreate(command))
            command.primitive.Destroy();
        return;
    }
    const uint16_t item = handleSlots[command.slot].item;
    const float* p = command.position;
    switch (static_cast<Kind>(command.kind)) {
    case Kind::Create:
        // The store takes the primitive over, block and all; one it cannot take is ours to free.
        handleSlots[command.slot].item = store.AddPrimitive(command.primitive);
        // The slot stays linked even at item 0, until a release frees it. The hook runs with the
        // queue's lock held, so it must not call methods that take it.
        if (handleSlots[command.slot].item == 0)
            command.primitive.Destroy();
        else if (createdHook)
            createdHook(store.Primitive(handleSlots[command.slot].item));
        break;
    case Kind::Release:
        store.RemovePrimitive(item);
        handleSlots.Free(command.slot);
        break;
    case Kind::Hide:
        store.HidePrimitive(item);
        break;
    case Kind::Show:
        store.ShowPrimitive(item);
        break;
    case Kind::SetMarker:
        store.SetPrimitiveParam(item, static_cast<uint16_t>(command.value));
        break;
    case Kind::MoveWithValue:
        store.SetPrimitiveSphere(item, p[0], p[1], p[2], command.moveValue);
        break;
    case Kind::Move:
        store.SetPrimitiveCentre(item, p[0], p[1], p[2]);
        break;
    case Kind::SetWords:
        store.SetPrimitiveWords(item, command.words);
        break;
    case Kind::SetMatrix:
        store.SetPrimitiveTransform(item, command.matrix);
        break;
    }
}

void DrawCommandQueue::ConsumeDrawCommands()
{
    std::lock_guard<std::mutex> guard(lock);
    for (uint16_t index = commands.GetTail(); index != 0; index = commands.GetTail()) {
        Apply(commands[index]);
        commands.Free(index);
    }
    commands.Clear(false);
    // The list is empty by now, so this asks for max(256, 0 + 1) = 256.
    commands.ShrinkEmpty(std::max<uint16_t>(kKeptCommandCapacity, uint16_t(commands.GetUsedCount() + 1)));
}

void DrawCommandQueue::DiscardDrawCommands()
{
    std::lock_guard<std::mutex> guard(lock);
    for (uint16_t index = commands.GetTail(); index != 0; index = commands.GetTail()) {
        DrawCommand& command = commands[index];
        if (IsCreate(command))
            command.primitive.Destroy();
        if (handleSlots.IsLinked(command.slot)) {
            // A dropped create leaves its slot linked, so the producer's id can still be released;
            // a dropped release frees the slot itself. The store is not touched here.
            if (IsCreate(command))
                handleSlots[command.slot].item = 0;
            else if (command.kind == static_cast<uint32_t>(Kind::Release))
                handleSlots.Free(command.slot);
        }
        commands.Free(index);
    }
    commands.Clear(true);
}

bool DrawCommandQueue::IsDrawQueueFull()
{
    std::lock_guard<std::mutex> guard(lock);
    return commands.GetUsedCount() > commandLimit;
}

void DrawCommandQueue::EmptyAll()
{
    std::lock_guard<std::mutex> guard(lock);
    for (uint16_t index = commands.GetHead(); index != 0; index = commands.Next(index))
        if (IsCreate(commands[index]))
            commands[index].primitive.Destroy();
    commands.Clear(false);
    handleSlots.Clear(false);
    for (uint16_t index = store.Primitives().GetHead(); index != 0; index = store.Primitives().GetHead())
        store.RemovePrimitive(index);
}

DrawCommandQueue::~DrawCommandQueue()
{
    // No lock is taken, so other threads must be done with the queue by now.
    for (uint16_t index = commands.GetHead(); index != 0; index = commands.Next(index))
        if (IsCreate(commands[index]))
            commands[index].primitive.Destroy();
}

std::array<uint32_t, 10> DrawCommandQueue::CountByKind()
{
    std::array<uint32_t, 10> counts{};
    std::lock_guard<std::mutex> guard(lock);
    for (uint16_t index = commands.GetHead(); index != 0; index = commands.Next(index))
        if (commands[index].kind < counts.size())
            ++counts[commands[index].kind];
    return counts;
}
