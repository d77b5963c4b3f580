#pragma once

#include "engine/maths/Sphere.h"
#include "engine/scene/SeadQuery.h"

#include <cstdint>
#include <memory>

class Node_Z;
class Object_Z;
class ObjectDatas_Z;

/// One candidate of a world draw: the node's flag word and bounding sphere as they were when it
/// was collected, its display record (datas), the node and its attached object.
struct VisibleEntry {
    uint32_t flags = 0;
    Sphere sphere;
    ObjectDatas_Z* datas = nullptr;
    Node_Z* node = nullptr;
    Object_Z* object = nullptr;
};

/// The frame visible-object list: the candidates that the display-grid collection found around
/// the camera, at most kCapacity of them; each world draw empties and refills it before its
/// passes read it. One list serves every world draw in turn (Frame). Main thread.
class VisibleList {
public:
    static constexpr int32_t kCapacity = 4096;
    /// Candidates a collection gathers from the grid at most.
    static constexpr int32_t kMaxCandidates = 8192;

    VisibleList();
    ~VisibleList();
    VisibleList(const VisibleList&) = delete;
    VisibleList& operator=(const VisibleList&) = delete;

    /// The list that the world draws share.
    static VisibleList& Frame();

    /// Count 0, cursor back at the first entry.
    void Clear() { count = 0; }
    int32_t Count() const { return count; }
    const VisibleEntry& operator[](int32_t index) const { return entries[index]; }
    const VisibleEntry* begin() const { return entries.get(); }
    const VisibleEntry* end() const { return entries.get() + count; }
    /// Appends the node's entry; nothing once kCapacity entries are used.
    void Push(Node_Z& node, uint32_t flags);

    /// The collection's scratch buffer of kMaxCandidates grid results.
    SeadResult* Candidates() { return candidates.get(); }

private:
    std::unique_ptr<VisibleEntry[]> entries;
    std::unique_ptr<SeadResult[]> candidates;
    int32_t count = 0;
};

/// Appends the node to the frame list with that flag word (VisibleList::Push on Frame()).
void VisibleList_Push(Node_Z& node, uint32_t flags);
