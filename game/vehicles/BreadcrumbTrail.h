#pragma once

#include "engine/kernel/List_Z.h"
#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>
#include <vector>

/// The trail of safe positions a vehicle lays while it drives: a pooled list of nodes linked by
/// 16-bit indices, newest at the head. Freed slots wait in a list for the next node; when every
/// slot is taken the oldest node makes room. Kept by the vehicle agent, written by its mover.
/// Main thread; world units.
class BreadcrumbTrail {
public:
    static constexpr uint16_t kNone = 0xFFFF;
    /// 16-bit links: one index stays free to mean "none".
    static constexpr uint16_t kMaxNodes = 0xFFFE;

    struct Node {
        Vec3f position;
        Quat rotation;
        uint8_t onRoad = 0;
        uint16_t older = kNone;
        uint16_t newer = kNone;
    };

    explicit BreadcrumbTrail(uint16_t capacity = kMaxNodes) : capacity(capacity < 1 ? 1 : capacity) {}

    /// Adds the node at the head (the newest).
    void Push(const Vec3f& position, const Quat& rotation, bool onRoad);
    /// Unlinks and frees the nodes newer than the node (which becomes the head).
    void DropNewerThan(uint16_t index);
    uint16_t Newest() const { return head; }
    uint16_t Older(uint16_t index) const { return nodes[index].older; }
    const Node& At(uint16_t index) const { return nodes[index]; }
    uint32_t Count() const { return count; }
    bool IsEmpty() const { return count == 0; }
    /// Unlinks every node and frees the node array.
    void Clear();

private:
    void Unlink(uint16_t index);

    std::vector<Node> nodes;
    List_Z<uint16_t> freeSlots;
    uint16_t head = kNone;
    uint16_t tail = kNone;
    uint32_t count = 0;
    uint16_t capacity;
};

/// Empties the trail and frees its nodes.
inline void ClearPooledList16(BreadcrumbTrail& trail)
{
    trail.Clear();
}
