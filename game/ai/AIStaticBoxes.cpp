/*
 * Supplies the static boxes near a driver's path, either from the world's collision grid or from a
 * fixed list. Both queries append to out without clearing it, so the caller decides when to start
 * afresh.
 */
#include "game/ai/AIStaticBoxes.h"

#include "engine/collision/BoxTransforms.h"
#include "engine/geometry/Mesh_Z.h"
#include "engine/play/GameWorld.h"
#include "engine/scene/NodeWorld.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/WorldQueries.h"

#include <cmath>

void AIWorldBoxes::QueryBoxes(const Vec2f& low, const Vec2f& high, std::vector<AIStaticBox>& out)
{
    NodeWorld* grid = GameWorld::AsNodeWorld(world);
    if (grid == nullptr)
        return;
    // The buffer is a member so that its storage is reused between queries; query points into it
    // and must not outlive a resize.
    results.resize(kSeadQueryCapacity);
    SeadQuery query = MakeSeadQuery(grid->GetWorldIndex(), results.data(), kSeadQueryCapacity);
    Sead_QuerySegment(*grid, low, high, query);
    for (int32_t i = 0; i < query.count; ++i) {
        const SeadResult& r = results[size_t(i)];
        if (r.node == nullptr || (r.node->flags & Node_Z::kQueryable) == 0)
            continue;
        const auto* mesh = dynamic_cast<const Mesh_Z*>(r.object);
        if (mesh == nullptr)
            continue;
        uint32_t cursor = 0;
        while (const CollisionBox* record = mesh->NextElementB(cursor, 0xFFFFFFFFu, 0)) {
            OrientedBox local;
            CollisionBoxToOriented(*record, local);
            AIStaticBox box;
            ComposeScaledMatrix(box.box, r.node->GetWorldMatrix(), local);
            box.flags = record->mask;
            out.push_back(box);
        }
    }
    // The query leaves marks that have to be cleared before the next one, so the loop above skips
    // entries with continue and never returns early.
    ClearSeadQueryMarks(query);
}

void AIBoxList::QueryBoxes(const Vec2f& low, const Vec2f& high, std::vector<AIStaticBox>& out)
{
    for (const AIStaticBox& box : boxes) {
        const Vec3f c = box.box.Centre();
        const float r = box.box.radius;
        // Vec2f y holds world z. The test uses the bounding radius: a centre at x = 12 with radius
        // 3 still counts for a high edge of 10.
        if (c.x + r >= low.x && c.x - r <= high.x && c.z + r >= low.y && c.z - r <= high.y)
            out.push_back(box);
    }
}

AIStaticBox MakeGroundBox(const Vec3f& centre, const Vec3f& half, float heading, uint32_t flags)
{
    AIStaticBox out;
    const float c = std::cos(heading);
    const float s = std::sin(heading);
    // Heading 0 leaves the axes unturned; a quarter turn points the box's z axis along +x.
    out.box.rows[0].axis = {c, 0.0f, -s};
    out.box.rows[1].axis = {0.0f, 1.0f, 0.0f};
    out.box.rows[2].axis = {s, 0.0f, c};
    out.box.SetCentre(centre);
    out.box.halfExtents = half;
    // The half diagonal encloses the box at any heading: halves of 3, 4 and 12 give 13.
    out.box.radius = half.Length();
    out.flags = flags;
    return out;
}
