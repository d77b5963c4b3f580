/*
 * Checks what belongs to a single skeleton instance and what it shares: its copy, its attached
 * template, its material overrides, its hidden parts and its rig node. The fixture registers the
 * classes with a test class manager, and MakeHuman creates the named parts and materials, loads a
 * payload that refers to them by key and then links it. The tests copy or change that skeleton and
 * compare handles and bone pointers to see whether the original is affected.
 */
#include "tests/engine/anim/AnimFixture.h"

#include "engine/render/DrawContext.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Object_Z.h"
#include "tests/support/TestClassManager.h"

#include <memory>

namespace {

// The class manager calls this through a plain function pointer to make an object of a registered
// class; the fixture's DeleteAll disposes of the results.
template <class T>
BaseObject_Z* ConstructInstanceTestObject()
{
    return new T();
}

/// Skeletons, parts and materials made through a class manager, as the big-file loader makes them.
class SkelInstancesTest : public AnimTest {
protected:
    TestClassManager classes;

    SkelInstancesTest()
    {
        // The base class comes first because the others name it as their parent. It has no
        // constructor function, so it serves only as a parent here.
        classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes->RegisterClass("ResourceObject_Z", "Object_Z", &ConstructInstanceTestObject<Object_Z>);
        classes->RegisterClass("ResourceObject_Z", "Material_Z", &ConstructInstanceTestObject<Material_Z>);
        classes->RegisterClass("ResourceObject_Z", "Skel_Z", &ConstructInstanceTestObject<Skel_Z>);
    }
    // A derived destructor runs before its base's, so the skeletons and parts go while the
    // AnimTest fixture still exists.
    ~SkelInstancesTest() override { classes.DeleteAll(); }

    /// A linked skeleton HUMAN: HIPS with children TETE and BACK, one part per name, a sphere
    /// on TETE and a box on BACK, and the materials named.
    Skel_Z& MakeHuman(std::vector<const char*> partNames, std::vector<const char*> materialNames)
    {
        Skel_Z& skel = classes.Make<Skel_Z>("Skel_Z", "HUMAN");
        SkelPayload payload = MakeSkelPayload({{"HIPS", -1}, {"TETE", 0}, {"BACK", 0}});
        for (const char* name : partNames) {
            // Parts and materials must exist under their names before LinkHandles runs, since the
            // payload carries only their keys.
            classes.Make<Object_Z>("Object_Z", name).flags = 0;
            payload.partKeys.push_back(NameKeyOf(name));
            // Runs parallel to partKeys: one list of bones per part, here just TETE.
            payload.partBoneKeys.push_back({NameKeyOf("TETE")});
        }
        for (const char* name : materialNames) {
            classes.Make<Material_Z>("Material_Z", name);
            payload.materialKeys.push_back(NameKeyOf(name));
        }
        payload.spheresA.push_back({{0.0f, 1.0f, 0.0f}, 0.5f, 1u, 0, NameKeyOf("TETE")});
        payload.boxes.push_back({OrientedBox{}, 1u, NameKeyOf("LID"), NameKeyOf("BACK")});
        EXPECT_TRUE(LoadSkel(skel, payload));
        skel.LinkHandles();
        return skel;
    }
};

TEST_F(SkelInstancesTest, ACopyHasItsOwnBonesShapesPartsAndMaterials)
{
    Skel_Z& skel = MakeHuman({"BODY", "ARM"}, {"FACE"});
    Handle_Z out;
    skel.CopyTo(out);
    auto* copy = classes.Get<Skel_Z>(out);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetNameKey(), skel.GetNameKey());
    EXPECT_EQ(copy->GetSkelTypeIndex(), skel.GetSkelTypeIndex());
    // The type is shared, not copied: the original and the copy each count as one use.
    EXPECT_EQ(animations.GetSkelType(skel.GetSkelTypeIndex())->useCount, 2);

