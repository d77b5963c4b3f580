/*
 * Runs a skeleton's parts, materials, user defines and animation tracks against real objects held
 * by a class manager. The fixture registers the classes, makes one object per part name, puts the
 * names' keys in the payload, then loads and links the skeleton, so its part handles lead to
 * objects whose flags can be read. Hiding and locking show up as two bits of those flags: 0x2 for
 * hidden and 0x4 for locked. The tests change parts directly, through a thrown object or through
 * tracks, and then read the flags or ask IsPartHidden.
 */
#include "tests/engine/anim/AnimFixture.h"

#include "engine/anim/AnimTracks.h"

#include "engine/scene/UserDefine_Z.h"
#include "engine/physics/ObjectThrow_Z.h"
#include "engine/scene/Object_Z.h"
#include "tests/support/TestClassManager.h"

namespace {

// RegisterClass takes a plain function pointer, so each class under test gets its own instance of
// this template.
template <class T>
BaseObject_Z* ConstructSkelTestObject()
{
    return new T();
}

/// A class manager with parts (Object_Z) and user defines, and a skeleton linked to them.
class SkelPartsTest : public AnimTest {
protected:
    TestClassManager classes;
    Skel_Z skel;

    SkelPartsTest()
    {
        // The base has to come first because the next two registrations name it as their parent;
        // it gets no constructor function.
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &ConstructSkelTestObject<Object_Z>);
        classes->RegisterClass("ResourceObject_Z", "UserDefine_Z", &ConstructSkelTestObject<UserDefine_Z>);
    }
    // Objects are deleted in the destructor body, while skel and the members of AnimTest still
    // exist.
    ~SkelPartsTest() override { classes.DeleteAll(); }

    void LoadWithParts(std::vector<const char*> partNames, SkelPayload payload) { LoadPartsInto(skel, partNames, payload); }

    // The payload is taken by value, so the keys added here stay out of the caller's copy. Part i
    // of the skeleton is partNames[i], and each part is tied to the bone TETE, so a payload
    // without that bone does not fit this helper.
    void LoadPartsInto(Skel_Z& target, std::vector<const char*> partNames, SkelPayload payload)
    {
        for (const char* name : partNames) {
            Object_Z& part = classes.Make<Object_Z>("Object_Z", name);
            // Cleared so that the tests can compare flag bits from a known start.
            part.flags = 0;
            payload.partKeys.push_back(NameKeyOf(name));
            payload.partBoneKeys.push_back({NameKeyOf("TETE")});
        }
        // A failed ASSERT leaves just this helper, not the test that called it; the link step is
        // then skipped.
        ASSERT_TRUE(LoadSkel(target, payload));
        target.LinkHandles();
    }

    Object_Z& Part(int32_t index) { return *classes.Get<Object_Z>(skel.parts[static_cast<uint32_t>(index)]); }
};

TEST_F(SkelPartsTest, LockedPartStaysHiddenUntilTheLockIsReset)
{
    LoadWithParts({"BODY"}, MakeSkelPayload({{"HIPS", -1}, {"TETE", 0}}));
    // Slot 0 is TETE, the bone the part is tied to. The mark is set beforehand so that its
    // clearing by HidePart can be seen.
    skel.GetBoneBySlot(0)->flags |= BoneNode_Z::kFlagNoShapes;
    ASSERT_TRUE(skel.HidePart(0, true));
    EXPECT_EQ(Part(0).flags & 0x6u, 0x6u);
    EXPECT_EQ(skel.GetBoneBySlot(0)->flags & BoneNode_Z::kFlagNoShapes, 0u) << "a change clears the part's bone marks";
    // True here does not mean that the part became visible: the lock wins over an unforced show,
    // and the call still succeeds.
    ASSERT_TRUE(skel.ShowPart(0, false));
    EXPECT_TRUE(skel.IsPartHidden(NameKeyOf("BODY")));
    ASSERT_TRUE(skel.ShowPart(0, true));
    EXPECT_EQ(Part(0).flags & 0x6u, 0x4u) << "a forced show keeps the lock";
    ASSERT_TRUE(skel.SetPartViewBit(NameKeyOf("BODY"), 2));
    EXPECT_EQ(Part(0).flags & 0x4000u, 0x4000u);
    // ResetPose is what drops the lock: the forced show took 0x6 to 0x4, and the reset takes it to
    // 0.
    skel.ResetPose();
    EXPECT_EQ(Part(0).flags & 0x6u, 0u);
    EXPECT_EQ(Part(0).flags & 0x4000u, 0u) << "the reset clears the view bits";
    EXPECT_FALSE(skel.HidePart(5, false)) << "no such part";
}

