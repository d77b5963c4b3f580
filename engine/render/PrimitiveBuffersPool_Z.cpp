/*
 * Tracks which ranges of large buffers are free and which are handed out, without touching the
 * memory itself. Adding a buffer enters it as one free block. Taking a range removes the
 * best-fitting block from its class's tree, splits off the remainder and records the range in a
 * hash map. Releasing looks the range up in that map, merges it with free neighbours and puts the
 * result back in the tree. Between calls, each free block has one tree node and each used block
 * one occupied map slot.
 */
#include "engine/render/PrimitiveBuffersPool_Z.h"

#include "engine/kernel/Log_Z.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>

/// A contiguous range of a buffer; the blocks of a buffer cover it in address order.
struct PrimitiveBuffersPool_Z::Block {
    uint32_t start;
    uint32_t end;
    // A flag, 0 while free and 1 once handed out, unlike the byte count of the same name in a
    // buffer record.
    uint32_t used;
    Block* next;
    Block* prev;
};

struct PrimitiveBuffersPool_Z::Buffer {
    Buffer* next;                       ///< towards older buffers of the group
    Buffer* prev;
    uint32_t start;
    uint32_t end;
    uint32_t used;                      ///< bytes handed out
    void* handle;
    // Null for a buffer of no bytes. Splits and merges keep the block at the lower address, so
    // this pointer never needs updating.
    Block* first;
    Group* group;
};

/// A free block in its class's tree: ordered by size, then by the block's address; child[1]
/// holds the greater keys, count[i] the nodes under child[i].
struct PrimitiveBuffersPool_Z::TreeNode {
    // Copy of the block's length, by which the tree is searched: take the node out before changing
    // the block's start or end, or the search for it goes astray.
    uint32_t size;
    Buffer* buffer;
    Block* block;
    uint32_t count[2];
    TreeNode* child[2];
};

struct PrimitiveBuffersPool_Z::MapSlot {
    // Searches stop only at a never-used slot. A released slot needs its own state, or entries
    // that had probed past it would no longer be found.
    enum : uint32_t { kNeverUsed, kOccupied, kRemoved };
    const void* buffer = nullptr;
    uint32_t offset = 0;
    uint32_t state = kNeverUsed;
    Buffer* record = nullptr;
    Block* block = nullptr;
};

/// Elements handed out from chunks of N, each element remembering its chunk so that a chunk
/// whose elements are all free can be given back; addresses stay put while in use.
template <class T, uint32_t N>
class PrimitiveBuffersPool_Z::ChunkStore {
public:
    T* Take()
    {
        if (freeList == nullptr)
            AddChunk();
        Slot* slot = freeList;
        freeList = slot->nextFree;
        ++slot->chunk->inUse;
        peak = std::max(peak, ++inUse);
        slot->value = T{};
        return &slot->value;
    }

    void Give(T* value)
    {
        // The cast works only while value is the first member of Slot, so that both share one
        // address.
        Slot* slot = reinterpret_cast<Slot*>(value);
        --slot->chunk->inUse;
        --inUse;
        slot->nextFree = freeList;
        freeList = slot;
    }

    /// Frees the chunks none of whose elements is in use; the free list loses their slots.
    void ReleaseEmptyChunks()
    {
        // Slots of empty chunks must leave the free list before the chunks are deleted, or the
        // list would point into freed memory. An empty chunk has all its slots on this list, so
        // one walk finds them all.
        Slot** link = &freeList;
        while (*link != nullptr) {
            if ((*link)->chunk->inUse == 0)
                *link = (*link)->nextFree;
            else
                link = &(*link)->nextFree;
        }
        std::erase_if(chunks, [](const std::unique_ptr<Chunk>& c) { return c->inUse == 0; });
    }

    uint32_t InUse() const { return inUse; }
    uint32_t Peak() const { return peak; }

private:
    struct Chunk;
    struct Slot {
        T value;
        Slot* nextFree;
        Chunk* chunk;
    };
    struct Chunk {
        Slot slots[N];
        uint32_t inUse = 0;
    };

