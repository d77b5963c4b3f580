/*
 * Loads a collision volume from its stored bytes and tests spheres against its boxes. The reader
 * fills a local record and hands it over only after the last word has been read, so a refusal at
 * any step leaves the caller's volume as it was. The sphere test works out each box's world form
 * afresh through VolumeBoxWorld and stops at the first contact.
 */
#include "engine/collision/CollisionVolData.h"

#include "engine/kernel/Log_Z.h"
#include "engine/collision/BoxTransforms.h"
#include "engine/collision/SphereContacts.h"

#include <algorithm>
#include <utility>

namespace {

// Returns false in every case, so a caller can log and refuse in one return statement.
bool VolumeRefuse(const ByteReader& cursor, const char* what)
{
    LogF(kLogChannel, 0, ">? CollisionVol_Z payload: %s at byte %zu", what, cursor.Position());
    return false;
}

Mat4x4 ReadVolumeMatrix(ByteReader& cursor)
{
    Mat4x4 m;
    for (auto& row : m.m)
        for (float& value : row)
            value = cursor.ReadF32();
    return m;
}

/// A signed count of 4-byte keys; 0 or less gives none. False when the keys run past the bytes left.
bool ReadVolumeKeys(ByteReader& cursor, std::vector<uint32_t>& out)
{
    const int32_t count = cursor.ReadI32();
    if (cursor.Failed())
        return false;
    if (count <= 0)
        return true;
    // Dividing the bytes left avoids the overflow that count * 4 could bring. Negative counts have
    // already returned, so the cast keeps the value.
    if (static_cast<size_t>(count) > cursor.Remaining() / 4)
        return false;
    out.resize(static_cast<size_t>(count));
    for (uint32_t& key : out)
        key = cursor.ReadU32();
    return !cursor.Failed();
}

} // namespace

bool ReadCollisionVolPayload(ByteReader& cursor, CollisionVolData& out)
{
    CollisionVolData read;
    const uint32_t boxCount = cursor.ReadU32();
    if (cursor.Failed())
        return VolumeRefuse(cursor, "stored data ends early");
    // Checked before the resize, so a bad count cannot ask for a huge allocation: 300 bytes left
    // allow 2 boxes of 128.
    if (boxCount > (cursor.Remaining() / sizeof(VolumeBox)))
        return VolumeRefuse(cursor, "box count runs past the payload");
    read.boxes.resize(boxCount);
    for (VolumeBox& box : read.boxes) {
        box.transform = ReadVolumeMatrix(cursor);
        box.inverse = ReadVolumeMatrix(cursor);
    }
    read.enterKey = cursor.ReadU32();
    read.leaveKey = cursor.ReadU32();
    for (uint32_t& key : read.referenceKeys)
        key = cursor.ReadU32();
    for (float& value : read.values)
        value = cursor.ReadF32();
    if (cursor.Failed())
        return VolumeRefuse(cursor, "stored data ends early");
    if (!ReadVolumeKeys(cursor, read.nodeAnimKeys))
        return VolumeRefuse(cursor, "node animation count runs past the payload");
    if (!ReadVolumeKeys(cursor, read.materialAnimKeys))
        return VolumeRefuse(cursor, "material animation count runs past the payload");
    read.idWord = cursor.ReadU32();
    read.startDelay = cursor.ReadF32();
    if (cursor.Failed())
        return VolumeRefuse(cursor, "stored data ends early");
    // Keep the caller's box buffer when the count is unchanged.
    if (out.boxes.size() == read.boxes.size()) {
        // After the copy and the swap, read holds the caller's old buffer with the new boxes in
        // it; the move below hands it back, so pointers to the boxes stay valid.
        std::copy(read.boxes.begin(), read.boxes.end(), out.boxes.begin());
        read.boxes.swap(out.boxes);
    }
    out = std::move(read);
    return true;
}

float VolumeBoxWorld(const CollisionVolData& volume, int32_t index, const Mat4x4& world, OrientedBox& out)
{
    OrientedBox unit;
    MakeOrientedBox(unit, Vec3f(1.0f, 0.0f, 0.0f), Vec3f(0.0f, 1.0f, 0.0f), Vec3f(0.0f, 0.0f, 1.0f), Vec3f(),
                    Vec3f(0.5f, 0.5f, 0.5f));
    TransformOrientedBoxNonUniform(out, Mat4x4::Mul(volume.boxes[static_cast<size_t>(index)].transform, world), unit);
    // An eighth of the box's volume: edges of 2, 4 and 6 give 1 * 2 * 3 = 6, not 48.
    return out.halfExtents.x * out.halfExtents.y * out.halfExtents.z;
}

int32_t FirstTouchedVolumeBox(const CollisionVolData& volume, const Mat4x4& world, const Sphere& sphere, RayHit& hit)
{
    for (size_t i = 0; i < volume.boxes.size(); ++i) {
        OrientedBox box;
        VolumeBoxWorld(volume, static_cast<int32_t>(i), world, box);
        // Each box starts from a far distance, whatever the caller or the box before left in hit.
        // So hit can change even when the answer is -1.
        hit.distance = 1e10f;
        if (SphereBoxContact(sphere, box, hit))
            return static_cast<int32_t>(i);
    }
    return -1;
}
