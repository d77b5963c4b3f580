/*
 * Keeps every graph in one doubly linked list, from construction to destruction, and loads a
 * graph's levels from a payload. Load fills a separate array first and touches the graph only once
 * the whole payload has been read.
 */
#include "engine/world/Graph_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Log_Z.h"

Graph_Z::List& Graph_Z::GetList()
{
    static List list;
    return list;
}

Graph_Z::Graph_Z()
{
    type = static_cast<uint16_t>(ObjectType::Graph);
    SetLevelCount(1);
    GetList().cursor = nullptr;
    Append();
}

Graph_Z::~Graph_Z()
{
    Unlink();
}

void Graph_Z::Append()
{
    List& list = GetList();
    previous = list.last;
    next = nullptr;
    if (list.last != nullptr)
        list.last->next = this;
    else
        list.first = this;
    list.last = this;
}

// A walk standing on the graph moves on to the next one, so it never holds a graph that is gone.
void Graph_Z::Unlink()
{
    // The ends change only where this graph is the end, so calling this again on a graph already
    // out of the list does nothing.
    List& list = GetList();
    if (previous != nullptr)
        previous->next = next;
    else if (list.first == this)
        list.first = next;
    if (next != nullptr)
        next->previous = previous;
    else if (list.last == this)
        list.last = previous;
    // Must come before next is cleared, or the walk would stop here.
    if (list.cursor == this)
        list.cursor = next;
    previous = nullptr;
    next = nullptr;
}

void Graph_Z::Minimize()
{
    Unlink();
    SetLevelCount(1);
    Append();
}

void Graph_Z::SetLevelCount(int32_t count)
{
    levels.reset();
    levelCount = 0;
    // A count of zero or less leaves the graph without levels.
    if (count > 0) {
        levels = std::make_unique<GraphLevel_Z[]>(static_cast<size_t>(count));
        levelCount = count;
    }
}

void Graph_Z::ResetFlags()
{
    for (int32_t i = 0; i < levelCount; ++i)
        levels[i].ResetFlags();
}

namespace {
// The fewest bytes a stored level takes (its counts, grid words, box and skipped words).
constexpr uint64_t kLevelMinBytes = 64;
} // namespace

bool Graph_Z::Load(ByteReader& cursor)
{
    cursor.Skip(4);
    const uint32_t count = cursor.ReadU32();
    const uint32_t value = cursor.ReadU32();
    const char* why = nullptr;
    // The count must also fit the signed levelCount. Ten levels need at least 640 bytes left.
    if (cursor.Failed() || count > static_cast<uint32_t>(INT32_MAX) || uint64_t{count} * kLevelMinBytes > cursor.Remaining())
        why = "the level count runs past the payload";
    std::unique_ptr<GraphLevel_Z[]> read;
    if (why == nullptr && count > 0)
        read = std::make_unique<GraphLevel_Z[]>(count);
    // The result of Read is not needed: each of its failures sets why, which ends the loop.
    for (uint32_t i = 0; why == nullptr && i < count; ++i)
        read[i].Read(cursor, why);
    if (why == nullptr && !cursor.Skip(4))
        why = "the last word runs past the payload";
    if (why != nullptr) {
        LogF(kLogChannel, 0, ">? Graph_Z %08X: %s (byte %zu)", GetNameKey(), why, cursor.Position());
        return false;
    }
    graphValue = value;
    // With an equal count the level objects stay where they are, so references from GetLevel
    // remain valid. Otherwise the array is replaced and they dangle.
    if (static_cast<int32_t>(count) == levelCount) {
        for (uint32_t i = 0; i < count; ++i)
            levels[i].TakeOver(read[i]);
    } else {
        levels = std::move(read);
        levelCount = static_cast<int32_t>(count);
    }
    return true;
}