    void AddChunk()
    {
        chunks.push_back(std::make_unique<Chunk>());
        Chunk& chunk = *chunks.back();
        // Counting down leaves slot 0 at the head, so a new chunk is handed out in address order.
        for (uint32_t i = N; i-- > 0;) {
            chunk.slots[i].chunk = &chunk;
            chunk.slots[i].nextFree = freeList;
            freeList = &chunk.slots[i];
        }
    }

    std::vector<std::unique_ptr<Chunk>> chunks;
    Slot* freeList = nullptr;
    uint32_t inUse = 0;
    uint32_t peak = 0;
};

/// A class's buffers (newest first) and its free-range tree, whose nodes come from pages of 128
/// with a free list of their own.
struct PrimitiveBuffersPool_Z::Group {
    Buffer* head = nullptr;
    TreeNode* root = nullptr;
    std::unique_ptr<ChunkStore<TreeNode, 128>> nodes;
};

namespace {

using Pool = PrimitiveBuffersPool_Z;
using Node = Pool::TreeNode;

// The address breaks ties between equal sizes, so no two keys are equal and a removal can find its
// exact block.
bool Greater(uint32_t size, const Pool::Block* block, const Node& node)
{
    if (size != node.size)
        return size > node.size;
    return reinterpret_cast<uintptr_t>(block) > reinterpret_cast<uintptr_t>(node.block);
}

uint32_t Weight(const Node* node)
{
    return node == nullptr ? 0 : node->count[0] + node->count[1] + 1;
}

// Lifts the child on side into the node's place and returns it; counts are those of the
// subtrees as they stand.
Node* RotateUp(Node* node, int side)
{
    Node* lifted = node->child[side];
    node->child[side] = lifted->child[1 - side];
    node->count[side] = lifted->count[1 - side];
    lifted->child[1 - side] = node;
    // Must follow the update of the node's own count, or the weight would still include the lifted
    // subtree.
    lifted->count[1 - side] = Weight(node);
    return lifted;
}

// Balances on the way down, so no parent pointers or second pass are needed. A side may receive a
// node only while it holds at most twice the other side plus one; otherwise a rotation lifts the
// heavy side and the same link is examined again. With 2 nodes against 0, 2 exceeds 2 x 0 + 1, so
// the tree is first rotated to 1 and 1.
void TreeInsert(Node*& root, Node* added)
{
    Node** link = &root;
    while (*link != nullptr) {
        Node* node = *link;
        const int side = Greater(added->size, added->block, *node) ? 1 : 0;
        if (node->count[side] <= 2 * node->count[1 - side] + 1) {
            ++node->count[side];
            link = &node->child[side];
            continue;
        }
        Node* heavy = node->child[side];
        // When the inner grandchild is the heavier, a single rotation would only move the excess
        // to the other side, so the inner one is lifted first.
        if (heavy->count[1 - side] > heavy->count[side])
            node->child[side] = RotateUp(heavy, 1 - side);
        *link = RotateUp(node, side);
    }
    added->count[0] = added->count[1] = 0;
    added->child[0] = added->child[1] = nullptr;
    *link = added;
}

// Takes the node of (size, block) out of the tree and returns it.
Node* TreeRemove(Node*& root, uint32_t size, const Pool::Block* block)
{
    Node** link = &root;
    // The block must be in the tree under exactly this size: counts are lowered along the way, and
    // the walk relies on meeting the block before a null link.
    while ((*link)->block != block) {
        Node* node = *link;
        const int side = Greater(size, block, *node) ? 1 : 0;
        --node->count[side];
        link = &node->child[side];
    }
    Node* node = *link;
    // A node with two children is sunk: its heavier child takes its place until at most one child
    // remains, which can then be linked in its stead.
    while (node->child[0] != nullptr && node->child[1] != nullptr) {
        const int side = node->count[1] > node->count[0] ? 1 : 0;
        Node* lifted = node->child[side];
        node->child[side] = lifted->child[1 - side];
        node->count[side] = lifted->count[1 - side];
        lifted->child[1 - side] = node;
        // No plus one as in Weight, because the node itself is about to leave this subtree.
        lifted->count[1 - side] = node->count[0] + node->count[1];
        *link = lifted;
        link = &lifted->child[1 - side];
    }
    *link = node->child[0] != nullptr ? node->child[0] : node->child[1];
    return node;
}

// The smallest free block of at least size bytes: the first of that exact size met.
Node* BestFit(Node* node, uint32_t size)
{
    // Each node that is large enough becomes the best so far, and the search turns to smaller
    // ones. With sizes 64, 128 and 256 under root 128, a request for 100 notes 128, goes left,
    // finds 64 too small and returns 128.
    Node* best = nullptr;
    while (node != nullptr) {
        if (size > node->size) {
            node = node->child[1];
            continue;
        }
        best = node;
        if (size == node->size)
            break;
        node = node->child[0];
    }
    return best;
}

void InsertFree(Pool::Group& group, Pool::Buffer* buffer, Pool::Block* block)
{
    Node* node = group.nodes->Take();
    node->size = block->end - block->start;
    node->buffer = buffer;
    node->block = block;
    TreeInsert(group.root, node);
}

void RemoveFree(Pool::Group& group, Pool::Block* block)
{
    group.nodes->Give(TreeRemove(group.root, block->end - block->start, block));
}

// Offsets are multiples of a vertex size and buffers lie at aligned addresses, so the low bits of
// (offset XOR pointer) alone would crowd a few slots: the key is mixed by a multiplication and
// the slot taken from its top bits.
uint32_t MapSlotOf(const void* buffer, uint32_t offset, size_t capacity)
{
    const auto bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(buffer));
    const uint64_t key = ((bits ^ (bits >> 32)) * 0x9E3779B97F4A7C15ull + offset) * 0xC2B2AE3D27D4EB4Full;
    // For 32 slots the shift is 64 - 5 = 59, which leaves the top 5 bits, 0 to 31. A capacity of 1
    // would shift by 64, which is undefined, hence the separate case.
    return capacity <= 1 ? 0u : static_cast<uint32_t>(key >> (64 - std::countr_zero(capacity)));
}

