/*
 * Checks how bones linked as parent, child and sibling get their world matrices, how inverse
 * matrices are cached, and how trees are copied, flagged and freed. The fixture builds a six-bone
 * tree, computes its world state and then zeroes the flags, so a test can tell by the flags which
 * bones a later update reached. Local values written by a test show in the world matrix after an
 * update, and a parent's world state has to be current before a child is computed from it.
 */
#include "tests/engine/anim/AnimFixture.h"

#include "engine/anim/BoneNode_Z.h"
#include "tests/support/MathsExpect.h"

namespace {

class BoneTreeTest : public AnimTest {
protected:
    // root -> a (-> a1), b (-> b1), c
    BoneBlock block;
    BoneNode_Z* root = nullptr;
    BoneNode_Z* a = nullptr;
    BoneNode_Z* a1 = nullptr;
    BoneNode_Z* b = nullptr;
    BoneNode_Z* b1 = nullptr;
    BoneNode_Z* c = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(block.Allocate(6));
        BoneNode_Z* bones = block.Bones();
        root = &bones[0];
        a = &bones[1];
        a1 = &bones[2];
        b = &bones[3];
        b1 = &bones[4];
        c = &bones[5];
        const char* names[] = {"ROOT", "A", "A1", "B", "B1", "C"};
        for (int i = 0; i < 6; ++i)
            bones[i].nameKey = NameKeyOf(names[i]);
        Link(root, {a, b, c});
        Link(a, {a1});
        Link(b, {b1});
        BoneNode_Z::UpdateWorldRecursive(*root);
        // World matrices are filled in first and the flags wiped after, so a test that updates a
        // subtree starts with computed parents and with flags at 0.
        for (int i = 0; i < 6; ++i)
            bones[i].flags = 0;
    }

    // Replaces the parent's child list, setting both sibling directions and null at the two ends.
    // children must not be empty, since front() is read before the loop.
    static void Link(BoneNode_Z* parent, std::vector<BoneNode_Z*> children)
    {
        parent->firstChild = children.front();
        for (size_t i = 0; i < children.size(); ++i) {
            children[i]->parent = parent;
            children[i]->prevSibling = i > 0 ? children[i - 1] : nullptr;
            children[i]->nextSibling = i + 1 < children.size() ? children[i + 1] : nullptr;
        }
    }

    // Compares the whole flag word, so an extra bit on the bone also counts as not updated.
    static bool Updated(const BoneNode_Z* bone) { return bone->flags == (BoneNode_Z::kFlagInverseStale | BoneNode_Z::kFlagWorldReady); }
};

TEST_F(BoneTreeTest, UpdateOfALeafRecomputesOnlyIt)
{
    BoneNode_Z::UpdateWorldTree(*a1, false);
    EXPECT_TRUE(Updated(a1));
    for (const BoneNode_Z* other : {root, a, b, b1, c})
        EXPECT_EQ(other->flags, 0u);
}

TEST_F(BoneTreeTest, UpdateWithSiblingsFromTheSecondChildLeavesTheFirstAlone)
{
    BoneNode_Z::UpdateWorldTree(*b, true);
    for (const BoneNode_Z* done : {b, b1, c})
        EXPECT_TRUE(Updated(done));
    for (const BoneNode_Z* other : {root, a, a1})
        EXPECT_EQ(other->flags, 0u);
}

TEST_F(BoneTreeTest, UpdateFollowsParentsThroughTheTree)
{
    root->localPosition = {1.0f, 2.0f, 3.0f};
    b->localPosition = {0.0f, 1.0f, 0.0f};
    b1->localRotation = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 1.5707964f);
    b1->localPosition = {0.0f, 0.0f, 2.0f};
    // Origins add up down the tree: (1, 2, 3) plus b's (0, 1, 0) plus b1's (0, 0, 2) gives (1, 3,
    // 5). b1's own rotation turns its axes but not its origin.
    BoneNode_Z::UpdateWorldTree(*root, false);
    const Vec3f origin = b1->WorldMatrix().Translation();
    EXPECT_NEAR(origin.x, 1.0f, 1e-5f);
    EXPECT_NEAR(origin.y, 3.0f, 1e-5f);
    EXPECT_NEAR(origin.z, 5.0f, 1e-5f);
    const Vec3f x = Mat4x4::RotateVector({1.0f, 0.0f, 0.0f}, b1->WorldMatrix());
    EXPECT_NEAR(x.z, -1.0f, 1e-5f) << "a quarter turn about y carries x to -z";
}

