/*
 * Follows a skinned mesh from its chunk to its draw records. Most tests fill a payload, have the
 * fixture turn it into a skin, draw it with the fixture's skeleton and context, then read what the
 * test renderer kept: the queued records and the constant packets. The load tests write the
 * payload to bytes and call Load directly. A record points at its palette and morph packets, so
 * the tests can check both the contents of a packet and which records share it. Tests that draw
 * more than once clear the queue between draws.
 */
#include "tests/engine/anim/SkinFixture.h"

#include "engine/kernel/SoundManager_Z.h"

namespace {

// Points at the first float of palette entry j. An entry is six registers of four floats, 24 in
// all, so entry 2 starts at register 12. The cast is unchecked: pass a blend matrix packet and
// nothing else.
const float* Entry(const ObjConstant_Z* packet, int j)
{
    return &static_cast<const BlendMatPacket_Z*>(packet)->reg[j * 6].x;
}

/// A skin of one sub-mesh with the given batches (its mesh has as many primitives).
SkinPayload OneMeshSkin(std::vector<SkinPayload::Batch> batches)
{
    SkinPayload skin;
    skin.subMeshes = {"BODYMESH"};
    // The payloads here keep batchLists parallel to subMeshes, one list per mesh name, even when
    // that list is empty.
    skin.batchLists = {std::move(batches)};
    return skin;
}

// Fills the optional sections as well as the batch, because a section read with the wrong size
// would shift all that follows it or leave bytes behind in the cursor.
TEST_F(SkinTest, ChunkReadsWholeOrNotAtAll)
{
    // The dash marks a bone slot that the batch leaves unused. It loads as kUnused, and the slot
    // after the last name, here slot 3, loads as kEnd.
    SkinPayload payload = OneMeshSkin({Batch({"TETE", "-", "COU"})});
    payload.extras = {{7, 8}};
    // One influence with a pair in each of its two lists, so that the check on seconds shows the
    // second list is read too.
    payload.groups = {{"TETE", {{0, {{1, 0.5f}}, {{2, 0.25f}}}}}};
    payload.volumeFactor = 2.5f;
    payload.batchLists[0][0].bindings = {{3, "SMILE"}};
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    WriteSkinPayload(writer, payload);

    SkinPc_Z skin;
    ByteReader cursor(bytes.data(), bytes.size());
    ASSERT_TRUE(skin.Load(cursor));
    EXPECT_EQ(cursor.Remaining(), 0u);
    ASSERT_EQ(skin.batchLists.size(), 1u);
    const SkinBatch& batch = skin.batchLists[0][0];
    // Load keeps the key of the bone's name in the slot field, cast to a signed number. Palette
    // slots replace the keys later, when the skin is linked.
    EXPECT_EQ(batch.bones[0], static_cast<int32_t>(NameKeyOf("TETE")));
    EXPECT_EQ(batch.bones[1], SkinBatch::kUnused);
    EXPECT_EQ(batch.bones[3], SkinBatch::kEnd);
    ASSERT_EQ(batch.bindings.size(), 1u);
    EXPECT_EQ(batch.bindings[0].morphIndex, 3u);
    EXPECT_EQ(batch.bindings[0].morphName, NameKeyOf("SMILE"));
    EXPECT_EQ(batch.bindings[0].reserved[0], -1);
    EXPECT_EQ(skin.extraRecords.GetCount(), 1u);
    ASSERT_EQ(skin.boneGroups.size(), 1u);
    EXPECT_EQ(skin.boneGroups[0].influences[0].seconds.size(), 1u);
    EXPECT_FLOAT_EQ(skin.volumeFactor, 2.5f);

    // Every shorter chunk is refused and leaves the skin as it was.
    for (size_t size = 0; size < bytes.size(); size += 7) {
        // Sizes 0, 7, 14 and so on cut the chunk at different fields. The skin already holds the
        // full chunk, so a Load that cleared or appended to its batch lists before it found the
        // end would change their count.
        ByteReader shortCursor(bytes.data(), size);
        EXPECT_FALSE(skin.Load(shortCursor)) << size;
        EXPECT_EQ(skin.batchLists.size(), 1u);
        EXPECT_FLOAT_EQ(skin.volumeFactor, 2.5f);
    }
}

// Pins the limit from both sides: a morph name of 255 characters loads and one of 256 does not.
// The rest of the payload stays the same, so the name alone can cause the refusal.
TEST_F(SkinTest, MorphNameOverTheLimitIsRefused)
{
    SkinPayload payload = OneMeshSkin({Batch({"TETE"})});
    payload.batchLists[0][0].bindings = {{0, std::string(255, 'A')}};
    std::vector<uint8_t> bytes;
    ByteWriter writer(bytes);
    WriteSkinPayload(writer, payload);
    SkinPc_Z skin;
    ByteReader fits(bytes.data(), bytes.size());
    EXPECT_TRUE(skin.Load(fits));
    payload.batchLists[0][0].bindings = {{0, std::string(256, 'A')}};
    std::vector<uint8_t> longer;
    ByteWriter longWriter(longer);
    WriteSkinPayload(longWriter, payload);
    ByteReader tooLong(longer.data(), longer.size());
    EXPECT_FALSE(skin.Load(tooLong));
}

TEST_F(SkinTest, TablesAreRegisteredWhileTheSkinLivesAndFeedItsAnimationBank)
{
    SoundManager_Z sounds;
    // The skin registers its sounds with the manager in gData, so the slot must be filled before
    // MakeSkin. Declared after sounds, the slot is also destroyed before the manager it points at.
    ScopedSlot<SoundManager_Z> soundSlot{gData.soundManager, &sounds};
    // WALK is made before the skin, so that its name can be resolved to the handle which both
    // lookups below must return.
    Object_Z& walk = classes.Make<Object_Z>("Object_Z", "WALK");
    SkinPayload payload = OneMeshSkin({});
    payload.hasAnimations = true;
    payload.animations = {{0, "WALK"}};
    payload.hasSounds = true;
    payload.sounds = {{4, "STEP"}};
    SkinPc_Z& skin = MakeSkin(payload);
    EXPECT_NE(skin.flags & Skin_Z::kFlagAnimationTable, 0u);
    ASSERT_GE(skin.animationTable, 0);
    EXPECT_EQ(animations.FindMember(skin.animationTable, 0), walk.GetHandle().Value());
    // The same animation is reached a second way: the skin's own name key finds a bank, and id 0
    // in that bank gives WALK, as it does in the table.
    EXPECT_EQ(animations.FindAnim(animations.FindBank(skin.GetNameKey()), 0), walk.GetHandle());
    EXPECT_TRUE(sounds.GetBankTable().IsUsed(skin.soundTable));
    // Both indices are copied out first, because the reference to the skin must not be read after
    // Delete.
    const int32_t animationTable = skin.animationTable;
    const int32_t soundTable = skin.soundTable;
    classes->Delete(skin.GetHandle(), false);
    EXPECT_FALSE(animations.IsUsed(animationTable));
    EXPECT_FALSE(sounds.GetBankTable().IsUsed(soundTable));
}

TEST_F(SkinTest, LinkTurnsNamesIntoSlotsAndRefusesASubMeshShortOfPrimitives)
{
    // The mesh has one primitive while its sub-mesh has two batches. Names are still resolved for
    // such a sub-mesh, but it is marked as refused and Draw queues nothing for it.
    MakeMesh("BODYMESH", 1);
    SkinPayload payload = OneMeshSkin({Batch({"TETE", "-", "NEWBONE"}, "SHOES"), Batch({"COU"})});
    payload.groups = {{"COU", {}}};
    SkinPc_Z& skin = MakeSkin(payload);
    const SkinBatch& batch = skin.batchLists[0][0];
    EXPECT_EQ(batch.skinPart, 1u) << "SHOES is the part table's second name";
    EXPECT_EQ(batch.bones[0], Slot("TETE"));
    EXPECT_EQ(batch.bones[1], SkinBatch::kUnused);
    EXPECT_EQ(batch.bones[2], Slot("NEWBONE"));
    EXPECT_EQ(skin.boneGroups[0].bone, static_cast<uint32_t>(Slot("COU")));
    EXPECT_TRUE(skin.IsRefused(0)) << "two batches for one primitive";
    node.object = &skin;
    skin.Draw(context, skel);
    EXPECT_TRUE(renderer.queued.empty());
}

TEST_F(SkinTest, PalettePacketsReuseThePreviousPacketsSlots)
{
    MakeMesh("BODYMESH", 3);
    SkinPc_Z& skin = MakeSkin(OneMeshSkin({Batch({"TETE", "COU"}), Batch({}), Batch({"-", "HIPS"})}));
    // The middle batch's list ends at once: no packet, the third starts from the first's.
    skin.batchLists[0][1].bones[0] = SkinBatch::kEnd;
    // HIPS is moved up by 9 so that its matrix differs from the rest pose. A slot wrongly copied
    // from an earlier packet would then show in the comparison.
    Pose(*skel->GetBoneBySlot(Slot("HIPS")), Posed(0.0f, {0.0f, 9.0f, 0.0f}));
    ++gData.frameCounter;
    skin.Draw(context, skel);
    ASSERT_EQ(renderer.queued.size(), 3u);
    // Three records share two palette packets: the middle batch has no bones of its own and points
    // at the packet of the batch before it.
    EXPECT_EQ(renderer.CountOf(PacketType::BlendMatrices), 2);
    EXPECT_EQ(renderer.queued[1].palette, renderer.queued[0].palette);
    const ObjConstant_Z* first = renderer.queued[0].palette;
    const ObjConstant_Z* third = renderer.queued[2].palette;
    // Must hold before the comparisons below, which would prove nothing if both pointers named one
    // packet.
    ASSERT_NE(third, first);
    EXPECT_EQ(std::memcmp(Entry(third, 0), Entry(first, 0), 24 * sizeof(float)), 0) << "-1 copies the slot";
    EXPECT_EQ(std::memcmp(Entry(third, 1), skel->PaletteHalfOfBone(Slot("HIPS"), 0), 24 * sizeof(float)), 0);
    // Entry 0 was copied and entry 1 is HIPS, so 19 entries from entry 2 on are entries 2 to 20.
    // With these, 21 entries of 96 bytes each have been compared.
    EXPECT_EQ(std::memcmp(Entry(third, 2), Entry(first, 2), 19 * 24 * sizeof(float)), 0) << "-2 copies the rest";
    EXPECT_FLOAT_EQ(Entry(first, 1)[0], 1.0f) << "COU at rest";
}

TEST_F(SkinTest, BoneWithoutPaletteSlotDrawsWithTheIdentity)
{
    MakeMesh("BODYMESH", 1);
    SkinPc_Z& skin = MakeSkin(OneMeshSkin({Batch({"LEFTHAND"})}));
    skin.Draw(context, skel);
    ASSERT_EQ(renderer.queued.size(), 1u);
    const float* entry = Entry(renderer.queued[0].palette, 0);
    // Two identity matrices of three rows by four floats, one after the other, fill the 24 floats
    // of an entry. A bone that has no palette slot must still give usable matrices, not leave the
    // entry unset.
    const float identity[24] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(entry[i], identity[i]) << i;
}

/// One material rule: the material's flags, the skin's object flags, whether it fades, and the
/// records expected (kind, state bits, argument).
struct KindCase {
    const char* name;
    uint32_t materialFlags;
    uint32_t objectFlags;
    bool fading;
    // Listed in queue order, so a case with two records also fixes which of them is queued first.
    std::vector<std::tuple<uint8_t, uint16_t, uint8_t>> records;
};

TEST_F(SkinTest, EveryMaterialKindQueuesItsRecords)
{
    // The kind sits below bit 0x20 and the option bits are ORed on top. Kind 18 alone gives record
    // kind 2 with state 0x8F; 18 | 0x20 gives kind 0x13 with state 0x1F. For kind 1, flag 0x8000
    // takes 0x80 out of the state, from 0xAF to 0x2F. A fading material of another kind gets a
    // depth record before its blended one; flag 0x1000 drops that record and 0x200000 brings it
    // back.
    const std::vector<KindCase> cases = {
        {"kind 1", 1, 0, false, {{2, 0xAF, 0}}},
        {"kind 1 on the shadow path", 1, 0x200, false, {{15, 0xAF, 0}}},
        {"kind 1 without depth writes", 1 | 0x8000, 0, false, {{2, 0x2F, 0}}},
        {"kind 13", 13, 0, false, {{19, 0x3, 0}, {21, 0xF, 5}}},
        {"kind 17", 17, 0, false, {{2, 0xAF, 0}}},
        {"kind 19", 19, 0, false, {{2, 0xAF, 0}}},
        {"kind 18 blended", 18 | 0x20, 0, false, {{0x13, 0x1F, 0}}},
        {"kind 20 blended unsorted", 20 | 0x20 | 0x10000, 0, false, {{0x12, 0x1F, 0}}},
        {"kind 18 plain", 18, 0, false, {{2, 0x8F, 0}}},
        {"other kind", 3, 0, false, {{2, 0x8F, 0}}},
        {"other kind on the shadow path", 3, 0x200, false, {{15, 0x8F, 0}}},
        {"other kind blended", 3 | 0x20, 0, false, {{0x13, 0x1D, 0}}},
        {"other kind fading", 3, 0, true, {{0x13, 0x83, 0}, {0x13, 0x1D, 0}}},
        {"other kind fading with depth bits", 3 | 0x1000, 0, true, {{0x13, 0x1D, 0}}},
        {"other kind fading twice", 3 | 0x1000 | 0x200000, 0, true, {{0x13, 0x83, 0}, {0x13, 0x1D, 0}}},
    };
    MakeMesh("BODYMESH", 1);
    SkinPc_Z& skin = MakeSkin(OneMeshSkin({Batch({"TETE"})}));
    // The cases change the flags of this one material in place, as it is the material that the
    // batch draws with.
    auto* material = classes.Get<Material_Z>(skel->materials[0]);
    ASSERT_NE(material, nullptr);
    // Saved so that each case starts from the skin's own flags. ORing straight into skin.flags
    // would carry 0x200 from one case into the next.
    const uint32_t objectFlags = skin.flags;
    for (const KindCase& c : cases) {
        renderer.queued.clear();
        material->flags = c.materialFlags;
        skin.flags = objectFlags | c.objectFlags;
        context.drawAlpha = c.fading ? 0.5f : 1.0f;
        skin.Draw(context, skel);
        // Guards the indexing below. A failed ASSERT leaves the whole test, so a wrong count also
        // ends the cases after it.
        ASSERT_EQ(renderer.queued.size(), c.records.size()) << c.name;
        for (size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(renderer.queued[i].kind, std::get<0>(c.records[i])) << c.name << " record " << i;
            EXPECT_EQ(renderer.queued[i].state, std::get<1>(c.records[i])) << c.name << " record " << i;
            EXPECT_EQ(renderer.queued[i].option, std::get<2>(c.records[i])) << c.name << " record " << i;
            EXPECT_EQ(renderer.queued[i].material, material) << c.name;
        }
        // Kind 13 queues two records as well, but neither is the depth pass of a fade, so the size
        // alone would not pick the right cases.
        if (c.records.size() == 2 && c.fading) {
            EXPECT_GT(renderer.queued[0].distance, renderer.queued[1].distance) << c.name << ": depth pass sorts behind";
        }
    }
}

/// A bitmap whose data is resident or still streaming.
class StreamingBitmap : public BaseObject_Z {
public:
    // A null answer stands for data that is still streaming. The float argument is ignored; the
    // test switches the answer through resident.
    BaseObject_Z* RequestStream(float) override { return resident ? this : nullptr; }
    bool resident = false;
};

TEST_F(SkinTest, AnOverrideMaterialIsUsedOnlyOnceItsBitmapsAreResident)
{
    MakeMesh("BODYMESH", 1);
    SkinPc_Z& skin = MakeSkin(OneMeshSkin({Batch({"TETE"})}));
    classes->RegisterClass("ResourceObject_Z", "StreamingBitmap", &ConstructSkinTestObject<StreamingBitmap>);
    auto& bitmap = classes.Make<StreamingBitmap>("StreamingBitmap", "LIVERY_BITMAP");
    auto& livery = classes.Make<Material_Z>("Material_Z", "LIVERY");
    // The bitmap goes into layer 2 and bit 2 of the mask, value 4, is set to match, so the livery
    // has a bitmap to wait for.
    livery.layers[2] = bitmap.GetHandle();
    livery.layerMask = 1u << 2;
    // Sub-mesh 0 takes the livery for the skeleton's material SKIN.
    HandleList named;
    named.Add(skel->materials[0]);
    ASSERT_NE(skel->BindMaterials({&named}, NameKeyOf("SKIN"), livery.GetHandle()), nullptr);
    const auto* own = classes.Get<Material_Z>(skel->materials[0]);
    // The last step goes back to false to show that residency is asked for at each draw: having
    // once used the livery, the skin must return to the skeleton's own material.
    for (const bool resident : {false, true, false}) {
        renderer.queued.clear();
        bitmap.resident = resident;
        skin.Draw(context, skel);
        ASSERT_EQ(renderer.queued.size(), 1u);
        EXPECT_EQ(renderer.queued[0].material, resident ? &livery : own) << "resident " << resident;
    }
}

TEST_F(SkinTest, OpacityAndTheHidingSkeletonDecideWhetherTheSkinIsDrawn)
{
    MakeMesh("BODYMESH", 1);
    SkinPc_Z& skin = MakeSkin(OneMeshSkin({Batch({"TETE"})}));
    struct Case {
        float alpha;
        bool hides;
        uint32_t passFlags;
        size_t records;
    };
    // An alpha of 0.01 still draws and 0.0099 does not. The hiding skeleton stops the normal pass
    // but not the shadow pass. The hiding cases must stay last, because the flag is added to the
    // shared skeleton and not taken off again.
    for (const Case& c : {Case{0.01f, false, 0, 1}, Case{0.0099f, false, 0, 0}, Case{1.0f, true, 0, 0},
                          Case{1.0f, true, DrawContext::kPassShadow, 1}}) {
        renderer.queued.clear();
        if (c.hides)
            skel->AddFlags(Skel_Z::kFlagHidesSkins);
        context.drawAlpha = c.alpha;
        context.passFlags = c.passFlags;
        skin.Draw(context, skel);
        EXPECT_EQ(renderer.queued.size(), c.records) << "alpha " << c.alpha << " hides " << c.hides;
    }
}

TEST_F(SkinTest, SubMeshHiddenInThePassQueuesNothingButTheFirstsPaletteStartsTheChain)
{
    MakeMesh("BODYMESH", 1);
    MakeMesh("HEADMESH", 1);
    SkinPayload payload;
    payload.subMeshes = {"BODYMESH", "HEADMESH"};
    payload.batchLists = {{Batch({"TETE", "COU"})}, {Batch({"-", "HIPS"})}};
    SkinPc_Z& skin = MakeSkin(payload);
    // Hides the first sub-mesh in this draw. Its palette packet must be built all the same: slot 0
    // of the second sub-mesh is a dash and takes its matrices from there.
    Part(0).flags = 0x2;
    skin.Draw(context, skel);
    ASSERT_EQ(renderer.queued.size(), 1u);
    EXPECT_EQ(renderer.CountOf(PacketType::BlendMatrices), 2);
    EXPECT_EQ(std::memcmp(Entry(renderer.queued[0].palette, 0), Entry(renderer.packets[0].get(), 0), 24 * sizeof(float)), 0)
        << "the hidden sub-mesh's packet is the one the next copies from";

    // A view bit hides a part only in its numbered pass.
    Part(0).flags = 0x1000 << 2;
    for (int32_t pass : {2, 4}) {
        renderer.queued.clear();
        context.passNumber = pass;
        skin.Draw(context, skel);
        EXPECT_EQ(renderer.queued.size(), pass == 2 ? 1u : 2u) << "pass " << pass;
    }
}

TEST_F(SkinTest, UnresolvedSubMeshOrPartRecordIsSkipped)
{
    MakeMesh("HEADMESH", 1);
    SkinPayload payload;
    // The first name has no mesh. The third has a mesh, but part records go by sub-mesh index and
    // there is none for index 2. Neither may stop the sub-mesh between them from drawing.
    payload.subMeshes = {"NOMESH", "HEADMESH", "HEADMESH"};
    payload.batchLists = {{Batch({"TETE"})}, {Batch({"TETE"})}, {Batch({"TETE"})}};
    SkinPc_Z& skin = MakeSkin(payload);
    skin.Draw(context, skel);
    EXPECT_EQ(renderer.queued.size(), 1u) << "no mesh for the first, no part record for the third";
}

TEST_F(SkinTest, MorphPacketTakesTheBindingsOfTheActiveNamesAndTheFirstBindingsBufferForTheRest)
{
    MeshPc_Z& mesh = MakeMesh("BODYMESH", 2);
    // Made-up addresses that serve as labels. They are stored and compared, and must not be
    // dereferenced.
    VertexBuffer_Z* buffers[3] = {reinterpret_cast<VertexBuffer_Z*>(0x100), reinterpret_cast<VertexBuffer_Z*>(0x200),
                                  reinterpret_cast<VertexBuffer_Z*>(0x300)};
    for (VertexBuffer_Z* buffer : buffers)
        mesh.geometry.vertexBuffers.Add(MeshVertexBuffer{-1, 0, 12, 0, buffer});
    const char* names[3] = {"SMILE", "BLINK", "FROWN"};
    for (int i = 0; i < 3; ++i) {
        MeshChannel& channel = mesh.channels.channels.emplace_back();
        channel.key = NameKeyOf(names[i]);
        channel.nameIndex = animations.FindOrAddMorphName(channel.key);
        skel->morphWeights.Add(MorphWeight{channel.key, 0.25f * static_cast<float>(i + 1)});
    }
    // The map goes from a morph name's index in the animation manager to its place in
    // morphWeights. It is sized from the name indices first, with -1 as the fill value, and the
    // three known names are written in afterwards.
    skel->morphSlotMap.SetCount(0, false);
    for (int i = 0; i < 3; ++i)
        skel->morphSlotMap.SetCount(static_cast<uint32_t>(mesh.channels.channels[static_cast<size_t>(i)].nameIndex) + 1,
                                    false, int16_t{-1});
    for (int i = 0; i < 3; ++i)
        skel->morphSlotMap[static_cast<uint32_t>(mesh.channels.channels[static_cast<size_t>(i)].nameIndex)] =
            static_cast<int16_t>(i);

    SkinPayload payload = OneMeshSkin({Batch({"TETE"}), Batch({"TETE"})});
    // A binding's number is an index into the mesh's vertex buffers, so SMILE takes buffers[1] and
    // BLINK takes buffers[2]. FROWN is active but left unbound on purpose.
    payload.batchLists[0][0].bindings = {{1, "SMILE"}, {2, "BLINK"}};
    SkinPc_Z& skin = MakeSkin(payload);
    skin.Draw(context, skel);
    ASSERT_EQ(renderer.queued.size(), 2u);
    const auto* morph = static_cast<const MorphConstant_Z*>(renderer.queued[0].morph);
    ASSERT_NE(morph, nullptr);
    EXPECT_FLOAT_EQ(morph->reg[0].x, 0.25f);
    // Weights follow the order of the active names. FROWN keeps its 0.75 in z even though its
    // stream falls back to the first binding's buffer.
    EXPECT_FLOAT_EQ(morph->reg[0].z, 0.75f);
    EXPECT_EQ(morph->streams[0], buffers[1]);
    EXPECT_EQ(morph->streams[1], buffers[2]);
    EXPECT_EQ(morph->streams[2], buffers[1]) << "FROWN has no binding: the first binding's buffer";
    EXPECT_EQ(morph->streams[3], buffers[1]);
    EXPECT_EQ(renderer.queued[1].morph, nullptr) << "a batch without bindings draws without a morph packet";
}

TEST_F(SkinTest, AMorphingBatchWithoutAnActiveTargetStillBindsItsStreamsAtWeightZero)
{
    // Its programs read four morph streams: without them the device could not draw the batch.
    MeshPc_Z& mesh = MakeMesh("BODYMESH", 1);
    VertexBuffer_Z* buffers[2] = {reinterpret_cast<VertexBuffer_Z*>(0x100), reinterpret_cast<VertexBuffer_Z*>(0x200)};
    for (VertexBuffer_Z* buffer : buffers)
        mesh.geometry.vertexBuffers.Add(MeshVertexBuffer{-1, 0, 12, 0, buffer});
    // No channel and no weight is set up for SMILE, so the batch has a binding but no active
    // target.
    SkinPayload payload = OneMeshSkin({Batch({"TETE"})});
    payload.batchLists[0][0].bindings = {{1, "SMILE"}};
    SkinPc_Z& skin = MakeSkin(payload);
    skin.Draw(context, skel);
    ASSERT_EQ(renderer.queued.size(), 1u);
    const auto* morph = static_cast<const MorphConstant_Z*>(renderer.queued[0].morph);
    ASSERT_NE(morph, nullptr);
    EXPECT_EQ(morph->reg[0].x, 0.0f);
    EXPECT_EQ(morph->reg[0].y, 0.0f);
    EXPECT_EQ(morph->reg[0].z, 0.0f);
    EXPECT_EQ(morph->reg[0].w, 0.0f);
    // All four streams must be filled, each with the buffer of the batch's first binding, number
    // 1. The zero weights keep that buffer from moving the vertices.
    for (VertexBuffer_Z* stream : morph->streams)
        EXPECT_EQ(stream, buffers[1]);
}

TEST_F(SkinTest, ShadowVolumeChainsEveryBatchOfTheSubMeshesWhoseCountsAgree)
{
    MakeMesh("BODYMESH", 2);
    MakeMesh("HEADMESH", 2);
    SkinPayload payload;
    payload.subMeshes = {"BODYMESH", "HEADMESH", "BODYMESH"};
    // The second list has one batch for a mesh of two primitives and is passed over, which leaves
    // 2 + 0 + 2 = 4 records.
    payload.batchLists = {{Batch({"TETE"}), Batch({"COU"})}, {Batch({"TETE"})}, {Batch({"HIPS"}), Batch({"COU"})}};
    payload.volumeFactor = 3.0f;
    SkinPc_Z& skin = MakeSkin(payload);
    // Adds a part record for the third sub-mesh, with no flag set that could hide it. Without it
    // the record count could fall short for want of a part.
    classes.Make<Object_Z>("Object_Z", "THIRD").flags = 0;
    skel->parts.Add(classes->FindObjectByName(NameKeyOf("THIRD")));
    skin.DrawShadowVolume(context, skel);
    ASSERT_EQ(renderer.queued.size(), 4u) << "the second sub-mesh has one batch for two primitives";
    // -1 marks the start of the chain. Every later record names the one queued just before it,
    // also across the sub-mesh that was passed over.
    EXPECT_EQ(renderer.queued[0].chainedAfter, -1);
    for (int32_t i = 1; i < 4; ++i)
        EXPECT_EQ(renderer.queued[static_cast<size_t>(i)].chainedAfter, i - 1) << "one chain for the whole skin";
    EXPECT_EQ(renderer.queued[0].kind, 14);
    // The volume factor is the same for the whole skin, so the four records need one volume packet
    // between them.
    EXPECT_EQ(renderer.CountOf(PacketType::Volume), 1);
    const auto* volume = reinterpret_cast<const VolumeConstant_Z*>(renderer.packets[0].get());
    EXPECT_FLOAT_EQ(volume->reg[0].y, 3.0f);
}

TEST_F(SkinTest, SkinnedBoundsFollowTheBonesAndGrowUnlessReset)
{
    // No primitives are needed: the bounds are worked out from the mesh's points and the skin's
    // bone groups.
    MeshPc_Z& mesh = MakeMesh("BODYMESH", 0);
    mesh.points.Add(Vec3f(0.0f, 0.0f, 0.0f));
    mesh.points.Add(Vec3f(2.0f, 0.0f, 0.0f));
    SkinPayload payload = OneMeshSkin({});
    payload.groups = {{"TETE", {{0, {{0, 1.0f}, {1, 1.0f}}, {}}}}};
    SkinPc_Z& skin = MakeSkin(payload);
    const int32_t tete = Slot("TETE");
    ASSERT_EQ(tete, 0) << "TETE is the bone-name table's first name";
    // The flag is set on both the skin and the mesh. The update clears the skin's flag even though
    // no vertex was moved, so it has to be set again before the next reset.
    skin.flags |= Skin_Z::kFlagBoundsReset;
    mesh.flags |= Skin_Z::kFlagBoundsReset;
    skin.UpdateSkinnedBounds(skel->GetHandle());
    EXPECT_FLOAT_EQ(skin.bounds[3], 0.0f) << "a group of bone 0 moves no vertex";
    EXPECT_EQ(skin.flags & Skin_Z::kFlagBoundsReset, 0u);

    // The same vertices on COU, moved 10 up: the reset sphere is replaced, a later one grows it.
    skin.boneGroups[0].bone = static_cast<uint32_t>(Slot("COU"));
    // The pose is built from the bind matrix, so the vertices move by just the added offset. They
    // end at (0, 10, 0) and (2, 10, 0), which gives a sphere at (1, 10, 0) of radius 1.
    const Mat4x4 bind = skel->BindBoneOf(Slot("COU"))->WorldMatrix();
    Mat4x4 moved = bind;
    moved.SetTranslation(bind.Translation() + Vec3f(0.0f, 10.0f, 0.0f));
    Pose(*skel->GetBoneBySlot(Slot("COU")), moved);
    skin.flags |= Skin_Z::kFlagBoundsReset;
    mesh.flags |= Skin_Z::kFlagBoundsReset;
    skin.UpdateSkinnedBounds(skel->GetHandle());
    EXPECT_NEAR(skin.bounds[0], 1.0f, 1e-5f);
    EXPECT_NEAR(skin.bounds[1], 10.0f, 1e-5f);
    EXPECT_NEAR(skin.bounds[3], 1.0f, 1e-5f);
    // This time the reset flag stays clear. Points at heights 10 and 20 lie at least 10 apart, so
    // a sphere around both needs a radius above 5, while a replaced sphere would have radius 1.
    moved.SetTranslation(bind.Translation() + Vec3f(0.0f, 20.0f, 0.0f));
    Pose(*skel->GetBoneBySlot(Slot("COU")), moved);
    skin.UpdateSkinnedBounds(skel->GetHandle());
    EXPECT_GT(skin.bounds[3], 5.0f) << "grown to hold both";
}

} // namespace