// Gives 1 for 0, 32 for 32 and 64 for 33; n may be at most 2^31, the largest power of two the type
// holds.
uint32_t PowerOfTwoAtLeast(uint32_t n)
{
    uint32_t p = 1;
    while (p < n)
        p *= 2;
    return p;
}

// Walks a tree in order, checking its keys and counts; false on the first fault.
bool CheckSubtree(const Node* node, const Node*& last, uint32_t& nodes)
{
    if (node == nullptr)
        return true;
    // The node count runs over the whole tree, so differences give the size of each subtree. The
    // last node is carried through the recursion, so each key is compared with its in-order
    // predecessor and not just its parent.
    const uint32_t before = nodes;
    if (!CheckSubtree(node->child[0], last, nodes) || nodes - before != node->count[0])
        return false;
    if (last != nullptr && !Greater(node->size, node->block, *last))
        return false;
    if (node->block->used != 0 || node->size != node->block->end - node->block->start)
        return false;
    last = node;
    const uint32_t middle = ++nodes;
    return CheckSubtree(node->child[1], last, nodes) && nodes - middle == node->count[1];
}

} // namespace

PrimitiveBuffersPool_Z::PrimitiveBuffersPool_Z()
    : blocks(std::make_unique<ChunkStore<Block, 256>>()),
      buffers(std::make_unique<ChunkStore<Buffer, 128>>()),
      groups(std::make_unique<ChunkStore<Group, 8>>())
{
}

// Defined here because deleting the chunk stores needs their full type, which the header only
// declares. The buffers behind the handles are not released.
PrimitiveBuffersPool_Z::~PrimitiveBuffersPool_Z() = default;