    const BoneBlock& block = copy->GetBoneBlock();
    ASSERT_EQ(block.GetCount(), 3u);
    const BoneNode_Z* root = block.Bones();
    EXPECT_EQ(root->nameKey, NameKeyOf("HIPS"));
    ASSERT_NE(root->firstChild, nullptr);
    ASSERT_NE(root->firstChild->nextSibling, nullptr);
    // A child or sibling pointer copied as it stood would still lead into the original's block.
    // The range check over the three new bones catches that.
    for (const BoneNode_Z* child : {root->firstChild, root->firstChild->nextSibling}) {
        EXPECT_GE(child, block.Bones()) << "relinked into the new block";
        EXPECT_LT(child, block.Bones() + 3);
        EXPECT_EQ(child->parent, root);
    }
    // Slots do not follow the order of the block: the first bone in the block is HIPS, but slot 0
    // is TETE.
    EXPECT_EQ(copy->GetBoneBySlot(0)->nameKey, NameKeyOf("TETE"));
    EXPECT_NE(copy->GetBoneBySlot(0), skel.GetBoneBySlot(0));

    ASSERT_EQ(copy->spheresA.GetCount(), 1u);
    EXPECT_EQ(copy->spheresA[0].bone, copy->GetBoneBySlot(0)) << "shapes hang on the copy's bones";
    ASSERT_EQ(copy->boxes.GetCount(), 1u);
    EXPECT_EQ(copy->boxes[0].bone->nameKey, NameKeyOf("BACK"));
    EXPECT_GE(copy->boxes[0].bone, block.Bones());

    ASSERT_EQ(copy->parts.GetCount(), 2u);
    for (uint32_t i = 0; i < 2; ++i) {
        const Object_Z* part = classes.Get<Object_Z>(copy->parts[i]);
        ASSERT_NE(part, nullptr);
        // The copy's part is a new object, with a different handle, that keeps the original's
        // name.
        EXPECT_NE(copy->parts[i], skel.parts[i]);
        EXPECT_EQ(part->GetNameKey(), classes.Get<Object_Z>(skel.parts[i])->GetNameKey());
    }
    // Materials are indexed by the name's position in the shared part name table, not by their
    // order in the payload.
    const int32_t face = animations.PartNames().Find(NameKeyOf("FACE"));
    const Material_Z* material = classes.Get<Material_Z>(copy->materials[static_cast<uint32_t>(face)]);
    ASSERT_NE(material, nullptr);
    EXPECT_NE(copy->materials[static_cast<uint32_t>(face)], skel.materials[static_cast<uint32_t>(face)]);
    EXPECT_EQ(material->GetNameKey(), NameKeyOf("FACE"));
    // These are slot numbers, not pointers, so equal values are right for both skeletons.
    EXPECT_EQ(copy->partBoneSlots, skel.partBoneSlots);

    // Index 1 is ARM, the second name given to MakeHuman; false means not shown.
    ASSERT_TRUE(copy->HidePart(1, false));
    EXPECT_FALSE(skel.IsPartHidden(NameKeyOf("ARM"))) << "hiding a copied part leaves the original";
}

TEST_F(SkelInstancesTest, ACopyOfASkeletonWithTwoBonesOfOneNameGetsNoBones)
{
    // Linked by name, the child's copy would be the parent's and its own parent.
    Skel_Z& skel = classes.Make<Skel_Z>("Skel_Z", "TWINS");
    // Loading accepts the repeated name; it is the copy that ends up with an empty bone block and
    // no root.
    ASSERT_TRUE(LoadSkel(skel, MakeSkelPayload({{"HIPS", -1}, {"HIPS", 0}})));
    skel.LinkHandles();
    Handle_Z out;
    skel.CopyTo(out);
    auto* copy = classes.Get<Skel_Z>(out);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetBoneBlock().GetCount(), 0u);
    EXPECT_EQ(copy->GetRoot(), nullptr);
}

TEST_F(SkelInstancesTest, ASkeletonThatHidesItsSkinsMakesOrdinaryPassesTransparent)
{
    Skel_Z& skel = MakeHuman({}, {});
    DrawContext context;
    context.drawAlpha = 0.7f;
    skel.PrepareInstance(context);
    EXPECT_FLOAT_EQ(context.drawAlpha, 0.7f);
    skel.AddFlags(Skel_Z::kFlagHidesSkins);
    context.passFlags = DrawContext::kPassShadow;
    // The flag alone does not change the alpha: a shadow pass keeps 0.7, and only once the pass
    // flags are cleared does the same call replace it.
    skel.HookA(context);
    EXPECT_FLOAT_EQ(context.drawAlpha, 0.7f) << "this pass draws regardless";
    context.passFlags = 0;
    skel.HookA(context);
    EXPECT_FLOAT_EQ(context.drawAlpha, -0.99f);
}

