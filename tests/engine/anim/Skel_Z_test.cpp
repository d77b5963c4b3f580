/*
 * Loads skeletons from byte payloads and checks what loading and linking leave behind. Bone names
 * map to slots in tables shared by all skeletons, so a slot means the same bone everywhere and a
 * skeleton has empty slots for the names it lacks. Skeletons read under one name share a counted
 * type entry, which also holds the reference pose. The usual order is name, Load, LinkHandles;
 * slots and types are looked up after the last step. Other tests cover payloads that must be
 * refused and the choice of morph targets.
 */
#include "tests/engine/anim/AnimFixture.h"

#include <memory>

namespace {

class SkelTest : public AnimTest {
protected:
    // Hands the key over as raw bytes, as ReadKey would meet it in a stream. It runs before
    // LinkHandles in these tests, since the type is shared by name.
    static void Name(Skel_Z& skel, const char* name)
    {
        const uint32_t key = NameKeyOf(name);
        ByteReader cursor(&key, sizeof(key));
        ASSERT_TRUE(skel.ReadKey(cursor));
    }
};

TEST_F(SkelTest, NamedBonesTakeTheirGlobalSlots)
{
    Skel_Z skel;
    Name(skel, "HUMAN");
    ASSERT_TRUE(LoadSkel(skel, MakeSkelPayload({{"HIPS", -1}, {"TETE", 0}})));
    skel.LinkHandles();
    // The slot count follows the shared name table, 50 entries, not the two bones loaded; the
    // other 48 slots hold null.
    ASSERT_EQ(skel.GetSlotCount(), animations.BoneNames().GetCount());
    uint32_t filled = 0;
    for (uint32_t slot = 0; slot < skel.GetSlotCount(); ++slot)
        filled += skel.GetBoneBySlot(static_cast<int32_t>(slot)) != nullptr;
    EXPECT_EQ(filled, 2u);
    EXPECT_EQ(skel.GetBoneBySlot(0)->nameKey, NameKeyOf("TETE"));
    EXPECT_EQ(skel.GetBoneBySlot(25)->nameKey, NameKeyOf("HIPS"));
    EXPECT_EQ(skel.GetBoneBySlot(25)->flags & BoneNode_Z::kFlagDynamic, 0u);
}

TEST_F(SkelTest, NameTablesStartWithTheEngineNames)
{
    EXPECT_EQ(animations.BoneNames().GetCount(), 50u);
    // DYNn sits at slot 33 + n: DYN1 at 34, DYN16 at 49, the last of the 50 entries. Find returns
    // -1 for an unknown name.
    EXPECT_EQ(animations.BoneNames().Find(NameKeyOf("DYN1")), 34);
    EXPECT_EQ(animations.BoneNames().Find(NameKeyOf("DYN16")), 49);
    EXPECT_EQ(animations.BoneNames().Find(NameKeyOf("DYN0")), -1);
    EXPECT_EQ(animations.BoneNames().Find(NameKeyOf("TRONCHE1")), 33);
    EXPECT_EQ(animations.PartNames().GetCount(), 6u);
    EXPECT_EQ(animations.PartNames().Find(NameKeyOf("FACE")), 5);
    EXPECT_EQ(animations.MorphNames().GetCount(), 0u);
}

TEST_F(SkelTest, NumberedDynamicBonesAreMarked)
{
    Skel_Z skel;
    Name(skel, "TREE");
    ASSERT_TRUE(LoadSkel(skel, MakeSkelPayload({{"SOL", -1}, {"DYN3", 0}})));
    skel.LinkHandles();
    // DYN3 takes slot 33 + 3 = 36. Its name alone brings the two bits; the payload gives it no
    // user define.
    const BoneNode_Z* dyn = skel.GetBoneBySlot(36);
    ASSERT_NE(dyn, nullptr);
    EXPECT_EQ(dyn->flags & 0x104u, 0x104u);
    EXPECT_EQ(skel.GetBoneBySlot(15)->flags & 0x104u, 0u);
}

TEST_F(SkelTest, SkeletonsOfOneNameShareTheirType)
{
    // Held by pointer so that it can be destroyed while the second skeleton is still using the
    // shared type.
    auto first = std::make_unique<Skel_Z>();
    Skel_Z second;
    Name(*first, "HUMAN");
    Name(second, "HUMAN");
    ASSERT_TRUE(LoadSkel(*first, MakeSkelPayload({{"HIPS", -1}, {"TETE", 0}})));
    ASSERT_TRUE(LoadSkel(second, MakeSkelPayload({{"HIPS", -1}, {"TETE", 0}})));
    first->LinkHandles();
    second.LinkHandles();
    ASSERT_EQ(first->GetSkelTypeIndex(), second.GetSkelTypeIndex());
    SkelTypeEntry* entry = animations.GetSkelType(second.GetSkelTypeIndex());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->useCount, 2);
    ASSERT_NE(second.GetReferenceBone(0), nullptr);
    // The parent link must lead to the type's own reference bone, not to a bone of either
    // skeleton.
    EXPECT_EQ(second.GetReferenceBone(0)->parent, second.GetReferenceBone(25));
    first.reset();
    // Looked up again instead of reusing the pointer from before the release.
    entry = animations.GetSkelType(second.GetSkelTypeIndex());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->useCount, 1);
    EXPECT_NE(second.GetReferenceBone(25), nullptr);
}