// An index holds only until another class is added: with keys 2 and 5, adding 3 puts it at index 1
// and moves 5 from 1 to 2.
int32_t PrimitiveBuffersPool_Z::FindType(int32_t poolClass, bool create)
{
    const TypeEntry* begin = types.begin();
    const TypeEntry* end = types.end();
    const TypeEntry* found =
        std::lower_bound(begin, end, poolClass, [](const TypeEntry& t, int32_t key) { return t.key < key; });
    const auto index = static_cast<uint32_t>(found - begin);
    if (found != end && found->key == poolClass)
        return static_cast<int32_t>(index);
    if (!create)
        return -1;
    types.Insert(TypeEntry{poolClass, kFirstDefaultSize, nullptr}, index);
    return static_cast<int32_t>(index);
}

uint32_t PrimitiveBuffersPool_Z::GetDefaultSize(int32_t poolClass, bool create)
{
    const int32_t index = FindType(poolClass, create);
    return index < 0 ? 0 : types[static_cast<uint32_t>(index)].defaultSize;
}

void PrimitiveBuffersPool_Z::AddBuffer(int32_t poolClass, void* buffer, uint32_t size)
{
    // Creating the class can shift the entries, so the reference is taken after the lookup;
    // nothing below adds a class.
    TypeEntry& type = types[static_cast<uint32_t>(FindType(poolClass, true))];
    if (type.group == nullptr) {
        type.group = groups->Take();
        type.group->nodes = std::make_unique<ChunkStore<TreeNode, 128>>();
    }
    Group& group = *type.group;
    Buffer* record = buffers->Take();
    *record = Buffer{group.head, nullptr, 0, size, 0, buffer, nullptr, &group};
    if (group.head != nullptr)
        group.head->prev = record;
    group.head = record;
    // A buffer of no bytes has no block: it can only be released.
    if (size > 0) {
        record->first = blocks->Take();
        *record->first = Block{0, size, 0, nullptr, nullptr};
        InsertFree(group, record, record->first);
    }
    // Grows with each added buffer, whatever that buffer's size: 65536, 98304, 147456, 221184,
    // 331776, 497664, then the cap.
    type.defaultSize = std::min<uint32_t>(static_cast<uint32_t>(uint64_t{type.defaultSize} * 3 / 2), kLargestDefaultSize);
}

bool PrimitiveBuffersPool_Z::Take(int32_t poolClass, uint32_t size, void*& buffer, uint32_t& offset)
{
    buffer = nullptr;
    offset = 0;
    const int32_t index = FindType(poolClass, false);
    if (index < 0 || size == 0)
        return false;
    Group* group = types[static_cast<uint32_t>(index)].group;
    // A class that has only been asked for its default size has an entry but no group yet.
    Node* best = group != nullptr ? BestFit(group->root, size) : nullptr;
    if (best == nullptr)
        return false;
    Buffer* record = best->buffer;
    Block* block = best->block;
    RemoveFree(*group, block);
    const uint32_t end = block->start + size;
    // An exact fit needs no split. Otherwise the caller gets the front: 100 bytes from a free
    // block 0 to 256 leave 0 to 100 used and a new free block 100 to 256 after it.
    if (end != block->end) {
        Block* rest = blocks->Take();
        *rest = Block{end, block->end, 0, block->next, block};
        if (block->next != nullptr)
            block->next->prev = rest;
        block->next = rest;
        block->end = end;
        InsertFree(*group, record, rest);
    }
    block->used = 1;
    record->used += size;
    buffer = record->handle;
    offset = block->start - record->start;
    MapInsert(buffer, offset, record, block);
    return true;
}

