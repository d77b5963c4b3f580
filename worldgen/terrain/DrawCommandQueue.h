#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/kernel/SlotPool.h"
#include "engine/render/LayerPrimitiveSet.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>

/// One command from the generation thread to the draw primitives of its context.
struct DrawCommand {
    WorldPrimitive primitive;   ///< create: a finished primitive; the command owns its block
    uint32_t kind;              ///< a DrawCommandQueue::Kind
    uint16_t slot;              ///< the handle slot the command acts on
    int16_t value;              ///< instance marker (kind 5)
    uint32_t words[4];          ///< kind 8
    float position[3];          ///< kinds 6 and 7
    uint32_t unused;
    float moveValue;            ///< kind 6
    Mat4x4 matrix;              ///< kind 9
    uint16_t poolNext;
    uint16_t poolPrev;
};

/// The locked queue through which the generation thread changes the draw primitives of its
/// context: producers post commands under the lock, the main thread applies them to its
/// LayerPrimitiveSet once per frame (and in every wait loop) through ConsumeDrawCommands.
/// Producers name primitives through handle slots (the primitive ids), which the consumer binds
/// to the primitive it creates. A producer waits, outside the lock, while more than the command
/// limit are queued.
class DrawCommandQueue {
public:
    enum class Kind : uint32_t {
        Create = 1, Release = 2, Hide = 3, Show = 4, SetMarker = 5, MoveWithValue = 6, Move = 7, SetWords = 8,
        SetMatrix = 9,
    };
    /// The largest draw-item capacity a 16-bit item link can number.
    static constexpr int32_t kMaxDrawItems = 65531;
    /// The command storage a consumed batch leaves behind at most.
    static constexpr uint16_t kKeptCommandCapacity = 256;

    DrawCommandQueue() = default;
    ~DrawCommandQueue();
    DrawCommandQueue(const DrawCommandQueue&) = delete;
    DrawCommandQueue& operator=(const DrawCommandQueue&) = delete;

    void SetCommandLimit(int32_t limit) { commandLimit = limit; }
    int32_t CommandLimit() const { return commandLimit; }
    /// Capacity min(requested, kMaxDrawItems) with room for capacity - 1 items: index 0 is
    /// never an item. The store holds at most LayerPrimitiveSet::kMaxPrimitives of them.
    void SizeDrawItems(int32_t requested);
    int32_t DrawItemCapacity() const { return drawItemCapacity; }
    int32_t DrawItemRoom() const { return drawItemCapacity > 0 ? drawItemCapacity - 1 : 0; }

    /// Guards the command list and the handle slots.
    std::mutex& Lock() { return lock; }
    /// With the lock held: a handle slot for a new item (item 0 until the create is applied); 0
    /// when none is left.
    uint16_t TakeHandleSlot();
    /// With the lock held: a new command of kind on slot, linked as the newest, to be filled by
    /// the caller; null when the command storage is at its cap (one log line per run).
    DrawCommand* NewCommand(Kind kind, uint16_t slot);
    /// With the lock held: while more commands are queued than the limit, leaves the lock, sleeps
    /// 10 ms and takes it again, so that the main thread can drain them.
    void WaitForRoom(std::unique_lock<std::mutex>& held);
    /// Called on the main thread with each primitive a create has just put into the store (the
    /// generated world attaches the game objects of decor meshes there).
    void SetCreatedHook(std::function<void(WorldPrimitive&)> hook) { createdHook = std::move(hook); }
    /// Replaces the 10 ms sleep of WaitForRoom (tests count or hand over instead).
    void SetRoomSleep(std::function<void()> sleep) { roomSleep = std::move(sleep); }
    /// A producer's post: the lock, room, one command of kind on slot. False when it was dropped.
    bool Post(Kind kind, uint16_t slot);
    /// The same for a transform (kind 9), with the lock already held and room made by the caller.
    bool QueueMatrix(uint16_t slot, const Mat4x4& matrix);
    /// A producer's create: the lock, room, a handle slot and the create of primitive, whose
    /// block the queue takes over. The slot; 0 when none was left (the primitive destroyed).
    uint16_t PostCreate(WorldPrimitive& primitive);

    /// Main thread: applies every queued command, oldest first, then cuts the command storage to
    /// kKeptCommandCapacity. A create the store cannot take is destroyed.
    void ConsumeDrawCommands();
    /// Main thread, while stopping: drops every command (a create leaves its slot at item 0 and
    /// its primitive destroyed, a release frees its slot) and frees the command storage.
    void DiscardDrawCommands();
    /// Under the lock: more commands queued than the limit.
    bool IsDrawQueueFull();
    /// Empties the commands, the handle slots and the store (each primitive removed).
    void EmptyAll();
    /// Main thread: the frame's draw lists change sides (the drawing fills them in); counted.
    void SwapFrameLists() { ++frameSwaps; }
    uint32_t FrameSwaps() const { return frameSwaps; }

    /// Main thread (the consumer's side).
    LayerPrimitiveSet& Store() { return store; }
    /// With the lock held, or on the main thread once the producer has stopped.
    uint16_t SlotItem(uint16_t slot) const { return handleSlots.IsLinked(slot) ? handleSlots[slot].item : 0; }
    bool IsHandleSlot(uint16_t slot) const { return handleSlots.IsLinked(slot); }
    uint16_t CommandCount() const { return commands.GetUsedCount(); }
    /// Takes the lock: the queued commands counted by kind (index = kind, 0 unused).
    std::array<uint32_t, 10> CountByKind();
    uint16_t CommandCapacity() const { return commands.GetCapacity(); }

private:
    struct HandleSlot {
        uint16_t item;
        uint16_t poolNext;
        uint16_t poolPrev;
    };

    void Apply(DrawCommand& command);

    int32_t commandLimit = 0;
    int32_t drawItemCapacity = 0;
    std::mutex lock;
    /// Guarded by lock: the generation thread queues, the main thread consumes.
    SlotPool<DrawCommand> commands;
    SlotPool<HandleSlot> handleSlots;
    std::function<void()> roomSleep;
    std::function<void(WorldPrimitive&)> createdHook;
    /// Main thread only.
    LayerPrimitiveSet store;
    uint32_t frameSwaps = 0;
};
