/*
 * Converts a skeleton payload between its byte stream and SkelPayload, field by field in one fixed
 * order that the read and write helpers share. Read fills a local payload, checking each count
 * against the bytes left before it allocates, then validates the bone links with CheckTree and the
 * traversal depth with PendingChains, and only then moves the result to the caller. The two tree
 * checks must run in that order, because PendingChains follows links without testing them. A
 * change to a record's layout has to be made in its reader, its writer and its record size
 * constant together.
 */
#include "engine/anim/SkelLoad_Z.h"

#include "engine/anim/BoneNode_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/Log_Z.h"

#include <algorithm>

namespace {


// Returns false so that a caller can log and leave in one statement. The position is where reading
// stopped: for a count it lies just after the count, and for a bad bone tree it lies after the
// boxes, not at the faulty bone.
bool FailSkelRead(const char* what, const ByteReader& cursor)
{
    LogConsoleF(kLogChannel, 0, ">? skeleton: %s at byte %zu", what, cursor.Position());
    return false;
}

Vec3f ReadSkelVec3(ByteReader& cursor)
{
    const float x = cursor.ReadF32();
    const float y = cursor.ReadF32();
    const float z = cursor.ReadF32();
    return {x, y, z};
}

Quat ReadSkelQuat(ByteReader& cursor)
{
    const Vec3f v = ReadSkelVec3(cursor);
    return {v.x, v.y, v.z, cursor.ReadF32()};
}

void WriteSkelVec3(ByteWriter& out, const Vec3f& v)
{
    out.WriteF32(v.x);
    out.WriteF32(v.y);
    out.WriteF32(v.z);
}

void WriteSkelQuat(ByteWriter& out, const Quat& q)
{
    WriteSkelVec3(out, {q.x, q.y, q.z});
    out.WriteF32(q.w);
}

// Reads a 32-bit count whose records of recordSize bytes must fit in what is left.
bool ReadSkelCount(ByteReader& cursor, size_t recordSize, uint32_t& count)
{
    count = cursor.ReadU32();
    // The product is taken in 64 bits because a large count would wrap in 32: 17318417 records of
    // 248 bytes make 4294967416, which would wrap to 120 and seem to fit. Passing this test bounds
    // the memory that callers then reserve.
    return !cursor.Failed() && static_cast<uint64_t>(count) * recordSize <= cursor.Remaining();
}

// Three rows of 16 bytes of which the fourth word is not kept.
void ReadSkelRows(ByteReader& cursor, Vec3f rows[3])
{
    for (int row = 0; row < 3; ++row) {
        rows[row] = ReadSkelVec3(cursor);
        cursor.Skip(4);
    }
}

void WriteSkelRows(ByteWriter& out, const Vec3f rows[3])
{
    for (int row = 0; row < 3; ++row) {
        WriteSkelVec3(out, rows[row]);
        // Keeps each row at 16 bytes. The reader drops this word, so a payload that is read and
        // written again has 0 here whatever it held before.
        out.WriteU32(0);
    }
}

SkelPayload::Bone ReadSkelBone(ByteReader& cursor)
{
    // The reads and skips add up to kBoneRecordSize: 52 bytes up to the skipped word after
    // localPosition, 48 for worldRotation, 16 for worldQuat, 48 for secondBlock, 64 for world, 16
    // for the four links and 4 for nameKey, which makes 248. The count check in Read relies on
    // this sum.
    SkelPayload::Bone bone;
    bone.userDefineKey = cursor.ReadU32();
    bone.localRotation = ReadSkelQuat(cursor);
    bone.localScale = ReadSkelVec3(cursor);
    bone.flags = cursor.ReadU32();
    bone.localPosition = ReadSkelVec3(cursor);
    cursor.Skip(4);
    ReadSkelRows(cursor, bone.worldRotation);
    bone.worldQuat = ReadSkelQuat(cursor);
    ReadSkelRows(cursor, bone.secondBlock);
    for (auto& row : bone.world.m)
        for (float& value : row)
            value = cursor.ReadF32();
    bone.firstChild = cursor.ReadI32();
    bone.parent = cursor.ReadI32();
    bone.nextSibling = cursor.ReadI32();
    bone.prevSibling = cursor.ReadI32();
    bone.nameKey = cursor.ReadU32();
    return bone;
}

void WriteSkelBone(ByteWriter& out, const SkelPayload::Bone& bone)
{
    out.WriteU32(bone.userDefineKey);
    WriteSkelQuat(out, bone.localRotation);
    WriteSkelVec3(out, bone.localScale);
    out.WriteU32(bone.flags);
    WriteSkelVec3(out, bone.localPosition);
    // Fills the word that ReadSkelBone skips after localPosition; without it every later field of
    // the record would shift by four bytes.
    out.WriteU32(0);
    WriteSkelRows(out, bone.worldRotation);
    WriteSkelQuat(out, bone.worldQuat);
    WriteSkelRows(out, bone.secondBlock);
    for (const auto& row : bone.world.m)
        for (float value : row)
            out.WriteF32(value);
    out.WriteI32(bone.firstChild);
    out.WriteI32(bone.parent);
    out.WriteI32(bone.nextSibling);
    out.WriteI32(bone.prevSibling);
    out.WriteU32(bone.nameKey);
}

bool ReadSkelKeys(ByteReader& cursor, std::vector<NameKey_Z>& keys)
{
    uint32_t count = 0;
    if (!ReadSkelCount(cursor, 4, count))
        return false;
    // Resized only after the count has passed, so a corrupt count cannot ask for more keys than
    // the payload has bytes for. A count of 0 is valid and leaves an empty list.
    keys.resize(count);
    for (NameKey_Z& key : keys)
        key = cursor.ReadU32();
    return !cursor.Failed();
}

void WriteSkelKeys(ByteWriter& out, const std::vector<NameKey_Z>& keys)
{
    out.WriteU32(static_cast<uint32_t>(keys.size()));
    for (NameKey_Z key : keys)
        out.WriteU32(key);
}

bool ReadSkelSpheres(ByteReader& cursor, std::vector<SkelPayload::Sphere>& spheres)
{
    uint32_t count = 0;
    if (!ReadSkelCount(cursor, SkelPayload::kSphereRecordSize, count))
        return false;
    spheres.resize(count);
    for (SkelPayload::Sphere& sphere : spheres) {
        sphere.centre = ReadSkelVec3(cursor);
        sphere.radius = cursor.ReadF32();
        sphere.mask = cursor.ReadU32();
        sphere.nameKey = cursor.ReadU32();
        sphere.boneKey = cursor.ReadU32();
    }
    return !cursor.Failed();
}

void WriteSkelSpheres(ByteWriter& out, const std::vector<SkelPayload::Sphere>& spheres)
{
    out.WriteU32(static_cast<uint32_t>(spheres.size()));
    for (const SkelPayload::Sphere& sphere : spheres) {
        WriteSkelVec3(out, sphere.centre);
        out.WriteF32(sphere.radius);
        out.WriteU32(sphere.mask);
        out.WriteU32(sphere.nameKey);
        out.WriteU32(sphere.boneKey);
    }
}

bool ReadSkelBoxes(ByteReader& cursor, std::vector<SkelPayload::Box>& boxes)
{
    uint32_t count = 0;
    if (!ReadSkelCount(cursor, SkelPayload::kBoxRecordSize, count))
        return false;
    boxes.resize(count);
    for (SkelPayload::Box& box : boxes) {
        // Three rows of 16 bytes, then 16 for the half extents and radius and 12 for the mask and
        // two keys, give the 76 bytes of kBoxRecordSize.
        for (auto& row : box.box.rows) {
            row.axis = ReadSkelVec3(cursor);
            row.centre = cursor.ReadF32();
        }
        box.box.halfExtents = ReadSkelVec3(cursor);
        box.box.radius = cursor.ReadF32();
        box.mask = cursor.ReadU32();
        box.nameKey = cursor.ReadU32();
        box.boneKey = cursor.ReadU32();
    }
    return !cursor.Failed();
}

void WriteSkelBoxes(ByteWriter& out, const std::vector<SkelPayload::Box>& boxes)
{
    out.WriteU32(static_cast<uint32_t>(boxes.size()));
    for (const SkelPayload::Box& box : boxes) {
        for (const auto& row : box.box.rows) {
            WriteSkelVec3(out, row.axis);
            out.WriteF32(row.centre);
        }
        WriteSkelVec3(out, box.box.halfExtents);
        out.WriteF32(box.box.radius);
        out.WriteU32(box.mask);
        out.WriteU32(box.nameKey);
        out.WriteU32(box.boneKey);
    }
}

bool SkelLinkInRange(int32_t link, size_t count)
{
    // With 5 bones the links -1 to 4 pass, -1 meaning no link. The cast keeps the comparison
    // signed; against an unsigned 64-bit count, -1 would turn into a huge number and fail.
    return link >= -1 && link < static_cast<int64_t>(count);
}

} // namespace