TEST_F(SkelInstancesTest, TheAttachedTemplateIsReplacedAndNotCopied)
{
    Skel_Z& skel = MakeHuman({}, {});
    auto first = std::make_unique<SkelRenderTemplate>();
    first->words[0] = 7;
    skel.SetAttachedObject(std::move(first));
    auto second = std::make_unique<SkelRenderTemplate>();
    second->words[0] = 9;
    // Ownership moves into the skeleton, which holds one template at a time, so the second takes
    // the place of the first.
    skel.SetAttachedObject(std::move(second));
    EXPECT_EQ(skel.GetAttachedObject()->words[0], 9u);
    Handle_Z out;
    skel.CopyTo(out);
    EXPECT_EQ(classes.Get<Skel_Z>(out)->GetAttachedObject(), nullptr);
}

TEST_F(SkelInstancesTest, BoundMaterialsGoIntoThePartsOverrideListsAtTheirSlot)
{
    Skel_Z& skel = MakeHuman({"BODY", "ARM"}, {"FACE", "SKIN"});
    const Handle_Z face = classes->FindObjectByName(NameKeyOf("FACE"));
    const Handle_Z skin = classes->FindObjectByName(NameKeyOf("SKIN"));
    const Handle_Z replacement = classes->NewObject(NameKeyOf("Material_Z"), NameKeyOf("GOLD"));
    HandleList bodyHandles;
    bodyHandles.Add(face);
    bodyHandles.Add(skin);
    HandleList armHandles;
    armHandles.Add(skin);
    // The lists are given in part order. BODY carries FACE and SKIN while ARM carries only SKIN,
    // so binding FACE concerns BODY alone. The result is the material that was found, not its
    // replacement.
    const BaseObject_Z* found = skel.BindMaterials({&bodyHandles, &armHandles}, NameKeyOf("FACE"), replacement);
    EXPECT_EQ(found, face.Get());
    ASSERT_EQ(skel.GetPartOverrides().size(), 1u) << "only the part that carries FACE";
    const HandleList& overrides = skel.GetPartOverrides()[0];
    const auto faceSlot = static_cast<uint32_t>(animations.PartNames().Find(NameKeyOf("FACE")));
    // The list grows just far enough to hold the slot of FACE. Lower entries, such as 0, stay null
    // and override nothing.
    ASSERT_EQ(overrides.GetCount(), faceSlot + 1);
    EXPECT_EQ(overrides[faceSlot], replacement);
    EXPECT_TRUE(overrides[0].IsNull());
    EXPECT_EQ(skel.BindMaterials({&armHandles}, NameKeyOf("FACE"), Handle_Z()), nullptr);
    // A null list is passed over and the search goes on to the next part. When no list carries the
    // name, as in the call above, the result is null.
    EXPECT_EQ(skel.BindMaterials({nullptr, &armHandles}, NameKeyOf("SKIN"), Handle_Z()), skin.Get());
}

TEST_F(SkelInstancesTest, StreamRequestsSkipHiddenParts)
{
    Skel_Z& skel = MakeHuman({"BODY", "ARM"}, {});
    const Handle_Z instanceBody = classes->NewObject(NameKeyOf("Object_Z"), NameKeyOf("BODY2"));
    ASSERT_TRUE(skel.HidePart(1, false));
    // The null handle stands at the place of ARM, which is hidden, so it is skipped and the
    // request still succeeds for BODY's instance.
    EXPECT_TRUE(skel.RequestStreams({instanceBody, Handle_Z()}, 0, 1.0f));
    EXPECT_EQ(skel.GetStreamState({instanceBody}, 0), BaseObject_Z::kStreamReady);
    skel.HidePart(0, false);
    // With both parts hidden the state is 0 even though the same handle reported ready just
    // before.
    EXPECT_EQ(skel.GetStreamState({instanceBody}, 0), 0u) << "every part hidden: nothing asked";
}

TEST_F(SkelInstancesTest, TheRigRemembersItsNode)
{
    Skel_Z& skel = MakeHuman({}, {});
    EXPECT_EQ(skel.GetRig().rigNode, nullptr);
    skel.SetupRig(reinterpret_cast<Node_Z*>(&skel), 0);
    EXPECT_NE(skel.GetRig().rigNode, nullptr);
    // Giving the skeleton a rig does not make it skinned; this one was made without parts or
    // materials.
    EXPECT_FALSE(skel.IsSkinned());
}

} // namespace
