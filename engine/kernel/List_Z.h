#pragma once

#include "engine/kernel/EngineCheck.h"

#include <cstdint>
#include <type_traits>

/// Singly linked list of plain values with nodes allocated one by one, for short lists that
/// do not justify a node bank. Owns its nodes. One thread at a time.
template <class T = uint32_t>
class List_Z {
    static_assert(std::is_trivially_copyable_v<T>, "List_Z holds plain values");

public:
    struct Node {
        T value;
        Node* next;
    };

    List_Z() = default;
    List_Z(const List_Z&) = delete;
    List_Z& operator=(const List_Z&) = delete;
    ~List_Z() { FreeAll(); }

    Node* GetFirst() const { return first; }
    /// The last node, null when the list is empty.
    Node* GetLast() const { return last; }
    uint32_t GetCount() const { return count; }

    /// Pushes a value at the front; the first node of an empty list is also its last.
    Node* PushFront(const T& value)
    {
        Node* node = new Node{value, first};
        if (!first)
            last = node;
        first = node;
        ++count;
        return node;
    }

    /// Removes and frees the node after previous; a null previous removes the first node.
    void RemoveAfter(Node* previous)
    {
        Node*& link = previous ? previous->next : first;
        Node* node = link;
        ENGINE_CHECK(node != nullptr, "List_Z has no node to remove there");
        link = node->next;
        if (last == node)
            last = previous;
        delete node;
        --count;
    }

    /// Frees every node and leaves the list empty.
    void FreeAll()
    {
        while (first) {
            Node* next = first->next;
            delete first;
            first = next;
        }
        last = nullptr;
        count = 0;
    }

private:
    Node* first = nullptr;
    Node* last = nullptr;
    uint32_t count = 0;
};