TEST_F(SkelTest, BoneNamedAfterItsTypeWasMadeIsSkipped)
{
    Skel_Z first;
    Skel_Z second;
    Name(first, "HUMAN");
    Name(second, "HUMAN");
    ASSERT_TRUE(LoadSkel(first, MakeSkelPayload({{"HIPS", -1}})));
    first.LinkHandles();
    // Linking the first skeleton fixed the type at 50 slots. NEWBONE then becomes entry 50 of the
    // name table, one past the type's last slot, so the bone gets no slot while HIPS still links
    // as usual.
    ASSERT_TRUE(LoadSkel(second, MakeSkelPayload({{"HIPS", -1}, {"NEWBONE", 0}})));
    second.LinkHandles();
    EXPECT_EQ(second.GetSlotCount(), 50u);
    EXPECT_NE(second.GetBoneBySlot(25), nullptr);
    EXPECT_EQ(animations.BoneNames().Find(NameKeyOf("NEWBONE")), 50);
}

TEST_F(SkelTest, BonesSharingANameGiveTheTypeNoReferencePose)
{
    // A child named after its parent, and a loop of names two bones long.
    const std::vector<std::vector<std::pair<std::string, int32_t>>> skeletons = {
        {{"HIPS", -1}, {"HIPS", 0}}, {{"HIPS", -1}, {"TETE", 0}, {"HIPS", 1}}};
    // Each tree needs its own type name; under a shared one the second would meet the type already
    // made for the first.
    const char* names[] = {"TWINS", "LOOP"};
    for (size_t k = 0; k < skeletons.size(); ++k) {
        SCOPED_TRACE(names[k]);
        Skel_Z skel;
        Name(skel, names[k]);
        ASSERT_TRUE(LoadSkel(skel, MakeSkelPayload(skeletons[k])));
        skel.LinkHandles();
        // The parent indices form proper trees, but by slot they turn in circles: both HIPS fall
        // on slot 25, making it its own parent in the first tree and its own grandparent in the
        // second. The type therefore keeps no reference bones, while the skeleton's own bones
        // remain reachable.
        EXPECT_EQ(skel.GetReferenceBone(25), nullptr);
        EXPECT_NE(skel.GetBoneBySlot(25), nullptr);
    }
}

TEST_F(SkelTest, ShapesOnUnknownBonesAreDropped)
{
    SkelPayload payload = MakeSkelPayload({{"HIPS", -1}});
    payload.spheresA.push_back({{0.0f, 0.0f, 0.0f}, 1.0f, 1u, 0u, NameKeyOf("HIPS")});
    payload.spheresA.push_back({{0.0f, 0.0f, 0.0f}, 1.0f, 1u, 0u, NameKeyOf("NOBODY")});
    payload.boxes.push_back({OrientedBox(), 1u, 0u, NameKeyOf("NOBODY")});
    Skel_Z skel;
    // No LinkHandles is needed here: Load itself resolves the bone keys and leaves out the shapes
    // whose bone is absent.
    ASSERT_TRUE(LoadSkel(skel, payload));
    EXPECT_EQ(skel.spheresA.GetCount(), 1u);
    EXPECT_EQ(skel.spheresA[0].bone, skel.GetRoot());
    EXPECT_EQ(skel.boxes.GetCount(), 0u);
}