TEST_F(BoneTreeTest, ScaleStretchesTheMatrixButNotTheWorldRotation)
{
    a->localScale = {2.0f, 1.0f, 1.0f};
    BoneNode_Z::UpdateWorldTree(*a, false);
    const Mat4x4 world = a->WorldMatrix();
    EXPECT_FLOAT_EQ(world.m[0][0], 2.0f);
    EXPECT_FLOAT_EQ(world.m[0][1], 0.0f);
    EXPECT_FLOAT_EQ(world.m[0][2], 0.0f);
    EXPECT_FLOAT_EQ(world.m[0][3], 0.0f);
    EXPECT_FLOAT_EQ(a->worldRotation.rows[0].x, 1.0f);
    EXPECT_FLOAT_EQ(a->worldRotation.rows[1].y, 1.0f);
    EXPECT_FLOAT_EQ(a->worldRotation.rows[2].z, 1.0f);
}

TEST_F(BoneTreeTest, InverseIsRebuiltOnceAfterAnUpdate)
{
    a->localPosition = {4.0f, 0.0f, 0.0f};
    BoneNode_Z::UpdateWorldTree(*a, false);
    EXPECT_NEAR(a->InverseMatrix().Translation().x, -4.0f, 1e-5f);
    // Reading the inverse is what rebuilds it and clears the stale bit; the update merely sets the
    // bit.
    EXPECT_EQ(a->flags & BoneNode_Z::kFlagInverseStale, 0u);
    // A second read finds it current: a planted value survives.
    nodePool.GetMatrix(a->inverseMatrixId)->m[3][1] = 42.0f;
    // A rebuild would put 0 back here, as a moved along x alone.
    EXPECT_FLOAT_EQ(a->InverseMatrix().m[3][1], 42.0f);
}

TEST_F(BoneTreeTest, WorldPositionAndRotationRoundTripThroughTheParent)
{
    root->localPosition = {0.0f, 10.0f, 0.0f};
    root->localRotation = Quat::FromAxisAngle({0.0f, 0.0f, 1.0f}, 0.5f);
    // The setters turn world values into local ones through the parent, so root's world state has
    // to be current before they run.
    BoneNode_Z::UpdateWorldTree(*root, false);
    BoneNode_Z::SetWorldPosition(*a, {3.0f, 4.0f, 5.0f});
    const Quat wanted = Quat::FromAxisAngle({1.0f, 0.0f, 0.0f}, 0.3f);
    BoneNode_Z::SetWorldRotation(*a, wanted);
    BoneNode_Z::UpdateWorldTree(*a, false);
    const Vec3f at = a->WorldMatrix().Translation();
    EXPECT_NEAR(at.x, 3.0f, 1e-4f);
    EXPECT_NEAR(at.y, 4.0f, 1e-4f);
    EXPECT_NEAR(at.z, 5.0f, 1e-4f);
    // q and -q are the same rotation, hence the absolute value of the dot product.
    EXPECT_NEAR(std::abs(Quat::Dot(a->worldQuat, wanted)), 1.0f, 1e-5f);
}

TEST_F(BoneTreeTest, CopyWithChildrenLinksEveryCopyIntoTheNewBlock)
{
    BoneBlock copies;
    ASSERT_TRUE(copies.Allocate(3));
    BoneNode_Z* cursor = copies.Bones();
    BoneNode_Z* copy = BoneNode_Z::Copy(*a, cursor, true);
    // Copy takes slots through the cursor: a and a1 use two of the three, and the cursor is left
    // on the next free one.
    EXPECT_EQ(cursor, copies.Bones() + 2);
    EXPECT_EQ(copy->firstChild, copies.Bones() + 1);
    EXPECT_EQ(copies.Bones()[1].parent, copy);
    EXPECT_EQ(copies.Bones()[1].nameKey, a1->nameKey);
    EXPECT_EQ(BoneNode_Z::CountTree(*root), 6);
    EXPECT_EQ(BoneNode_Z::CountTree(*a), 2);
}

