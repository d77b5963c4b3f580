#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/kernel/SlotPool.h"
#include "engine/render/DrawPrimitiveStore.h"

#include <cstdint>
#include <mutex>

/// One command from the generation thread to the draw items of its context.
struct DrawCommand {
    DrawItemBody body;          ///< the new item's data (create)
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

/// The locked queue through which the generation thread changes the draw items of its context:
/// producers queue commands under the lock, the main thread applies them once per frame (and in
/// every wait loop) through ConsumeDrawCommands. Producers name items through handle slots, which
/// the consumer fills with the item it creates.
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

    void SetCommandLimit(int32_t limit) { commandLimit = limit; }
    int32_t CommandLimit() const { return commandLimit; }
    /// Capacity min(requested, kMaxDrawItems) with room for capacity - 1 items: index 0 is
    /// never an item.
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
    /// Takes the lock, a handle slot and queues the create of an item with body; the slot, 0 when
    /// none was left (nothing queued).
    uint16_t QueueCreate(const DrawItemBody& body);

    /// Main thread: applies every queued command, oldest first, then cuts the command storage to
    /// kKeptCommandCapacity.
    void ConsumeDrawCommands();
    /// Main thread, while stopping: drops every command (a create leaves its slot at item 0, a
    /// release frees its slot) and frees the command storage.
    void DiscardDrawCommands();
    /// Under the lock: more commands queued than the limit.
    bool IsDrawQueueFull();
    /// Empties the commands, the handle slots and the store.
    void EmptyAll();
    /// Main thread: the frame's draw lists change sides (the drawing fills them in); counted.
    void SwapFrameLists() { ++frameSwaps; }
    uint32_t FrameSwaps() const { return frameSwaps; }

    /// Main thread (the consumer's side).
    DrawPrimitiveStore& Store() { return store; }
    /// With the lock held, or on the main thread once the producer has stopped.
    uint16_t SlotItem(uint16_t slot) const { return handleSlots.IsLinked(slot) ? handleSlots[slot].item : 0; }
    bool IsHandleSlot(uint16_t slot) const { return handleSlots.IsLinked(slot); }
    uint16_t CommandCount() const { return commands.GetUsedCount(); }
    uint16_t CommandCapacity() const { return commands.GetCapacity(); }

private:
    struct HandleSlot {
        uint16_t item;
        uint16_t poolNext;
        uint16_t poolPrev;
    };

    void Apply(const DrawCommand& command);

    int32_t commandLimit = 0;
    int32_t drawItemCapacity = 0;
    std::mutex lock;
    /// Guarded by lock: the generation thread queues, the main thread consumes.
    SlotPool<DrawCommand> commands;
    SlotPool<HandleSlot> handleSlots;
    /// Main thread only.
    DrawPrimitiveStore store;
    uint32_t frameSwaps = 0;
};
