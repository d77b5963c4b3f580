/*
 * Gives skin tests a complete scene without a graphics back end. The fixture registers the
 * classes, builds a skeleton, hangs it on a node and puts a recording renderer into the global
 * slot. Meshes and skins are then made by name, and skins pass through the payload writer and Load
 * like real data. Whatever gets drawn ends up in the renderer's queued list, each entry being a
 * snapshot of the draw state, and the packets it points to stay alive as long as the renderer.
 */
#pragma once

#include "tests/engine/anim/AnimFixture.h"

#include "engine/anim/SkelPc_Z.h"
#include "engine/anim/SkinPc_Z.h"
#include "engine/geometry/MeshPc_Z.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"
#include "tests/support/TestClassManager.h"
#include "tools/payloads/SkinText.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

/// What a queued record carried.
struct SkinQueuedRecord {
    const PrimitiveRecord* primitive;
    uint8_t kind;
    uint16_t state;
    uint8_t option;
    float distance;
    const Material_Z* material;
    // Borrowed from the renderer's packets; it is the packet current when the record was queued,
    // so two records with equal pointers shared one palette.
    const ObjConstant_Z* palette;
    const ObjConstant_Z* morph;
    // Index of the record this one follows, or -2 for a record begun on its own.
    int32_t chainedAfter;
};

/// A renderer without a back end that keeps every record, hands out a packet of its own for
/// every allocation and keeps the current packets as a back end does.
class SkinRecordingRenderer : public Renderer_Z {
public:
    int32_t BeginDrawRecord(PrimitiveRecord* primitive, uint8_t option) override
    {
        // Indices start at 0, so -2 cannot be mistaken for an earlier record.
        return Record(primitive, option, -2);
    }
    int32_t BeginChainedDrawRecord(int32_t previous, PrimitiveRecord* primitive, uint8_t option) override
    {
        return Record(primitive, option, previous);
    }
    ObjConstant_Z* AllocPacket(PacketType type) override
    {
        // One block type serves all packet types, so a MorphConstant_Z has to fit inside a
        // BlendMatPacket_Z. Each block is a separate heap object, which keeps queued pointers
        // valid when the vector grows.
        auto& block = packets.emplace_back(std::make_unique<BlendMatPacket_Z>());
        std::memset(static_cast<void*>(block.get()), 0, sizeof(BlendMatPacket_Z));
        // The constructor runs after the zeroing, so the defaults it sets for a morph packet are
        // not wiped.
        if (type == PacketType::Morph)
            new (block.get()) MorphConstant_Z();
        // Makes the packet current; Record reads it back from this slot, so an allocation affects
        // the records queued after it and not the earlier ones.
        GetDrawState().packets.Set(type, block.get());
        allocated.push_back(type);
        return block.get();
    }
    int32_t CountOf(PacketType type) const
    {
        int32_t n = 0;
        for (PacketType t : allocated)
            n += t == type ? 1 : 0;
        return n;
    }
    std::vector<SkinQueuedRecord> queued;
    std::vector<std::unique_ptr<BlendMatPacket_Z>> packets;
    std::vector<PacketType> allocated;

private:
    int32_t Record(PrimitiveRecord* primitive, uint8_t option, int32_t previous)
    {
        // Values are copied at this moment, so state has to be set before a record is begun, and
        // later changes do not reach it. The result is the new entry's index, 0 for the first,
        // which a chained record can pass back as previous.
        DrawState& s = GetDrawState();
        queued.push_back({primitive, s.drawKind, s.renderStateMask, option, s.depthKey, s.material,
                          s.packets.Slot(PacketType::BlendMatrices), s.packets.Slot(PacketType::Morph), previous});
        return static_cast<int32_t>(queued.size()) - 1;
    }
};

#include <cmath>

/// A turn of angle about z, placed at the point.
inline Mat4x4 Posed(float angle, const Vec3f& at)
{
    // Starts from identity, so the z axis stays as it is. For a quarter turn m[0] begins with (0,
    // 1) and m[1] with (-1, 0), up to rounding.
    Mat4x4 m = Mat4x4::Identity();
    m.m[0][0] = std::cos(angle);
    m.m[0][1] = std::sin(angle);
    m.m[1][0] = -std::sin(angle);
    m.m[1][1] = std::cos(angle);
    m.SetTranslation(at);
    return m;
}

/// Sets a bone's current matrix and rotation.
inline void Pose(BoneNode_Z& bone, const Mat4x4& m)
{
    *bone.FetchWorldMatrix() = m;
    // The rotation is a second copy of the matrix's first three rows; writing one without the
    // other would leave the bone with two different poses.
    for (int row = 0; row < 3; ++row)
        bone.worldRotation.rows[row] = m.Row(row);
}

template <class T>
BaseObject_Z* ConstructSkinTestObject()
{
    return new T();
}

/// A PC skeleton (HIPS, then TETE 0.5 above it, then COU 0.25 above that) with two parts and a
/// skin material, a skin of two sub-meshes drawn with it on a node 10 units from the camera, and
/// a recording renderer.
class SkinTest : public AnimTest {
protected:
    TestClassManager classes;
    SkinRecordingRenderer renderer;
    // Declared after renderer, so it is set up once the renderer exists and destroyed before it.
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    SkelPc_Z* skel = nullptr;
    Node_Z node;
    DrawContext context;

