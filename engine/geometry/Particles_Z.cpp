/*
 * Loads a particle system's emitters and deflectors, resolves the materials they name, and places
 * and tests the system for a node. The material keys read by Load must pass through LinkHandles
 * before PostLink can look them up, and the material PostLink settles on is the one CollideQueryF
 * filters by. bind writes the node's bounds from the particle group spheres, and CollideQueryF
 * rejects against those bounds first, so a query depends on the last bind. Emitters and the data's
 * instances are paired by index.
 */
#include "engine/geometry/Particles_Z.h"

#include "engine/geometry/ParticlesData_Z.h"
#include "engine/maths/BoundingSphere.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/io/StoredMaths.h"
#include "engine/collision/ContactList.h"
#include "engine/scene/MaterialAnim_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"

namespace {

constexpr size_t kMatrixBytes = 64;

// Replaces the key in the handle's word in place. With no class manager the word becomes 0, so a
// raw key is not later taken for a handle.
void LinkKey(Handle_Z& handle)
{
    uint32_t word = handle.Value();
    if (const ClassManager_Z* classes = gData.classManager)
        classes->KeyToHandle(word);
    else
        word = 0;
    handle = Handle_Z(word);
}

// Compares squares to avoid a root. Touching counts: radii 1 and 2 with centres 3 apart give 9 <=
// 9, true.
bool SpheresTouch(const Sphere& a, const Sphere& b)
{
    const float reach = a.radius + b.radius;
    return (a.centre - b.centre).LengthSq() <= reach * reach;
}

} // namespace

Particles_Z::Particles_Z()
{
    type = static_cast<uint16_t>(ObjectType::Particles);
    flags = (flags | kFlagParticles) & ~kFlagsCleared;
}

bool Particles_Z::Load(ByteReader& cursor)
{
    const uint32_t emitterCount = cursor.ReadU32();
    // Every stored emitter takes at least its settings and seven track headers.
    constexpr size_t kSmallestEmitter = ParticleEmitter::kSettingsBytes + 7 * 6 + 4;
    // Checked before the vector is sized, so a corrupt count cannot ask for a huge allocation;
    // dividing the bytes left avoids the overflow that multiplying the count could cause.
    if (cursor.Failed() || emitterCount > cursor.Remaining() / kSmallestEmitter) {
        LogReadFailure("particle emitters", cursor);
        return false;
    }
    std::vector<ParticleEmitter> readEmitters(emitterCount);
    for (ParticleEmitter& emitter : readEmitters) {
        if (!ReadParticleEmitter(cursor, emitter)) {
            LogReadFailure("particle emitter", cursor);
            return false;
        }
    }
    const uint32_t deflectorCount = cursor.ReadU32();
    // The count must fit both the array type and the payload: with 130 bytes left, at most 2
    // matrices of 64 bytes pass.
    if (cursor.Failed() || deflectorCount > DynArray_Z<Mat4x4, 8>::kMaxCount ||
        deflectorCount > cursor.Remaining() / kMatrixBytes) {
        LogReadFailure("particle deflectors", cursor);
        return false;
    }
    DynArray_Z<Mat4x4, 8> readDeflectors;
    readDeflectors.SetCount(deflectorCount, false);
    for (Mat4x4& matrix : readDeflectors)
        matrix = ReadMatrix(cursor);
    const uint32_t word = cursor.ReadU32();
    const uint16_t readCapacity = cursor.ReadU16();
    if (cursor.Failed()) {
        LogReadFailure("particle system", cursor);
        return false;
    }
    // Members change only from here on, after the last check, which is what leaves the object
    // untouched on every failure above.
    emitters = std::move(readEmitters);
    deflectors = std::move(readDeflectors);
    storedWord = word;
    capacity = readCapacity;
    return true;
}

void Particles_Z::LinkHandles()
{
    NodeObject_Z::LinkHandles();
    for (ParticleEmitter& emitter : emitters)
        LinkKey(emitter.materialReference);
}

void Particles_Z::PostLink()
{
    for (ParticleEmitter& emitter : emitters) {
        BaseObject_Z* named = emitter.materialReference.Get();
        // Follows one level only: an animation whose target is not itself a material leaves the
        // emitter without one. A null passes through both casts as null.
        if (auto* animation = dynamic_cast<MaterialAnim_Z*>(named))
            named = animation->target.Get();
        auto* material = dynamic_cast<Material_Z*>(named);
        emitter.material = material ? material->GetHandle() : Handle_Z();
    }
}