TEST_F(SkelPartsTest, AThrownObjectHidesAndLocksTheNamedPartOfItsSkeletonInstance)
{
    // Registered for this test alone, because the thrown object reaches its skeleton through a
    // handle and the skeleton must therefore belong to the class manager.
    classes->RegisterClass("ResourceObject_Z", "Skel_Z", &ConstructSkelTestObject<Skel_Z>);
    Skel_Z& instance = classes.Make<Skel_Z>("Skel_Z", "RIG");
    LoadPartsInto(instance, {"BODY", "ARM"}, MakeSkelPayload({{"HIPS", -1}, {"TETE", 0}}));
    instance.GetBoneBySlot(0)->flags |= BoneNode_Z::kFlagNoShapes;
    ObjectThrow_Z thrown;
    thrown.HideSkeletonPart(NameKeyOf("ARM"));
    EXPECT_FALSE(instance.IsPartHidden(NameKeyOf("ARM"))) << "no skeleton instance bound yet";

    thrown.skeletonInstance = instance.GetHandle();
    thrown.HideSkeletonPart(NameKeyOf("ARM"));
    // WING names no part; the call must pass without touching BODY, whose bits are checked below.
    thrown.HideSkeletonPart(NameKeyOf("WING"));
    const auto& arm = *classes.Get<Object_Z>(instance.parts[1]);
    const auto& body = *classes.Get<Object_Z>(instance.parts[0]);
    EXPECT_EQ(arm.flags & 0x6u, 0x6u) << "hidden and locked";
    EXPECT_EQ(body.flags & 0x6u, 0u);
    EXPECT_EQ(instance.GetBoneBySlot(0)->flags & BoneNode_Z::kFlagNoShapes, 0u) << "the part's bone marks are cleared";
}

TEST_F(SkelPartsTest, DefaultPartsAreHiddenUpToTheFirstGap)
{
    // The walk takes HIDE, then HIDE01, and ends at the absent HIDE02, which gives 2; HIDE03 lies
    // behind the gap and stays visible.
    LoadWithParts({"HIDE", "HIDE01", "HIDE03", "BODY"}, MakeSkelPayload({{"HIPS", -1}, {"TETE", 0}}));
    EXPECT_EQ(skel.HideDefaultParts(), 2);
    EXPECT_TRUE(skel.IsPartHidden(NameKeyOf("HIDE01")));
    EXPECT_FALSE(skel.IsPartHidden(NameKeyOf("HIDE03")));
    EXPECT_FALSE(skel.IsPartHidden(NameKeyOf("BODY")));
    // ShowParts follows the same numbering from the bare name and so counts the same two parts.
    EXPECT_EQ(skel.ShowParts("HIDE", false), 2);
    EXPECT_FALSE(skel.IsPartHidden(NameKeyOf("HIDE")));
}