    SkinTest()
    {
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &ConstructSkinTestObject<Object_Z>);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &ConstructSkinTestObject<Material_Z>);
        // These are registered under the general names but construct the PC classes, which is what
        // lets Make be asked for MeshPc_Z, SkelPc_Z and SkinPc_Z below.
        classes->RegisterClass("ResourceObject_Z", "Mesh_Z", &ConstructSkinTestObject<MeshPc_Z>);
        classes->RegisterClass("ResourceObject_Z", "Skel_Z", &ConstructSkinTestObject<SkelPc_Z>);
        classes->RegisterClass("ResourceObject_Z", "Skin_Z", &ConstructSkinTestObject<SkinPc_Z>);
        // Needs the registrations above, since the parts, the material and the skeleton are all
        // made through the class manager.
        skel = MakeSkeleton("RIDER", {"HIPS", "TETE", "COU"});
        Mat4x4 matrix = Mat4x4::Identity();
        matrix.SetTranslation(Vec3f(0.0f, 0.0f, 10.0f));
        node.SetWorldMatrix(matrix);
        node.datas = skel;
        context.currentNode = &node;
        context.distanceFlags = DrawContext::kExactDistance;
    }
    ~SkinTest() override
    {
        // The class manager owns the skeleton while the node lives on until after this body, so
        // the node lets go of it first.
        node.datas = nullptr;
        classes.DeleteAll();
    }

    SkelPc_Z* MakeSkeleton(const char* name, const std::vector<std::string>& bones)
    {
        std::vector<std::pair<std::string, int32_t>> tree;
        // Builds a chain: bone 0 gets parent -1, bone 1 gets 0, bone 2 gets 1.
        for (size_t i = 0; i < bones.size(); ++i)
            tree.emplace_back(bones[i], static_cast<int32_t>(i) - 1);
        SkelPayload payload = MakeSkelPayload(tree);
        // Each bone after the root is placed 0.5 along y from its parent; the root keeps the
        // payload's default position.
        for (size_t i = 1; i < payload.bones.size(); ++i)
            payload.bones[i].localPosition = {0.0f, 0.5f, 0.0f};
        for (const char* part : {"BODY", "HEAD"}) {
            classes.Make<Object_Z>("Object_Z", part).flags = 0;
            payload.partKeys.push_back(NameKeyOf(part));
            payload.partBoneKeys.push_back({NameKeyOf("TETE")});
        }
        // The material is made once and shared, so a test can build further skeletons without a
        // second SKIN.
        if (!classes->FindObjectByName(NameKeyOf("SKIN")))
            classes.Make<Material_Z>("Material_Z", "SKIN").flags = 1;
        payload.materialKeys.push_back(NameKeyOf("SKIN"));
        auto& made = classes.Make<SkelPc_Z>("Skel_Z", name);
        // EXPECT is used because ASSERT cannot stand in a function that returns a value; after a
        // failure the steps below still run.
        EXPECT_TRUE(LoadSkel(made, payload));
        made.LinkHandles();
        made.PostLink();
        return &made;
    }

    /// A mesh of that many triangle-list primitives, drawn with material 0.
    MeshPc_Z& MakeMesh(const char* name, int primitives)
    {
        MeshPc_Z& mesh = classes.Make<MeshPc_Z>("Mesh_Z", name);
        // The primitives are left default-constructed; the tests get distinct addresses to compare
        // with the primitive pointer of a queued record.
        mesh.primitives.resize(static_cast<size_t>(primitives));
        return mesh;
    }

    /// The skin of the payload, loaded and linked.
    SkinPc_Z& MakeSkin(const SkinPayload& payload, const char* name = "SKINNED")
    {
        // The payload is turned into bytes and read back, so a skin is built by the same Load as
        // stored data. Linking comes before PostLink, as with the skeleton.
        std::vector<uint8_t> bytes;
        ByteWriter writer(bytes);
        WriteSkinPayload(writer, payload);
        auto& skin = classes.Make<SkinPc_Z>("Skin_Z", name);
        ByteReader cursor(bytes.data(), bytes.size());
        EXPECT_TRUE(skin.Load(cursor));
        skin.LinkHandles();
        skin.PostLink();
        return skin;
    }

    // By default the batch names SKIN, the material that MakeSkeleton adds to the payload, so it
    // matches the fixture's skeleton.
    static SkinPayload::Batch Batch(std::vector<std::string> bones, const char* part = "SKIN")
    {
        SkinPayload::Batch batch;
        batch.part = part;
        batch.bones = std::move(bones);
        return batch;
    }

    // Goes by the shared name table, so the slot holds for any skeleton; a name not yet there is
    // added rather than reported.
    int32_t Slot(const char* bone) { return animations.FindOrAddBoneName(NameKeyOf(bone)); }
    // Reads the fixture's own skeleton: 0 is BODY and 1 is HEAD, in the order MakeSkeleton adds
    // them.
    Object_Z& Part(uint32_t i) { return *classes.Get<Object_Z>(skel->parts[i]); }
};
