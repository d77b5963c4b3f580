#include "worldgen/terrain/DrawCommandQueue.h"

#include "engine/kernel/Log_Z.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<bool> gDrawCommandsFullLogged{false};

} // namespace

void DrawCommandQueue::SizeDrawItems(int32_t requested)
{
    drawItemCapacity = std::clamp(requested, 0, kMaxDrawItems);
    store.SetItemRoom(DrawItemRoom());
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
    command.kind = static_cast<uint32_t>(kind);
    command.slot = slot;
    return &command;
}

uint16_t DrawCommandQueue::QueueCreate(const DrawItemBody& body)
{
    std::lock_guard<std::mutex> guard(lock);
    const uint16_t slot = TakeHandleSlot();
    if (slot == 0)
        return 0;
    DrawCommand* command = NewCommand(Kind::Create, slot);
    if (!command) {
        handleSlots.Free(slot);
        return 0;
    }
    command->body = body;
    return slot;
}

void DrawCommandQueue::Apply(const DrawCommand& command)
{
    if (!handleSlots.IsLinked(command.slot))
        return;
    const uint16_t item = handleSlots[command.slot].item;
    const Vec3f position(command.position[0], command.position[1], command.position[2]);
    switch (static_cast<Kind>(command.kind)) {
    case Kind::Create:
        handleSlots[command.slot].item = store.Create(command.body);
        break;
    case Kind::Release:
        store.Release(item);
        handleSlots.Free(command.slot);
        break;
    case Kind::Hide:
        store.Hide(item);
        break;
    case Kind::Show:
        store.Show(item);
        break;
    case Kind::SetMarker:
        if (store.IsItem(item))
            store.Item(item).body.instanceMarker = static_cast<uint16_t>(command.value);
        break;
    case Kind::MoveWithValue:
        store.Move(item, position, command.moveValue);
        break;
    case Kind::Move:
        store.Move(item, position);
        break;
    case Kind::SetWords:
        if (store.IsItem(item))
            std::copy(std::begin(command.words), std::end(command.words), store.Item(item).body.words);
        break;
    case Kind::SetMatrix:
        if (store.IsItem(item)) {
            store.Item(item).body.matrix = command.matrix;
            store.Move(item, command.matrix.Translation());
        }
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
    commands.ShrinkEmpty(std::max<uint16_t>(kKeptCommandCapacity, uint16_t(commands.GetUsedCount() + 1)));
}

void DrawCommandQueue::DiscardDrawCommands()
{
    std::lock_guard<std::mutex> guard(lock);
    for (uint16_t index = commands.GetTail(); index != 0; index = commands.GetTail()) {
        const DrawCommand& command = commands[index];
        if (handleSlots.IsLinked(command.slot)) {
            if (command.kind == static_cast<uint32_t>(Kind::Create))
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
    commands.Clear(false);
    handleSlots.Clear(false);
    store.Clear();
}