TEST_F(SkelPartsTest, UserDefineLineMakesABoneDynamic)
{
    struct Case {
        const char* text;
        bool dynamic;
    };
    // The word counts at the start of a line, on whichever line it stands and with or without a
    // value after it. Lower case, or another word in front, leaves the bone as it was.
    const Case cases[] = {
        {"DYNAMICON\n", true},
        {"MASS 3\nDYNAMICON 1\n", true},
        {"dynamicon\n", false},
        {"X DYNAMICON\n", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // User defines of earlier cases stay in the class manager until the fixture ends, so each
        // case needs a name of its own.
        const std::string defineName = "DEFINE" + std::to_string(n++);
        classes.Make<UserDefine_Z>("UserDefine_Z", defineName.c_str()).SetText(c.text);
        SkelPayload payload = MakeSkelPayload({{"HIPS", -1}, {"TETE", 0}});
        // Record 1 is TETE, found below at slot 0; HIPS at slot 25 has no user define and must get
        // neither bit.
        payload.bones[1].userDefineKey = NameKeyOf(defineName.c_str());
        Skel_Z one;
        ASSERT_TRUE(LoadSkel(one, payload));
        one.LinkHandles();
        EXPECT_EQ((one.GetBoneBySlot(0)->flags & 0x104u) == 0x104u, c.dynamic);
        EXPECT_EQ(one.GetBoneBySlot(25)->flags & 0x104u, 0u);
    }
}

TEST_F(SkelPartsTest, MaterialsTakeTheirPartNameSlots)
{
    classes.Make<Object_Z>("Object_Z", "FACE");
    SkelPayload payload = MakeSkelPayload({{"HIPS", -1}});
    payload.materialKeys = {NameKeyOf("FACE"), NameKeyOf("MISSING")};
    ASSERT_TRUE(LoadSkel(skel, payload));
    skel.LinkHandles();
    // The array has one entry per name in the shared part table, not one per material key. FACE is
    // entry 5 of that table, hence the index below.
    ASSERT_EQ(skel.materials.GetCount(), animations.PartNames().GetCount());
    EXPECT_FALSE(skel.materials[5].IsNull());
    EXPECT_TRUE(skel.materials[0].IsNull());
}

TEST_F(SkelPartsTest, PartAndMorphTracksDriveTheSkeleton)
{
    SkelPayload payload = MakeSkelPayload({{"HIPS", -1}, {"TETE", 0}});
    payload.morphKeys = {NameKeyOf("SMILE")};
    LoadWithParts({"BODY"}, std::move(payload));
    AnimationPools pools;
    FixedScalarKey key{0.0f, 0, 0, 0, 0};
    pools.part.flags = kKeyTrackStep;
    // A new key holds value 0, which hides the part; the step flag makes the track hold that value
    // until the next key instead of blending towards 1.
    pools.part.keys.Add(key);                       // 0: hidden from 0 s
    key.time = 1.0f;
    KeyTrack_SetFixedValue(key, 1.0f);
    pools.part.keys.Add(key);                       // shown from 1 s
    KeyTrack_SetFixedValue(key, 0.25f);
    pools.morph.keys.Add(key);
    const PartTrack part{NameKeyOf("BODY"), -1, {0, 2}};
    // The cursor is passed by reference and kept between the calls: 0.5 s falls on the first key,
    // 1.5 s on the second.
    uint16_t cursor = 1;
    PartTrack_Apply(0.5f, part, pools, cursor, skel);
    EXPECT_TRUE(skel.IsPartHidden(NameKeyOf("BODY")));
    PartTrack_Apply(1.5f, part, pools, cursor, skel);
    EXPECT_FALSE(skel.IsPartHidden(NameKeyOf("BODY")));
    skel.HidePart(0, true);
    // The last key says shown, but the lock set just before must outweigh it.
    PartTrack_ApplyLast(part, pools, skel);
    EXPECT_TRUE(skel.IsPartHidden(NameKeyOf("BODY"))) << "a locked part stays hidden";

    // The table starts without morph names, so the slot can be looked up only after the skeleton
    // has been loaded and linked.
    const int32_t smile = animations.MorphNames().Find(NameKeyOf("SMILE"));
    const MorphTrack morph{NameKeyOf("SMILE"), static_cast<int16_t>(smile), {0, 1}};
    uint16_t morphCursor = 1;
    // With a single key at 1 s, a time of 3 s simply yields that key's value.
    MorphTrack_Apply(3.0f, morph, pools, morphCursor, skel);
    EXPECT_FLOAT_EQ(skel.GetMorphWeight(smile).weight, 0.25f);
    const MorphTrack absent{NameKeyOf("FROWN"), 40, {0, 1}};
    MorphTrack_Apply(3.0f, absent, pools, morphCursor, skel);  // no such morph: nothing
}

} // namespace
