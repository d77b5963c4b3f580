/*
 * Lets decor objects share one draw primitive when they place the same mesh at the same spot.
 * Register looks for a matching record in the bucket of the position and either adds a user or
 * posts a new primitive; Release takes a user away and drops the primitive with the last one. Each
 * successful Register therefore needs one Release with the id it returned.
 */
#include "worldgen/decor/MeshInstances.h"

#include "engine/kernel/Log_Z.h"
#include "engine/render/WorldPrimitive.h"
#include "worldgen/decor/cA_BaseDecorObject.h"
#include "worldgen/terrain/GenWorldContext.h"

#include <cmath>

// buckets is initialised from ownedBuckets, so ownedBuckets must stay declared before it.
MeshCellStore::MeshCellStore()
    : ownedBuckets(std::make_unique<SlotPool<MeshInstanceRecord>[]>(kBuckets)), buckets(ownedBuckets.get())
{
}

// Squares of 10 units, repeating every 320: x = -5 and x = 315 both give column 31. Floor keeps -5
// out of column 0, and Register compares real coordinates to tell repeats apart.
int MeshCellStore::BucketOf(float x, float z)
{
    const int32_t bx = static_cast<int32_t>(std::floor(x * 0.1f)) & 31;
    const int32_t bz = static_cast<int32_t>(std::floor(z * 0.1f)) & 31;
    return bz * 32 + bx;
}

uint16_t MeshCellStore::Register(GenWorldContext& context, WorldPrimitive& primitive, cA_BaseDecorObject& object)
{
    const float x = primitive.sphere[0];
    const float z = primitive.sphere[2];
    const int16_t meshId = static_cast<int16_t>(primitive.param);
    SlotPool<MeshInstanceRecord>& bucket = buckets[BucketOf(x, z)];
    for (uint16_t i = bucket.GetHead(); i != 0; i = bucket.Next(i)) {
        MeshInstanceRecord& record = bucket[i];
        if (record.meshId == meshId && std::fabs(x - record.x) <= kSamePlace && std::fabs(z - record.z) <= kSamePlace) {
            // The primitive already posted serves this object too, so the incoming one is
            // destroyed and only its user is counted.
            ++record.users;
            object.AddPrimitiveId(static_cast<uint16_t>(record.primitiveId));
            primitive.Destroy();
            return static_cast<uint16_t>(record.primitiveId);
        }
    }
    // A bucket numbers its records with 16-bit links: a full one takes no more, and then the
    // mesh is not posted at all, so no primitive is left without a record to release it.
    const uint16_t index = bucket.Take();
    if (index == 0) {
        if (!fullLogged)
            LogF(kLogChannel, 0, ">? decor meshes: an instance bucket is full, meshes there are not placed");
        // One log line per store, however many meshes are turned away.
        fullLogged = true;
        primitive.Destroy();
        return 0;
    }
    const uint16_t id = context.DrawQueue().PostCreate(primitive);
    if (id == 0) {
        // Gives the slot back, so no record with id 0 is left behind.
        bucket.Free(index);
        return 0;
    }
    object.AddPrimitiveId(id);
    MeshInstanceRecord& record = bucket[index];
    record.x = x;
    record.z = z;
    record.meshId = meshId;
    // Ids above 32767 are stored as negative numbers, 40000 as -25536; casting back to uint16_t
    // restores them.
    record.primitiveId = static_cast<int16_t>(id);
    record.users = 1;
    return id;
}

void MeshCellStore::Release(GenWorldContext& context, uint16_t primitiveId)
{
    // The id does not tell the position, so the buckets are searched in turn. An unknown id
    // changes nothing.
    for (int b = 0; b < kBuckets; ++b) {
        SlotPool<MeshInstanceRecord>& bucket = buckets[b];
        for (uint16_t i = bucket.GetHead(); i != 0; i = bucket.Next(i)) {
            MeshInstanceRecord& record = bucket[i];
            if (static_cast<uint16_t>(record.primitiveId) != primitiveId)
                continue;
            if (--record.users > 0)
                return;
            // During a bulk clear no release command is posted, but the record is still freed.
            if (!context.bulkClear)
                context.DrawQueue().Post(DrawCommandQueue::Kind::Release, primitiveId);
            // Freeing ends the walk at once, so the freed slot's link is not followed.
            bucket.Free(i);
            return;
        }
    }
}

uint32_t MeshCellStore::InstanceCount() const
{
    // Counts shared primitives, not users: three objects on one mesh add 1.
    uint32_t total = 0;
    for (int b = 0; b < kBuckets; ++b)
        total += buckets[b].GetUsedCount();
    return total;
}

MeshCellStore* MeshCellsOf(GenWorldContext& context)
{
    // The cast is unchecked: the context's cells must be a MeshCellStore or null.
    return static_cast<MeshCellStore*>(context.Meshes().Cells());
}

void AllocMeshCells(GenWorldContext& context)
{
    if (!context.DecorEnabled())
        return;
    // A second call replaces the store, and the records of the old one are lost with it.
    context.Meshes().cells = std::make_unique<MeshCellStore>();
}
