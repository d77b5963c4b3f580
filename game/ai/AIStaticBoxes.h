#pragma once

#include "engine/collision/OrientedBox.h"
#include "engine/kernel/Handle_Z.h"
#include "engine/maths/Vec2f.h"
#include "engine/scene/SeadQuery.h"

#include <cstdint>
#include <vector>

/// A static collision box that an AI driver may meet: the box in the world and its flag word
/// (bits 26 to 28 its class, bits 0 to 2 solid kinds).
struct AIStaticBox {
    OrientedBox box;
    uint32_t flags = 0;

    /// The three-bit class of bits 26 to 28.
    int32_t Class() const { return static_cast<int32_t>((flags >> 26) & 7u); }
};

/// Where the AI drivers find the static boxes around their local paths. Main thread.
class AIStaticBoxes {
public:
    virtual ~AIStaticBoxes() = default;
    /// Appends the boxes of the objects in the ground-plane rectangle (x, z) low to high.
    virtual void QueryBoxes(const Vec2f& low, const Vec2f& high, std::vector<AIStaticBox>& out) = 0;
};

/// The boxes of the meshes that a world's collision grid holds (queryable nodes only), carried
/// into the world by their nodes' matrices.
class AIWorldBoxes final : public AIStaticBoxes {
public:
    void QueryBoxes(const Vec2f& low, const Vec2f& high, std::vector<AIStaticBox>& out) override;

    /// The world whose grid is asked; nothing is found without one.
    Handle_Z world;

private:
    std::vector<SeadResult> results;
};

/// A fixed list of boxes (tools and tests): those whose centre lies in the rectangle, grown by
/// their radius.
class AIBoxList final : public AIStaticBoxes {
public:
    void QueryBoxes(const Vec2f& low, const Vec2f& high, std::vector<AIStaticBox>& out) override;

    std::vector<AIStaticBox> boxes;
};

/// A box standing on the ground plane: centre, half sizes (x across, y up, z along) turned by
/// heading radians about the up axis.
AIStaticBox MakeGroundBox(const Vec3f& centre, const Vec3f& half, float heading, uint32_t flags);
