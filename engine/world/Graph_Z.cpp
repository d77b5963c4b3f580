#include "engine/world/Graph_Z.h"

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
    List& list = GetList();
    if (previous != nullptr)
        previous->next = next;
    else if (list.first == this)
        list.first = next;
    if (next != nullptr)
        next->previous = previous;
    else if (list.last == this)
        list.last = previous;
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