bool SkelLoad_Z::CheckTree(const std::vector<SkelPayload::Bone>& bones, const char*& problem)
{
    const size_t count = bones.size();
    // Set ahead of the checks so that the plain false returns below carry it. It is also left set
    // on success, so callers should look at it only after a false.
    problem = "bone links do not form one tree";
    if (count == 0) {
        problem = "no bones";
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        const SkelPayload::Bone& b = bones[i];
        // All four links of this bone are checked before any of them is used as an index. Links of
        // the other bones may still be unchecked at this point, but they are only compared.
        if (!SkelLinkInRange(b.firstChild, count) || !SkelLinkInRange(b.parent, count) ||
            !SkelLinkInRange(b.nextSibling, count) || !SkelLinkInRange(b.prevSibling, count)) {
            problem = "bone link outside the block";
            return false;
        }
        const int32_t self = static_cast<int32_t>(i);
        // Each link must be answered by its opposite: a first child names this bone as parent and
        // has no previous sibling, and a next sibling points back here and shares the parent.
        if (b.firstChild >= 0 && (bones[b.firstChild].parent != self || bones[b.firstChild].prevSibling != -1))
            return false;
        if (b.nextSibling >= 0 && (bones[b.nextSibling].prevSibling != self || bones[b.nextSibling].parent != b.parent))
            return false;
        if (b.prevSibling >= 0 && bones[b.prevSibling].nextSibling != self)
            return false;
    }
    if (bones[0].parent != -1 || bones[0].nextSibling != -1 || bones[0].prevSibling != -1)
        return false;
    // Every record must be reached exactly once from the root through child and sibling links.
    std::vector<bool> seen(count, false);
    // The pairwise checks above cannot see detached groups. If bones 1 and 2 are each the other's
    // parent and first child, every link agrees, yet the walk from bone 0 reaches 1 of 3 records
    // and the final comparison fails. The seen marks also guarantee that the walk ends.
    std::vector<int32_t> pending{0};
    size_t reached = 0;
    while (!pending.empty()) {
        const int32_t i = pending.back();
        pending.pop_back();
        if (seen[static_cast<size_t>(i)])
            return false;
        seen[static_cast<size_t>(i)] = true;
        ++reached;
        const SkelPayload::Bone& b = bones[static_cast<size_t>(i)];
        if (b.firstChild >= 0)
            pending.push_back(b.firstChild);
        if (b.nextSibling >= 0 && i != 0)
            pending.push_back(b.nextSibling);
    }
    return reached == count;
}

