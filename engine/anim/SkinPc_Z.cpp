/*
 * Loads the draw batches of a skin, links them to the animation manager's tables and computes
 * bounds for the posed vertices. Load must come first, since PostLink turns the name keys it
 * stored into table slots in place. Linking also fills the refused list, which runs parallel to
 * the batch lists and tells drawing which sub-meshes to leave out. The bounds work separately,
 * from the bone groups and the skeleton's current pose.
 */
#include "engine/anim/SkinPc_Z.h"

#include "engine/anim/AnimationManager_Z.h"
#include "engine/anim/SkelPc_Z.h"
#include "engine/geometry/MeshPc_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/maths/BoundingSphere.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

/// The smallest stored batch: its 96 bytes and an empty binding count.
constexpr size_t kSmallestBatch = SkinPc_Z::kStoredBatchBytes + 4;
/// The smallest binding: its morph index and a zero name length.
constexpr size_t kSmallestBinding = 8;

bool ReadBinding(ByteReader& cursor, MorphBinding& binding)
{
    binding.morphIndex = cursor.ReadU32();
    const uint32_t length = cursor.ReadU32();
    // The length is checked before any bytes are taken, so a damaged count can't ask for a huge
    // span.
    if (cursor.Failed() || length > SkinPc_Z::kMaxNameBytes)
        return false;
    const uint8_t* bytes = cursor.ReadSpan(length);
    if (bytes == nullptr)
        return false;
    const auto* text = reinterpret_cast<const char*>(bytes);
    // The key covers the text up to the first zero byte, so a stored terminator or padding after
    // it doesn't change the key.
    binding.morphName = ComputeNameKey(0, std::string_view(text, strnlen(text, length)));
    return true;
}

// The fixed part takes 4 + 21 * 4 + 8 = 96 bytes, matching kStoredBatchBytes. Keep the two in
// step, because the count checks rely on that size.
bool ReadBatch(ByteReader& cursor, SkinBatch& batch)
{
    batch.skinPart = cursor.ReadU32();
    for (int32_t& bone : batch.bones)
        bone = cursor.ReadI32();
    // The stored binding words are not kept: a batch's bindings are the ones that follow it.
    cursor.Skip(8);
    const uint32_t count = cursor.ReadU32();
    // Tested before the resize, so a bad count fails instead of allocating: with 80 bytes left, at
    // most 10 bindings are accepted. Dividing the remainder also avoids overflow from multiplying
    // the count.
    if (cursor.Failed() || count > cursor.Remaining() / kSmallestBinding)
        return false;
    batch.bindings.resize(count);
    for (MorphBinding& binding : batch.bindings)
        if (!ReadBinding(cursor, binding))
            return false;
    return true;
}

Sphere SphereOf(const float (&bounds)[4])
{
    return Sphere{Vec3f(bounds[0], bounds[1], bounds[2]), bounds[3]};
}

/// Replaces the stored sphere while the object's bounds-reset flag is set (clearing it), else
/// grows it to enclose the new one.
void GrowBounds(Object_Z& object, const Sphere& sphere)
{
    Sphere grown = sphere;
    if ((object.flags & Skin_Z::kFlagBoundsReset) == 0) {
        grown = SphereOf(object.bounds);
        // The second argument is the one that grows, so the old bounds are loaded into it first.
        MergeBoundingSphere(sphere, grown);
    }
    object.flags &= ~Skin_Z::kFlagBoundsReset;
    object.bounds[0] = grown.centre.x;
    object.bounds[1] = grown.centre.y;
    object.bounds[2] = grown.centre.z;
    object.bounds[3] = grown.radius;
}

/// Centre of the points' box, radius to the farthest point.
Sphere SphereOfPoints(const std::vector<Vec3f>& points)
{
    // Needs at least one point; the caller skips meshes without any. The radius is taken from the
    // points rather than the box corners, which keeps the sphere tighter.
    Vec3f low = points.front();
    Vec3f high = points.front();
    for (const Vec3f& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    const Vec3f centre = (low + high) * 0.5f;
    float radiusSq = 0.0f;
    for (const Vec3f& p : points)
        radiusSq = std::max(radiusSq, (p - centre).LengthSq());
    return Sphere{centre, std::sqrt(radiusSq)};
}

} // namespace

bool SkinPc_Z::ReadBatchLists(ByteReader& cursor, std::vector<std::vector<SkinBatch>>& out)
{
    cursor.Skip(4);
    const uint32_t lists = cursor.ReadU32();
    // Each list holds at least its own 4-byte count, which limits how many can follow.
    if (cursor.Failed() || lists > cursor.Remaining() / 4)
        return false;
    out.resize(lists);
    for (std::vector<SkinBatch>& list : out) {
        const uint32_t count = cursor.ReadU32();
        // A batch needs at least 100 bytes, so 250 remaining bytes allow no more than two.
        if (cursor.Failed() || count > cursor.Remaining() / kSmallestBatch)
            return false;
        list.resize(count);
        for (SkinBatch& batch : list)
            if (!ReadBatch(cursor, batch))
                return false;
    }
    return true;
}