void Particles_Z::Minimize()
{
    // Swapping with an empty vector gives the storage back, where clear() would keep the capacity.
    std::vector<ParticleEmitter>().swap(emitters);
    deflectors.Free();
}

bool Particles_Z::Mark()
{
    if (!NodeObject_Z::Mark())
        return false;
    for (const ParticleEmitter& emitter : emitters) {
        if (BaseObject_Z* material = emitter.material.Get())
            material->Mark();
        // The reference can be an animation, a different object from the material it led to, so
        // both need marking.
        if (BaseObject_Z* reference = emitter.materialReference.Get())
            reference->Mark();
    }
    return true;
}

void Particles_Z::bind(Node_Z& node, ObjectDatas_Z* datas)
{
    // Data passed by the caller takes precedence over the node's own.
    auto* data = dynamic_cast<ParticlesData_Z*>(datas ? datas : node.datas);
    const Mat4x4& world = node.GetWorldMatrix();
    // Set before the data test, so a node without particle data still gets a sphere of radius 1.
    node.bounds.centre = world.Translation();
    node.bounds.radius = 1.0f;
    if (!data)
        return;
    for (const EmitterInstance& instance : data->instances)
        for (const ParticleGroup& group : instance.groups) {
            // The first group with a negative start ends the list; spheres after it are not read.
            if (group.first < 0)
                break;
            MergeBoundingSphere(group.sphere, node.bounds);
        }
    if ((data->GetFlags() & ParticlesData_Z::kFlagFixedDeflectors) != 0)
        return;
    data->deflectorPlanes.SetCount(deflectors.GetCount(), false);
    for (uint32_t i = 0; i < deflectors.GetCount(); ++i) {
        const Mat4x4 placed = Mat4x4::Mul(deflectors[i], world);
        Vec3f normal = placed.Row(1);
        const float length = normal.Length();
        // The world matrix can scale the axis, so it is brought back to unit length: (0, 2, 0)
        // becomes (0, 1, 0). A near-zero axis is left as it is, to avoid dividing by zero.
        if (length > kNearZero)
            normal /= length;
        data->deflectorPlanes[i] = DeflectorPlane{placed.Translation(), normal};
    }
}

int32_t Particles_Z::CollideQueryF(const ObjectTestArgs& args, const Vec3f&, float, int32_t maximum)
{
    if ((args.values[0] & kQueryParticles) == 0 || !args.node || !args.shape)
        return 0;
    // The cast is unchecked: it relies on the query flag tested above to mean that the shape is a
    // sphere.
    const Sphere& sphere = *static_cast<const Sphere*>(args.shape);
    if (!SpheresTouch(sphere, args.node->bounds))
        return 0;
    const auto* data = dynamic_cast<const ParticlesData_Z*>(args.datas ? args.datas : args.node->datas);
    if (!data)
        return 0;
    const uint32_t wanted = args.values[1];
    const uint32_t excluded = args.values[2];
    int32_t hits = 0;
    // The two lists can differ in length; with 3 instances and 2 emitters only the first two pairs
    // are tested.
    const uint32_t count = std::min<uint32_t>(data->instances.GetCount(), static_cast<uint32_t>(emitters.size()));
    for (uint32_t i = 0; i < count && hits < maximum; ++i) {
        const auto* material = dynamic_cast<const Material_Z*>(emitters[i].material.Get());
        if (!material)
            continue;
        const uint32_t category = static_cast<uint32_t>(material->param56);
        // For a category of 6, wanted 2 and excluded 8 lets the emitter through, while excluded 4
        // skips it.
        if ((category & wanted) == 0 || (category & excluded) != 0)
            continue;
        bool overlaps = false;
        for (const ParticleGroup& group : data->instances[i].groups) {
            if (group.first < 0)
                break;
            // Groups are folded into one answer, so an emitter counts as a single hit however many
            // of its groups overlap.
            overlaps = overlaps || SpheresTouch(sphere, group.sphere);
        }
        if (!overlaps)
            continue;
        ++hits;
        // Without a report the hit still counts towards the result and the maximum.
        if (!args.report)
            continue;
        args.report->hit = 1;
        if (ContactList* contacts = args.report->contacts) {
            Contact& contact = contacts->contacts[contacts->AddContact()];
            // The contact sits at the query sphere's centre, not on a particle, and carries only
            // the category bits that were asked for.
            contact.position = sphere.centre;
            contact.material[0] = category & wanted;
            contact.material[1] = kHitValue;
            contact.extra[0] = GetHandle().Value();
        }
    }
    return hits;
}