bool PrimitiveBuffersPool_Z::Release(const void* buffer, uint32_t offset)
{
    MapSlot* slot = MapFind(buffer, offset);
    if (slot == nullptr) {
        LogF(kLogChannel, 0, ">? PrimitiveBuffersPool_Z: no range handed out at offset %u of buffer %p, nothing freed",
             offset, buffer);
        return false;
    }
    Buffer* record = slot->record;
    Group& group = *record->group;
    Block* block = slot->block;
    block->used = 0;
    // Subtracted before merging, while the block still spans just the range handed out.
    record->used -= block->end - block->start;
    // List neighbours are also address neighbours, so a merge just extends the range. Releasing
    // 100 to 200 between free blocks 0 to 100 and 200 to 300 gives 100 to 300 here and 0 to 300
    // below, with a single tree node. No two free blocks are ever left side by side, so each loop
    // merges at most one.
    while (block->next != nullptr && block->next->used == 0) {
        Block* next = block->next;
        RemoveFree(group, next);
        block->end = next->end;
        block->next = next->next;
        if (next->next != nullptr)
            next->next->prev = block;
        blocks->Give(next);
    }
    while (block->prev != nullptr && block->prev->used == 0) {
        Block* prev = block->prev;
        RemoveFree(group, prev);
        prev->end = block->end;
        prev->next = block->next;
        if (block->next != nullptr)
            block->next->prev = prev;
        blocks->Give(block);
        block = prev;
    }
    // The slot is still valid, as merging does not touch the map, but its block may have been
    // given back above, so it must no longer be found.
    slot->state = MapSlot::kRemoved;
    --mapCount;
    InsertFree(group, record, block);
    return true;
}

bool PrimitiveBuffersPool_Z::TakeIdleBuffer(void*& buffer, uint32_t& size)
{
    for (TypeEntry& type : types) {
        Group* group = type.group;
        Buffer* record = group != nullptr ? group->head : nullptr;
        while (record != nullptr && record->used != 0)
            record = record->next;
        if (record == nullptr)
            continue;
        // With nothing handed out, merging has left a single free block, so dropping the first one
        // drops them all.
        if (record->first != nullptr) {
            RemoveFree(*group, record->first);
            blocks->Give(record->first);
        }
        (record->prev != nullptr ? record->prev->next : group->head) = record->next;
        if (record->next != nullptr)
            record->next->prev = record->prev;
        // Read before the record is given back, since freeing the empty chunks may delete it.
        buffer = record->handle;
        size = record->end - record->start;
        buffers->Give(record);
        blocks->ReleaseEmptyChunks();
        buffers->ReleaseEmptyChunks();
        // Twice the power of two above the count, as after an insertion: a table with no
        // never-used slot would make every miss probe the whole table.
        MapRebuild(2 * PowerOfTwoAtLeast(mapCount + 1));
        return true;
    }
    return false;
}

void PrimitiveBuffersPool_Z::MapInsert(void* buffer, uint32_t offset, Buffer* record, Block* block)
{
    if (map.empty())
        MapRebuild(32);
    const size_t mask = map.size() - 1;
    MapSlot* reuse = nullptr;
    size_t i = MapSlotOf(buffer, offset, map.size());
    // The first removed slot passed is preferred, which spares a never-used one. The loop ends
    // because each insertion and rebuild leaves at least one never-used slot.
    while (map[i].state != MapSlot::kNeverUsed) {
        if (map[i].state == MapSlot::kRemoved && reuse == nullptr)
            reuse = &map[i];
        i = (i + 1) & mask;
    }
    MapSlot* slot = reuse;
    if (slot == nullptr) {
        slot = &map[i];
        --mapUnused;
    }
    *slot = MapSlot{buffer, offset, MapSlot::kOccupied, record, block};
    ++mapCount;
    // Removed slots lengthen probes as live ones do, so the table is rebuilt once fewer than a
    // quarter were never used. With 32 slots that happens at 7 left: 25 live entries give 2 x 32 =
    // 64 slots, while 10 live ones give 2 x 16 = 32, a mere cleaning. The test for 0 serves tables
    // of 2 slots, whose quarter rounds to 0.
    if (mapUnused == 0 || mapUnused < map.size() / 4)
        MapRebuild(2 * PowerOfTwoAtLeast(mapCount + 1));
}