int32_t SkelLoad_Z::PendingChains(const std::vector<SkelPayload::Bone>& bones)
{
    // The bone update walks a chain, pushing every bone that has children, then pops the last.
    std::vector<int32_t> stack;
    // Example: the root's child chain is pushed, giving 1 pending, and popped. If that chain holds
    // three bones of which two have children, both child chains are pushed and the peak becomes 2.
    // Width counts here more than depth: a single line of bones, however long, never exceeds 1.
    // Needs links that passed CheckTree, since a cycle would keep it looping.
    int32_t peak = 0;
    int32_t current = bones.empty() ? -1 : 0;
    while (current >= 0) {
        for (int32_t b = current; b >= 0; b = bones[static_cast<size_t>(b)].nextSibling) {
            if (bones[static_cast<size_t>(b)].firstChild >= 0) {
                stack.push_back(bones[static_cast<size_t>(b)].firstChild);
                peak = std::max(peak, static_cast<int32_t>(stack.size()));
            }
        }
        if (stack.empty())
            break;
        current = stack.back();
        stack.pop_back();
    }
    return peak;
}

bool SkelLoad_Z::Read(ByteReader& cursor, SkelPayload& out)
{
    // Collected in a local so that a failure at any later point leaves the caller's payload as it
    // was. The cursor is not rewound.
    SkelPayload payload;
    payload.flags = cursor.ReadU32();
    payload.bounds.centre = ReadSkelVec3(cursor);
    payload.bounds.radius = cursor.ReadF32();
    uint32_t boneCount = 0;
    if (cursor.Failed() || !ReadSkelCount(cursor, SkelPayload::kBoneRecordSize, boneCount))
        return FailSkelRead("bone count runs past the payload", cursor);
    payload.bones.reserve(boneCount);
    for (uint32_t i = 0; i < boneCount; ++i)
        payload.bones.push_back(ReadSkelBone(cursor));
    if (!ReadSkelKeys(cursor, payload.materialKeys))
        return FailSkelRead("material keys run past the payload", cursor);
    if (!ReadSkelKeys(cursor, payload.partKeys))
        return FailSkelRead("part keys run past the payload", cursor);
    uint32_t listCount = 0;
    // Each list stores at least its own 4-byte count, even when empty, so 4 is the smallest record
    // size that can bound the number of lists.
    if (!ReadSkelCount(cursor, 4, listCount))
        return FailSkelRead("part bone lists run past the payload", cursor);
    payload.partBoneKeys.resize(listCount);
    for (std::vector<NameKey_Z>& list : payload.partBoneKeys)
        if (!ReadSkelKeys(cursor, list))
            return FailSkelRead("part bone list runs past the payload", cursor);
    if (!ReadSkelKeys(cursor, payload.morphKeys))
        return FailSkelRead("morph keys run past the payload", cursor);
    if (!ReadSkelSpheres(cursor, payload.spheresA) || !ReadSkelSpheres(cursor, payload.spheresB))
        return FailSkelRead("spheres run past the payload", cursor);
    if (!ReadSkelBoxes(cursor, payload.boxes))
        return FailSkelRead("boxes run past the payload", cursor);
    const char* problem = nullptr;
    if (!CheckTree(payload.bones, problem))
        return FailSkelRead(problem, cursor);
    // Refused at load time, so the bone update does not meet a tree that needs more pending chains
    // than its limit.
    if (PendingChains(payload.bones) > BoneNode_Z::kMaxPendingChains)
        return FailSkelRead("bone tree too wide for the bone update (over 32 pending chains)", cursor);
    out = std::move(payload);
    return true;
}

void SkelLoad_Z::Write(ByteWriter& out, const SkelPayload& payload)
{
    // Must follow the order of Read exactly, as the stream has no tags to find a section by.
    // Nothing is validated here: a payload with bad bone links is written as it stands and refused
    // when read back.
    out.WriteU32(payload.flags);
    WriteSkelVec3(out, payload.bounds.centre);
    out.WriteF32(payload.bounds.radius);
    out.WriteU32(static_cast<uint32_t>(payload.bones.size()));
    for (const SkelPayload::Bone& bone : payload.bones)
        WriteSkelBone(out, bone);
    WriteSkelKeys(out, payload.materialKeys);
    WriteSkelKeys(out, payload.partKeys);
    out.WriteU32(static_cast<uint32_t>(payload.partBoneKeys.size()));
    for (const std::vector<NameKey_Z>& list : payload.partBoneKeys)
        WriteSkelKeys(out, list);
    WriteSkelKeys(out, payload.morphKeys);
    WriteSkelSpheres(out, payload.spheresA);
    WriteSkelSpheres(out, payload.spheresB);
    WriteSkelBoxes(out, payload.boxes);
}