TEST_F(BoneTreeTest, CopiedTreeRelinksByName)
{
    BoneBlock copies;
    ASSERT_TRUE(copies.Allocate(6));
    BoneNode_Z* cursor = copies.Bones();
    DynArray_Z<BoneNode_Z*, 8> sources;
    BoneNode_Z::CollectTree(root, sources);
    ASSERT_EQ(sources.GetCount(), 6u);
    DynArray_Z<BoneNode_Z*, 8> made;
    // made keeps the order of sources, so made[i] is the copy of sources[i]. Copying with false
    // leaves the links to RelinkCopy, which runs once all six copies exist.
    for (BoneNode_Z* source : sources)
        made.Add(BoneNode_Z::Copy(*source, cursor, false));
    BoneNode_Z::RelinkCopy(*root, made, *made[0]);
    const BoneNode_Z* base = copies.Bones();
    for (uint32_t i = 1; i < 6; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(made[i]->parent, nullptr);
        // Original and copy carry the same name key, so the address range is what shows that the
        // parent is a copy and not a source bone.
        EXPECT_GE(made[i]->parent, base);
        EXPECT_LT(made[i]->parent, base + 6);
        EXPECT_EQ(made[i]->parent->nameKey, sources[i]->parent->nameKey);
    }
    EXPECT_EQ(made[0]->firstChild->nameKey, a->nameKey);
}

TEST_F(BoneTreeTest, FlagsReachTheSubtreeButNotSiblings)
{
    BoneNode_Z::SetFlagsTree(*a, 0x80);
    EXPECT_EQ(a->flags & 0x80, 0x80u);
    EXPECT_EQ(a1->flags & 0x80, 0x80u);
    EXPECT_EQ(b->flags & 0x80, 0u);
    BoneNode_Z::ClearFlagsTree(*a, 0x80);
    EXPECT_EQ(a1->flags & 0x80, 0u);
}

TEST_F(BoneTreeTest, FreeingABlockReturnsItsMatrixIds)
{
    const int32_t freeIds = nodePool.GetFreeIdCount();
    BoneBlock more;
    ASSERT_TRUE(more.Allocate(3));
    EXPECT_NE(nodePool.GetFreeIdCount(), freeIds);
    more.Free();
    EXPECT_EQ(nodePool.GetFreeIdCount(), freeIds);
}

} // namespace

TEST_F(BoneTreeTest, ABoneScalesItsRowsBeforeItsParentsTransform)
{
    a->localScale = {1.0f, 2.0f, 1.0f};
    a->localPosition = {0.0f, 0.0f, 0.0f};
    a->flags = 0;
    // Computes a from root's stored world matrix; root is not refreshed here, which is why the
    // second half updates root first.
    ComputeBoneWorldMatrix(*a, *root);
    const Mat4x4 world = a->WorldMatrix();
    ExpectNear(world.Row(0), Vec3f(1.0f, 0.0f, 0.0f));
    ExpectNear(world.Row(1), Vec3f(0.0f, 2.0f, 0.0f));
    ExpectNear(world.Row(2), Vec3f(0.0f, 0.0f, 1.0f));
    // The exact match means the inverse-stale bit stays clear here, unlike after UpdateWorldTree.
    EXPECT_EQ(a->flags, BoneNode_Z::kFlagWorldReady);

    root->localPosition = {0.0f, 5.0f, 0.0f};
    root->localRotation = Quat::FromAxisAngle(Vec3f(0.0f, 0.0f, 1.0f), 1.5707964f);
    BoneNode_Z::UpdateWorldFromParent(*root, nullptr);
    a->localPosition = {1.0f, 0.0f, 0.0f};
    ComputeBoneWorldMatrix(*a, *root);
    // The parent turns x onto y and lifts by 5: a's origin lands at (0, 6, 0).
    const Vec3f origin = a->WorldMatrix().Translation();
    EXPECT_NEAR(origin.x, 0.0f, 1e-5f);
    EXPECT_NEAR(origin.y, 6.0f, 1e-5f);
    // The rotation rows follow the world rotation, not the scaled matrix.
    EXPECT_NEAR(a->worldRotation.rows[0].y, 1.0f, 1e-5f);
    // The y scale of 2 is still set, so a row taken from the scaled matrix would read -2 here.
    EXPECT_NEAR(a->worldRotation.rows[1].x, -1.0f, 1e-5f);
}