PrimitiveBuffersPool_Z::MapSlot* PrimitiveBuffersPool_Z::MapFind(const void* buffer, uint32_t offset)
{
    if (map.empty())
        return nullptr;
    const size_t mask = map.size() - 1;
    for (size_t i = MapSlotOf(buffer, offset, map.size());; i = (i + 1) & mask) {
        MapSlot& slot = map[i];
        if (slot.state == MapSlot::kNeverUsed)
            return nullptr;
        if (slot.state == MapSlot::kOccupied && slot.buffer == buffer && slot.offset == offset)
            return &slot;
    }
}

// The capacity must be a power of two, for the mask, and greater than the live count, so that
// searches can end. Entries move, so a slot pointer does not survive this call.
void PrimitiveBuffersPool_Z::MapRebuild(uint32_t capacity)
{
    // The two tables swap roles, so a steady pool rebuilds without touching the heap.
    mapScratch.assign(capacity, MapSlot{});
    const size_t mask = capacity - 1;
    for (const MapSlot& slot : map) {
        if (slot.state != MapSlot::kOccupied)
            continue;
        size_t i = MapSlotOf(slot.buffer, slot.offset, capacity);
        while (mapScratch[i].state != MapSlot::kNeverUsed)
            i = (i + 1) & mask;
        mapScratch[i] = slot;
    }
    map.swap(mapScratch);
    // Removed slots were not copied, so all but the live ones count as never used again.
    mapUnused = capacity - mapCount;
}

uint32_t PrimitiveBuffersPool_Z::GetBufferCount() const
{
    return buffers->InUse();
}

uint32_t PrimitiveBuffersPool_Z::GetBlockCount() const
{
    return blocks->InUse();
}

uint32_t PrimitiveBuffersPool_Z::GetBlockPeak() const
{
    return blocks->Peak();
}

uint32_t PrimitiveBuffersPool_Z::GetBufferRecordPeak() const
{
    return buffers->Peak();
}

bool PrimitiveBuffersPool_Z::CheckConsistency() const
{
    for (const TypeEntry& type : types) {
        if (type.group == nullptr)
            continue;
        const Node* last = nullptr;
        uint32_t nodes = 0;
        if (!CheckSubtree(type.group->root, last, nodes))
            return false;
        uint32_t freeBlocks = 0;
        for (const Buffer* record = type.group->head; record != nullptr; record = record->next) {
            uint32_t at = record->start;
            uint32_t used = 0;
            for (const Block* block = record->first; block != nullptr; block = block->next) {
                // Blocks must follow each other without gaps, have a positive length and not leave
                // two free ones side by side.
                if (block->start != at || block->end <= block->start ||
                    (block->used == 0 && block->next != nullptr && block->next->used == 0))
                    return false;
                at = block->end;
                used += block->used != 0 ? block->end - block->start : 0;
                freeBlocks += block->used == 0 ? 1 : 0;
            }
            if ((record->first != nullptr && at != record->end) || used != record->used)
                return false;
        }
        // The tree's nodes were found to be distinct free blocks, so an equal count shows that no
        // free block is absent from it.
        if (freeBlocks != nodes)
            return false;
    }
    return true;
}

// Used blocks are listed as well as free ones. Numbering restarts at 0 in each class, newest
// first, so a buffer's number changes when another is added.
void PrimitiveBuffersPool_Z::AppendDescription(std::string& out) const
{
    char line[128];
    for (const TypeEntry& type : types) {
        std::snprintf(line, sizeof line, "type %" PRId32 " default %" PRIu32 "\n", type.key, type.defaultSize);
        out += line;
        uint32_t n = 0;
        for (const Buffer* record = type.group != nullptr ? type.group->head : nullptr; record != nullptr;
             record = record->next) {
            std::snprintf(line, sizeof line, "buffer %" PRIu32 " size %" PRIu32 " used %" PRIu32 "\n", n++,
                          record->end - record->start, record->used);
            out += line;
            for (const Block* block = record->first; block != nullptr; block = block->next) {
                std::snprintf(line, sizeof line, "%s %" PRIu32 " %" PRIu32 "\n", block->used != 0 ? "used" : "free",
                              block->start, block->end);
                out += line;
            }
        }
    }
}
