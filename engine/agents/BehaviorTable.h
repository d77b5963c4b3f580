#pragma once

#include "engine/agents/BehaviorEntry.h"

#include <cstdint>

/// A behaviour referenced from a class's table.
struct BehaviorRef {
    BehaviorRef* next;
    BehaviorEntry entry;
};

/// One event key of an agent class's table: the behaviours that applying the key starts, and
/// those that only react to it. A class's table is a chain of these, newest first, class-wide
/// (reached through the class's GetBehaviorTable). Nodes and references are pooled in the script
/// manager. Main thread.
struct BehaviorTable {
    int32_t key;
    BehaviorRef* startList;
    BehaviorRef* reactionList;
    BehaviorTable* next;
};

struct BehaviorRefPolicy {
    using Node = BehaviorRef;
    static Node*& Link(Node& node) { return node.next; }
    static void Fresh(Node& node) { node = BehaviorRef{nullptr, BehaviorEntry{nullptr}}; }
    static void ReleaseOwned(Node&) {}
};

struct BehaviorTablePolicy {
    using Node = BehaviorTable;
    static Node*& Link(Node& node) { return node.next; }
    static void Fresh(Node& node) { node = BehaviorTable{0, nullptr, nullptr, nullptr}; }
    static void ReleaseOwned(Node&) {}
};