TEST_F(SkelTest, BadPayloadsAreRefusedAndChangeNothing)
{
    // ROOT is bone 0 and MIDi is bone 1 + i, so LEAFi hangs from MIDi. That makes 67 bones, with
    // 33 branches side by side that each go one level deeper.
    std::vector<std::pair<std::string, int32_t>> wide{{"ROOT", -1}};
    for (int i = 0; i < 33; ++i) {
        wide.push_back({"MID" + std::to_string(i), 0});
    }
    for (int i = 0; i < 33; ++i)
        wide.push_back({"LEAF" + std::to_string(i), 1 + i});
    const std::vector<uint8_t> good = WriteSkel(MakeSkelPayload({{"HIPS", -1}, {"TETE", 0}}));
    std::vector<uint8_t> cyclic = good;
    // The child's parent link (record 1, offset 232) pointing at itself.
    cyclic[4 + 16 + 4 + SkelPayload::kBoneRecordSize + 4 + 232] = 1;
    std::vector<uint8_t> hugeCount = good;
    // Byte 20 is the start of the bone count; it goes from 2 to 255 while the data still holds two
    // records.
    hugeCount[20] = 0xFF;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"too wide for the update stack", WriteSkel(MakeSkelPayload(wide))},
        {"cut short", std::vector<uint8_t>(good.begin(), good.end() - 3)},
        {"bone count beyond the bytes", hugeCount},
        {"links that are not a tree", cyclic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Skel_Z skel;
        ByteReader cursor(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(skel.Load(cursor));
        // A null root shows that a refused load leaves no bones on the skeleton.
        EXPECT_EQ(skel.GetRoot(), nullptr);
    }
    // The unaltered bytes must load and take slots from the node pool, which shows that the
    // refusals above come from the alterations and not from the base payload.
    const int32_t freeSlots = nodePool.GetFreeSlotCount();
    Skel_Z skel;
    ByteReader cursor(good.data(), good.size());
    EXPECT_TRUE(skel.Load(cursor));
    EXPECT_NE(nodePool.GetFreeSlotCount(), freeSlots);
}

TEST_F(SkelTest, LoadStopsWhenTheBonesGetNoMatrices)
{
    // Takes the matrix buffer away for this test, so the bones have nowhere to get their matrices
    // and Load has to give up without leaving a root or slots.
    ScopedSlot<Mat4x4Buffer_Z> noPool{gData.matrixBuffer1, nullptr};
    Skel_Z skel;
    EXPECT_FALSE(LoadSkel(skel, MakeSkelPayload({{"HIPS", -1}})));
    EXPECT_EQ(skel.GetRoot(), nullptr);
    EXPECT_EQ(skel.GetSlotCount(), 0u);
}

TEST_F(SkelTest, MorphTargetsPickWeightedOnesFirst)
{
    SkelPayload payload = MakeSkelPayload({{"HIPS", -1}});
    payload.morphKeys = {NameKeyOf("A"), NameKeyOf("B")};
    Skel_Z skel;
    ASSERT_TRUE(LoadSkel(skel, payload));
    skel.LinkHandles();
    const int32_t slotA = animations.MorphNames().Find(NameKeyOf("A"));
    const int32_t slotB = animations.MorphNames().Find(NameKeyOf("B"));
    // Only B gets a weight, so it must come first although A precedes it in the target list.
    ASSERT_TRUE(skel.SetMorphWeight(slotB, 0.5f));
    EXPECT_FALSE(skel.SetMorphWeight(99, 1.0f));
    // The targets are passed as plain addresses, so any two distinct objects will do to tell them
    // apart.
    int targetA = 0;
    int targetB = 0;
    const std::vector<Skel_Z::MorphTarget> targets{{&targetA, static_cast<int16_t>(slotA)},
                                                   {&targetB, static_cast<int16_t>(slotB)}};
    const void* picked[4] = {};
    // Filled with -1 so that the zeros expected in the unused places must have been written by the
    // call.
    float weights[4] = {-1.0f, -1.0f, -1.0f, -1.0f};
    ASSERT_TRUE(skel.PickMorphTargets(targets, picked, weights));
    EXPECT_EQ(picked[0], &targetB);
    EXPECT_FLOAT_EQ(weights[0], 0.5f);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(picked[i], nullptr);
        EXPECT_FLOAT_EQ(weights[i], 0.0f);
    }
    EXPECT_FALSE(skel.PickMorphTargets({}, picked, weights));
}

} // namespace
