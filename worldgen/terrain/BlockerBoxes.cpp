/*
 * Keeps a list of oriented boxes and tells whether a sphere touches one of them. After SetBoxes,
 * BuildGrid has to run before queries can find anything. A query first collects the boxes whose
 * squares on the ground plane may meet the sphere's, then runs the exact test in three dimensions
 * on those alone.
 */
#include "worldgen/terrain/BlockerBoxes.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"

namespace {

// 64 x 64 cells of about 156 units over the 10,000-unit square.
constexpr uint8_t kBlockerGridShift = 6;
constexpr uint16_t kBlockerGridMask = 63;

} // namespace

// The order is 12 row floats, 3 half-extents and the radius, 16 * 4 = 64 bytes; Write has to keep
// the same order.
void BlockerBox::Read(ByteReader& cursor)
{
    for (auto& row : rows) {
        for (float& value : row)
            value = cursor.ReadF32();
    }
    for (float& value : halfExtents)
        value = cursor.ReadF32();
    radius = cursor.ReadF32();
}

void BlockerBox::Write(ByteWriter& w) const
{
    for (const auto& row : rows) {
        for (float value : row)
            w.WriteF32(value);
    }
    for (float value : halfExtents)
        w.WriteF32(value);
    w.WriteF32(radius);
}

bool BlockerBox::Touches(const Sphere& sphere) const
{
    const float dx = sphere.centre.x - rows[0][3];
    const float dy = sphere.centre.y - rows[1][3];
    const float dz = sphere.centre.z - rows[2][3];
    const float limit = sphere.radius * sphere.radius;
    float sum = 0.0f;
    // Each row has to be a unit axis for c to be a distance along it. Only the part beyond the
    // half-extent counts: c = 5 with h = 2 adds 9, which a sphere of radius 3 still reaches. The
    // terms are never negative, so the loop can stop once the limit is passed.
    for (int axis = 0; axis < 3; ++axis) {
        const float c = dx * rows[axis][0] + dy * rows[axis][1] + dz * rows[axis][2];
        const float h = halfExtents[axis];
        if (c > h)
            sum += (c - h) * (c - h);
        else if (c < -h)
            sum += (c + h) * (c + h);
        if (sum > limit)
            return false;
    }
    return true;
}

BlockerBoxes& BlockerBoxes::Instance()
{
    static BlockerBoxes boxes;
    return boxes;
}

void BlockerBoxes::SetBoxes(std::vector<BlockerBox> list)
{
    boxes = std::move(list);
    // The grid holds indices into the previous list, so it must not be queried with the new one.
    gridBuilt = false;
}

void BlockerBoxes::BuildGrid()
{
    grid = CellGrid2D();
    const float side = 2.0f * kGridHalfSide;
    const float cellsPerUnit = static_cast<float>(kBlockerGridMask + 1) / side;
    grid.Init({-kGridHalfSide, -kGridHalfSide}, cellsPerUnit, cellsPerUnit, {1.0f, 0.0f}, {0.0f, 1.0f},
              kBlockerGridShift, kBlockerGridMask);
    // Boxes past kMaxBoxes are not filed, because their index would wrap in the 16-bit id and name
    // another box.
    for (size_t i = 0; i < boxes.size() && i < kMaxBoxes; ++i) {
        const BlockerBox& box = boxes[i];
        const float cx = box.rows[0][3];
        const float cz = box.rows[2][3];
        grid.InsertRect(static_cast<uint16_t>(i), {cx - box.radius, cz - box.radius}, {cx + box.radius, cz + box.radius});
    }
    gridBuilt = true;
}

void BlockerBoxes::Clear()
{
    boxes.clear();
    grid = CellGrid2D();
    gridBuilt = false;
}

bool BlockerBoxes::TouchesBlockerBox(const Sphere& sphere) const
{
    if (!gridBuilt || boxes.empty())
        return false;
    const Vec3f& c = sphere.centre;
    // There is room for every box of the list, so a crowded spot needs no second query.
    std::vector<uint16_t> ids(boxes.size());
    const int32_t found = grid.QueryRect({c.x - sphere.radius, c.z - sphere.radius},
                                         {c.x + sphere.radius, c.z + sphere.radius}, ids.data(),
                                         static_cast<int32_t>(ids.size()));
    for (int32_t i = 0; i < found; ++i) {
        if (ids[static_cast<size_t>(i)] < boxes.size() && boxes[ids[static_cast<size_t>(i)]].Touches(sphere))
            return true;
    }
    return false;
}

bool TouchesBlockerBox(const Sphere& sphere)
{
    return BlockerBoxes::Instance().TouchesBlockerBox(sphere);
}