bool SkinPc_Z::Load(ByteReader& cursor)
{
    Chunk chunk;
    std::vector<std::vector<SkinBatch>> lists;
    // Everything is read into locals first and taken over only when both reads succeed, so a
    // failure leaves the skin's earlier contents in place.
    if (!ReadChunk(cursor, chunk) || !ReadBatchLists(cursor, lists)) {
        LogReadFailure("skin chunk", cursor);
        return false;
    }
    TakeChunk(chunk);
    batchLists = std::move(lists);
    refused.assign(batchLists.size(), 0);
    return true;
}

void SkinPc_Z::PostLink()
{
    Skin_Z::PostLink();
    LinkBatches();
}

MeshPc_Z* SkinPc_Z::SubMeshPc(uint32_t i) const
{
    return dynamic_cast<MeshPc_Z*>(SubMesh(i));
}

// Run this once for each load. Keys are overwritten by slots, and a second run would look up those
// slots as if they were keys. Without a manager the keys stay as they are.
void SkinPc_Z::LinkBatches()
{
    AnimationManager_Z* manager = gData.animationManager;
    if (manager == nullptr)
        return;
    refused.assign(batchLists.size(), 0);
    for (size_t i = 0; i < batchLists.size(); ++i) {
        for (SkinBatch& batch : batchLists[i]) {
            batch.skinPart = static_cast<uint32_t>(manager->FindOrAddPartName(batch.skinPart));
            // The two negative markers aren't names and must survive unchanged, because the
            // palette upload tests for them.
            for (int32_t& bone : batch.bones)
                if (bone != SkinBatch::kUnused && bone != SkinBatch::kEnd)
                    bone = manager->FindOrAddBoneName(static_cast<NameKey_Z>(bone));
        }
        // Batch k draws primitive k: a sub-mesh without enough primitives cannot be drawn.
        const MeshPc_Z* mesh = SubMeshPc(static_cast<uint32_t>(i));
        // Three batches for two primitives are refused; fewer batches than primitives are
        // accepted. A mesh with no primitives isn't refused, but drawing then finds nothing to
        // pair its batches with.
        if (mesh != nullptr && !mesh->primitives.empty() && batchLists[i].size() > mesh->primitives.size()) {
            refused[i] = 1;
            LogF(kLogChannel, 0, ">? Skin_Z %08X: sub-mesh %u has %u batches for %u primitives, not drawn", GetNameKey(),
                 static_cast<unsigned>(i), static_cast<unsigned>(batchLists[i].size()),
                 static_cast<unsigned>(mesh->primitives.size()));
        }
    }
}

// Poses each vertex on the CPU by summing its bones' transforms times their weights, so a vertex's
// weights should add up to 1 over the groups. With x = 4 at weight 0.75 and x = 8 at 0.25, the
// vertex lands at 5.
void SkinPc_Z::UpdateSkinnedBounds(Handle_Z skeletonHandle)
{
    auto* skeleton = dynamic_cast<SkelPc_Z*>(skeletonHandle.Get());
    if (skeleton == nullptr)
        return;
    std::vector<Vec3f> work;
    for (uint32_t i = 0; i < subMeshes.GetCount(); ++i) {
        Mesh_Z* mesh = SubMesh(i);
        if (mesh == nullptr || mesh->points.GetCount() == 0)
            continue;
        work.assign(mesh->points.GetCount(), Vec3f());
        for (const SkinBoneGroup& group : boneGroups) {
            const auto list = std::find_if(group.influences.begin(), group.influences.end(),
                                           [&](const SkinInfluenceList& l) { return l.subMesh == static_cast<int16_t>(i); });
            BoneNode_Z* bone = skeleton->GetBoneBySlot(static_cast<int32_t>(group.bone));
            if (list == group.influences.end() || group.bone == 0 || bone == nullptr)
                continue;
            // Undoes the bind pose first and then applies the bone's current one; the order
            // matters.
            const Mat4x4 t = Mat4x4::Mul(skeleton->InverseBindOf(static_cast<int32_t>(group.bone)), bone->WorldMatrix());
            for (const SkinInfluence& influence : list->positions)
                if (influence.vertex < work.size())
                    work[influence.vertex] += Mat4x4::TransformPoint(mesh->points[influence.vertex], t) * influence.weight;
        }
        const Sphere sphere = SphereOfPoints(work);
        GrowBounds(*mesh, sphere);
        // Uses the mesh's accumulated bounds, not just the new sphere, so the skin encloses
        // whatever the mesh has kept from earlier calls.
        GrowBounds(*this, SphereOf(mesh->bounds));
    }
    if (skeleton->ComputeBounds()) {
        Sphere grown = SphereOf(bounds);
        MergeBoundingSphere(static_cast<const Sphere&>(skeleton->bounds), grown);
        bounds[0] = grown.centre.x;
        bounds[1] = grown.centre.y;
        bounds[2] = grown.centre.z;
        bounds[3] = grown.radius;
    }
}
