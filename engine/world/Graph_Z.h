#pragma once

#include "engine/scene/Object_Z.h"
#include "engine/world/GraphLevel_Z.h"

#include <cstdint>
#include <memory>

/// A graph resource: one or more navigation graphs (levels) read from a big file. Every existing
/// graph is linked into one list, in creation order, so that the world can walk them all. Owned by
/// the class manager; main thread.
class Graph_Z : public Object_Z {
public:
    /// The list of every existing graph.
    struct List {
        Graph_Z* first = nullptr;
        Graph_Z* last = nullptr;
        Graph_Z* cursor = nullptr;      ///< the walk's position; cleared by a new graph
    };
    static List& GetList();

    /// Type 17, one empty level, appended to the list.
    Graph_Z();
    /// Leaves the list and destroys the levels.
    ~Graph_Z() override;
    /// Leaves the list, destroys the levels, then takes one new empty level and joins the list
    /// again at its end.
    void Minimize() override;
    /// Reads the levels; false, logged and unchanged when the payload does not hold together. A
    /// payload with the current level count refills the current levels in place.
    bool Load(ByteReader& cursor) override;

    /// Replaces the levels by count empty ones (the loader fills them).
    void SetLevelCount(int32_t count);
    int32_t GetLevelCount() const { return levelCount; }
    GraphLevel_Z& GetLevel(int32_t index) { return levels[index]; }
    /// For every level: the last search forgotten, every vertex's flags back to its initial flags.
    /// The world calls it when it is reset.
    void ResetFlags();

    uint32_t graphValue = 0;   ///< held as stored

    Graph_Z* GetPrevious() const { return previous; }
    Graph_Z* GetNext() const { return next; }

private:
    void Append();
    void Unlink();

    std::unique_ptr<GraphLevel_Z[]> levels;
    int32_t levelCount = 0;
    Graph_Z* previous = nullptr;
    Graph_Z* next = nullptr;
};
