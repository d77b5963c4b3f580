/*
 * Exercises whole nodes in a scene: links, world transforms, cached matrices, grid entries,
 * searches, cloning, loading, lights and instance data. Setters and attachment change local values
 * and mark nodes, and Update on the root then brings world values up to date, so most checks
 * follow a call to it. A parentless node does not pass its own transform on: its children take
 * their local values as world values, and composition starts one level further down. Stored nodes
 * get their links in two later passes, after their bytes have been read.
 */
#include "engine/scene/Node_Z.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/scene/ObjectDatas_Z.h"
#include "tests/engine/scene/SceneFixture.h"
#include "tests/support/MathsExpect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const Quat kQuarterTurnY = Quat::FromAxisAngle(Vec3f(0.0f, 1.0f, 0.0f), 1.5707964f);

class NodeTest : public SceneTest {
protected:
    /// root → parent (moved, turned and scaled) so that children of parent compose.
    void SetUp() override
    {
        // Set while parent has no parent of its own, so these world values are also its local
        // values. The attachment below keeps the local values.
        parent.SetPositionRotation(Vec3f(10.0f, 0.0f, 0.0f), kQuarterTurnY, 2.0f);
        Node_Z::AttachTo(parent.GetHandle(), root, false);
        // A large offset and a scale of 3, so that a root transform leaking into its children
        // would be obvious in the results.
        root.SetPositionRotation(Vec3f(100.0f, 50.0f, 0.0f), kQuarterTurnY, 3.0f);
        root.Update();
    }

    Node_Z& root = MakeNode("root");
    Node_Z& parent = MakeNode("parent");
};

void ExpectSameMatrix(const Mat4x4& a, const Mat4x4& b)
{
    ExpectNear(a, b, 1e-4f);
}

} // namespace

TEST_F(NodeTest, ChildOfARootTakesItsLocalTransformAsWorld)
{
    ExpectNear(parent.GetWorldMatrix().Translation(), Vec3f(10.0f, 0.0f, 0.0f));
    ExpectNear(parent.worldRotation, kQuarterTurnY);
    EXPECT_FLOAT_EQ(parent.worldScale, 2.0f);
    EXPECT_FLOAT_EQ(parent.invWorldScale, 0.5f);

    // A grandchild composes with its parent: local · parent world.
    Node_Z& child = MakeNode("child");
    child.localPosition = Vec3f(0.0f, 0.0f, 1.0f);
    Node_Z::AttachTo(child.GetHandle(), parent, false);
    root.Update();
    // The offset (0, 0, 1) becomes (0, 0, 2) by the parent's scale, (2, 0, 0) by its quarter turn,
    // and (12, 0, 0) with its position.
    ExpectNear(child.GetWorldMatrix().Translation(), Vec3f(12.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(child.worldScale, 2.0f);
    // Update clears both marks, the node's own and the one that says something below it has
    // changed.
    EXPECT_EQ(child.GetFlags() & (Node_Z::kTransformDirty | Node_Z::kDescendantDirty), 0u);
}

TEST_F(NodeTest, RootMatrixComesStraightFromTheLocalValues)
{
    Node_Z& lone = MakeNode("lone");
    Mat4x4 stale = Mat4x4::Identity();
    stale.SetTranslation(Vec3f(99.0f, 99.0f, 99.0f));
    // A wrong matrix is put in first, so that any part the computation failed to write would show
    // up.
    lone.SetWorldMatrix(stale);
    // Gives the node a rotation matrix in advance, so that ComputeRootMatrix has one to fill.
    lone.EnsureRotationMatrix();
    lone.localPosition = Vec3f(4.0f, 5.0f, 6.0f);
    lone.localRotation = kQuarterTurnY;
    lone.localScale = 4.0f;
    lone.ComputeRootMatrix();

    Mat4x4 expected = Mat4x4::Identity();
    expected.FromQuat(kQuarterTurnY);
    // The scale applies to the three axis rows and not to the translation.
    for (int row = 0; row < 3; ++row)
        expected.SetRow(row, expected.Row(row) * 4.0f);
    expected.SetTranslation(Vec3f(4.0f, 5.0f, 6.0f));
    ExpectSameMatrix(lone.GetWorldMatrix(), expected);
    ExpectNear(lone.worldRotation, kQuarterTurnY);
    EXPECT_FLOAT_EQ(lone.worldScale, 4.0f);
    EXPECT_FLOAT_EQ(lone.invWorldScale, 0.25f);
    Mat4x4 turn = Mat4x4::Identity();
    turn.FromQuat(kQuarterTurnY);
    // The rotation matrix holds the turn alone, without the scale of 4.
    ExpectSameMatrix(*lone.GetRotationMatrix(), turn);
}

TEST_F(NodeTest, AttachKeepingTheWorldLeavesTheWorldMatrix)
{
    // The two cases need different local values: under parent the world transform must be
    // converted into its space, while under the root it is taken over unchanged.
    for (Node_Z* newParent : {&parent, &root}) {
        SCOPED_TRACE(newParent == &root ? "under the root" : "under a child");
        Node_Z& node = MakeNode("node");
        node.SetPositionRotation(Vec3f(3.0f, 4.0f, 5.0f), Quat::FromAxisAngle(Vec3f(1.0f, 0.0f, 0.0f), 0.5f), 1.5f);
        node.Update();
        // A copy, because the Update below writes the node's matrix again.
        const Mat4x4 before = node.GetWorldMatrix();
        Node_Z::AttachTo(node.GetHandle(), *newParent, true);
        root.Update();
        ExpectSameMatrix(node.GetWorldMatrix(), before);
        EXPECT_EQ(node.parent, newParent);
        // A new child goes to the front of the list; tests below depend on this order.
        EXPECT_EQ(newParent->firstChild, &node);
    }
}

TEST_F(NodeTest, AttachWithoutKeepingTheWorldComposesTheLocalValues)
{
    Node_Z& node = MakeNode("node");
    node.SetPosition(Vec3f(0.0f, 0.0f, 1.0f));
    node.Update();
    // The local position (0, 0, 1) is kept and now read in the parent's space, so the node jumps
    // from there to (12, 0, 0).
    Node_Z::AttachTo(node.GetHandle(), parent, false);
    root.Update();
    ExpectNear(node.GetWorldMatrix().Translation(), Vec3f(12.0f, 0.0f, 0.0f));
}

TEST_F(NodeTest, AttachingUnderItsOwnDescendantIsRefused)
{
    Node_Z& child = MakeNode("child");
    Node_Z::AttachTo(child.GetHandle(), parent, false);
    // Accepting this would close a loop between parent and child, and a walk up or down the tree
    // would not end.
    Node_Z::AttachTo(parent.GetHandle(), child, true);
    EXPECT_EQ(parent.parent, &root);
    EXPECT_EQ(child.parent, &parent);
}

TEST_F(NodeTest, DetachWithoutChildrenHandsTheFirstThirtyTwoToTheFormerParent)
{
    // Gives parent a real world index, so children handed to it can be told from those left with
    // kNoWorld.
    parent.SetWorld(0);
    Node_Z& node = MakeNode("node");
    Node_Z::AttachTo(node.GetHandle(), parent, false);
    std::vector<Node_Z*> children;
    for (int i = 0; i < 40; ++i) {
        Node_Z& child = MakeNode("child");
        child.localPosition = Vec3f(static_cast<float>(i), 1.0f, 0.0f);
        Node_Z::AttachTo(child.GetHandle(), node, false);
        children.push_back(&child);
    }
    // Moves the node itself, so its children's world matrices depend on a transform that
    // disappears from their chain when it is detached.
    node.SetPosition(Vec3f(20.0f, 0.0f, 0.0f));
    root.Update();
    std::vector<Mat4x4> before;
    for (Node_Z* child : children)
        before.push_back(child->GetWorldMatrix());

    // With false the children stay behind: those handed over get new local values that keep their
    // world matrices.
    node.Detach(false);
    root.Update();

    EXPECT_EQ(node.parent, nullptr);
    EXPECT_EQ(node.firstChild, nullptr);
    EXPECT_EQ(node.worldIndex, Node_Z::kNoWorld);
    // The list holds the children last attached first: the first 32 are children 39 down to 8.
    for (int i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        Node_Z& child = *children[static_cast<size_t>(i)];
        if (i >= 8) {
            EXPECT_EQ(child.parent, &parent);
            EXPECT_EQ(child.worldIndex, 0);
            ExpectSameMatrix(child.GetWorldMatrix(), before[static_cast<size_t>(i)]);
        } else {
            // Children 0 to 7 come after the first 32 in the list and end up without a parent or a
            // world.
            EXPECT_EQ(child.parent, nullptr);
            EXPECT_EQ(child.worldIndex, Node_Z::kNoWorld);
        }
    }
    int32_t count = 0;
    // Counting from the first child includes its siblings. The total is added to count, which must
    // therefore start at 0.
    parent.firstChild->CountNodes(count);
    EXPECT_EQ(count, 32);
}

TEST_F(NodeTest, DeepCloneReproducesTheLinks)
{
    // parent → a, b;  a → c, d;  d → e
    Node_Z& a = MakeNode("a");
    Node_Z& b = MakeNode("b");
    Node_Z& c = MakeNode("c");
    Node_Z& d = MakeNode("d");
    Node_Z& e = MakeNode("e");
    // Attached in reverse, because a new child goes to the front: b before a gives the order a, b,
    // and d before c gives c, d.
    Node_Z::AttachTo(b.GetHandle(), parent, false);
    Node_Z::AttachTo(a.GetHandle(), parent, false);
    Node_Z::AttachTo(d.GetHandle(), a, false);
    Node_Z::AttachTo(c.GetHandle(), a, false);
    Node_Z::AttachTo(e.GetHandle(), d, false);
    e.userFloat1 = 7.0f;
    // Written directly after attaching; no Update has run since, so the node is still marked and
    // the next one picks the value up.
    a.localPosition = Vec3f(1.0f, 2.0f, 3.0f);
    root.Update();

    Handle_Z out;
    parent.Clone(out, true, false);
    auto* clone = dynamic_cast<Node_Z*>(out.Get());
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone, &parent);
    // The clone stands alone, even though the node it was made from has a parent.
    EXPECT_EQ(clone->parent, nullptr);
    EXPECT_EQ(clone->nextSibling, nullptr);
    EXPECT_EQ(clone->worldIndex, Node_Z::kNewNode);
    EXPECT_EQ(clone->GetNameKey(), parent.GetNameKey());

    Node_Z* ca = clone->firstChild;
    ASSERT_NE(ca, nullptr);
    Node_Z* cb = ca->nextSibling;
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(ca->GetNameKey(), a.GetNameKey());
    EXPECT_EQ(cb->GetNameKey(), b.GetNameKey());
    // Links are checked in both directions, since a copied pointer could still lead into the
    // source tree.
    EXPECT_EQ(cb->prevSibling, ca);
    EXPECT_EQ(cb->nextSibling, nullptr);
    Node_Z* cc = ca->firstChild;
    ASSERT_NE(cc, nullptr);
    Node_Z* cd = cc->nextSibling;
    ASSERT_NE(cd, nullptr);
    EXPECT_EQ(cd->GetNameKey(), d.GetNameKey());
    Node_Z* ce = cd->firstChild;
    ASSERT_NE(ce, nullptr);
    EXPECT_EQ(ce->GetNameKey(), e.GetNameKey());
    EXPECT_FLOAT_EQ(ce->userFloat1, 7.0f);
    for (Node_Z* n : {ca, cb})
        EXPECT_EQ(n->parent, clone);
    for (Node_Z* n : {cc, cd})
        EXPECT_EQ(n->parent, ca);
    EXPECT_EQ(ce->parent, cd);
    // Each cloned node needs a world matrix slot of its own; 0 would mean it got none.
    for (Node_Z* n : {ca, cb, cc, cd, ce})
        EXPECT_NE(n->GetWorldMatrixId(), 0);

    // The clone root is a root itself: its children take their local values as world.
    clone->Update();
    // Below parent the same local position came out at (16, 4, -2); under the clone root it is
    // taken as it is. The last node has a zero offset, as has the one above it, so it lands in the
    // same place.
    ExpectNear(ca->GetWorldMatrix().Translation(), Vec3f(1.0f, 2.0f, 3.0f));
    ExpectNear(ce->GetWorldMatrix().Translation(), Vec3f(1.0f, 2.0f, 3.0f));
}

TEST_F(NodeTest, NearlyUnchangedPositionStoresNothingButInvalidates)
{
    Node_Z& node = MakeNode("node");
    Node_Z::AttachTo(node.GetHandle(), parent, false);
    node.localPosition = Vec3f(1.0f, 2.0f, 3.0f);
    // Writing the field does not mark the node as a setter does, so the flag is set by hand.
    node.flags |= Node_Z::kTransformDirty;
    root.Update();
    const Vec3f world = node.GetWorldMatrix().Translation();

    // SetPosition takes a world position. The shift of 0.00005 is too small to be stored, and the
    // exact comparisons below would notice even a rounding change from converting there and back.
    node.SetPosition(world + Vec3f(0.00005f, 0.0f, 0.00005f));
    EXPECT_EQ(node.localPosition.x, 1.0f);
    EXPECT_EQ(node.localPosition.y, 2.0f);
    EXPECT_EQ(node.localPosition.z, 3.0f);
    EXPECT_NE(node.GetFlags() & Node_Z::kTransformDirty, 0u);
    // The ancestors are marked as well, so an Update starting at the root knows that it has to go
    // down to this node.
    EXPECT_NE(parent.GetFlags() & Node_Z::kDescendantDirty, 0u);
    EXPECT_NE(root.GetFlags() & Node_Z::kDescendantDirty, 0u);

    node.SetPosition(world + Vec3f(0.0f, 1.0f, 0.0f));
    root.Update();
    ExpectNear(node.GetWorldMatrix().Translation(), world + Vec3f(0.0f, 1.0f, 0.0f), 1e-4f);
}

TEST_F(NodeTest, SettersUnderATurnedParentLandInWorldSpace)
{
    Node_Z& node = MakeNode("node");
    Node_Z::AttachTo(node.GetHandle(), parent, false);
    const Quat rotation = Quat::FromAxisAngle(Vec3f(0.0f, 0.0f, 1.0f), 0.3f);
    // For this result the local values must become (-3.5, 3, -2.5) and scale 2: the parent's
    // offset is taken away, its turn undone, and the rest halved.
    node.SetPositionRotation(Vec3f(5.0f, 6.0f, 7.0f), rotation, 4.0f);
    root.Update();
    ExpectNear(node.GetWorldMatrix().Translation(), Vec3f(5.0f, 6.0f, 7.0f), 1e-4f);
    ExpectSameRotation(node.worldRotation, rotation, 1e-5f);
    EXPECT_NEAR(node.worldScale, 4.0f, 1e-5f);

    node.SetWorldRotation(kQuarterTurnY);
    // A world scale of 1 under a parent of scale 2 means a local scale of 0.5.
    node.SetScale(1.0f);
    root.Update();
    ExpectSameRotation(node.worldRotation, kQuarterTurnY, 1e-5f);
    EXPECT_NEAR(node.worldScale, 1.0f, 1e-5f);
}

TEST_F(NodeTest, InverseIsRecomputedOnlyAfterAChange)
{
    Mat4x4* inverse = parent.GetInverseWorldMatrix();
    ASSERT_NE(inverse, nullptr);
    ExpectSameMatrix(Mat4x4::Mul(parent.GetWorldMatrix(), *inverse), Mat4x4::Identity());

    inverse->m[3][0] = 1234.0f;  // a recomputation would overwrite it
    EXPECT_EQ(parent.GetInverseWorldMatrix()->m[3][0], 1234.0f);

    parent.SetPosition(Vec3f(-4.0f, 0.0f, 0.0f));
    // The setter changes local values only. The world matrix is still the old one, so the cached
    // inverse still counts as current.
    EXPECT_EQ(parent.GetInverseWorldMatrix()->m[3][0], 1234.0f);  // not rebuilt until Update
    root.Update();
    ExpectSameMatrix(Mat4x4::Mul(parent.GetWorldMatrix(), *parent.GetInverseWorldMatrix()), Mat4x4::Identity());

    // A slot taken again after being freed is computed, not left as it came.
    parent.FreeInverseMatrix();
    ExpectSameMatrix(Mat4x4::Mul(parent.GetWorldMatrix(), *parent.GetInverseWorldMatrix()), Mat4x4::Identity());
    // One slot for the world matrix and one for its inverse; the rotation matrix adds the third.
    EXPECT_EQ(parent.CountMatrixSlots(), 2);
    parent.EnsureRotationMatrix();
    EXPECT_EQ(parent.CountMatrixSlots(), 3);
    Mat4x4 expected = Mat4x4::Identity();
    expected.FromQuat(parent.worldRotation);
    // The new slot is filled from the world rotation at once, without waiting for an Update, and
    // without the parent's scale of 2.
    ExpectSameMatrix(*parent.GetRotationMatrix(), expected);
}

TEST_F(NodeTest, NodesInAWorldFollowTheGridsAndStayOutWhileHidden)
{
    NodeObject_Z& object = MakeObject("box", 10.0f);
    Node_Z& node = MakeNode("node");
    Node_Z::AttachTo(node.GetHandle(), parent, false);
    node.SetObject(&object);
    root.Update();
    // An entry of -1 means that the node is not linked in that grid; having an object is not
    // enough without a world.
    EXPECT_EQ(node.displaySeadEntry, -1);

    root.SetWorld(0);
    parent.SetWorld(0);
    node.SetWorld(0);
    EXPECT_NE(node.displaySeadEntry, -1);
    EXPECT_NE(node.collisionSeadEntry, -1);
    EXPECT_FLOAT_EQ(node.bounds.radius, 20.0f);  // the object's radius through the parent's scale

    node.Hide(false);
    EXPECT_EQ(node.displaySeadEntry, -1);
    EXPECT_EQ(world0.collision.CountLinkedEntries(), 0);
    node.SetPosition(Vec3f(300.0f, 0.0f, 300.0f));
    root.Update();
    // Moving and updating must not bring a hidden node back into the grid.
    EXPECT_EQ(node.collisionSeadEntry, -1);

    node.LinkSeads(false);
    // Radius 20 around 300 reaches from 280 to 320 and lies across a cell border, so cells 2 and 3
    // are covered on both axes.
    EXPECT_EQ(node.collisionSeadRect, (SeadRect{2, 2, 3, 3}));
    // Raised before the next move, so that the node keeps its collision cells but gets no display
    // entry.
    node.flags |= Node_Z::kNoDisplayGrid;
    node.UnlinkSeads();
    node.SetPosition(Vec3f(350.0f, 0.0f, 350.0f));
    root.Update();
    EXPECT_EQ(node.displaySeadEntry, -1);
    // From 330 to 370 the node fits inside cell 3.
    EXPECT_EQ(node.collisionSeadRect, (SeadRect{3, 3, 3, 3}));

    node.SetWorld(Node_Z::kNoWorld);
    // Leaving the world has to take the node's entries out of the grid, or the grid would still
    // refer to it.
    EXPECT_EQ(world0.collision.CountLinkedEntries(), 0);
}

TEST_F(NodeTest, SearchesVisitTheSubtree)
{
    NodeObject_Z& object = MakeObject("lamp", 1.0f);
    object.type = static_cast<uint16_t>(ObjectType::Light);
    Node_Z& a = MakeNode("a");
    Node_Z& b = MakeNode("b");
    Node_Z::AttachTo(a.GetHandle(), parent, false);
    Node_Z::AttachTo(b.GetHandle(), a, false);
    b.SetObject(&object);
    b.flags |= 0x400;

    DynArray_Z<Handle_Z, 32> found;
    parent.CollectHandles(found, false);
    ASSERT_EQ(found.GetCount(), 3u);
    // The starting node is part of the result and comes before its descendants.
    EXPECT_EQ(found[0], parent.GetHandle());
    EXPECT_EQ(found[2], b.GetHandle());

    // Emptied between searches so that each count belongs to one search.
    found.Clear();
    root.CollectByType(found, static_cast<uint16_t>(ObjectType::Light), false);
    ASSERT_EQ(found.GetCount(), 1u);
    found.Clear();
    root.CollectByFlags(found, 0x400, 0, false);
    EXPECT_EQ(found.GetCount(), 1u);

    Handle_Z out;
    // Names are matched without regard to case: "B" finds the node named "b".
    EXPECT_TRUE(root.FindByName("B", out, false));
    EXPECT_EQ(out, b.GetHandle());
    EXPECT_FALSE(root.FindByName("missing", out, false));
    // Type 0 accepts an object of any type, while the Mesh filter further down rejects the lamp,
    // which is a Light.
    EXPECT_TRUE(root.FindByObjectKey(NameKeyOf("lamp"), out, 0, false));
    EXPECT_EQ(out, b.GetHandle());
    EXPECT_FALSE(root.FindByObjectKey(NameKeyOf("lamp"), out, static_cast<uint16_t>(ObjectType::Mesh), false));
    EXPECT_EQ(b.GetRoot(), root.GetHandle());
    EXPECT_TRUE(b.HasAncestor(parent.GetHandle()));
    EXPECT_FALSE(parent.HasAncestor(b.GetHandle()));
}

namespace {

/// The stored payload of a node after its name key, as a big file carries it.
std::vector<uint8_t> StoredNode(const uint32_t (&links)[10], const Vec3f& localPosition, const Mat4x4& world)
{
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    for (uint32_t key : links)
        w.WriteU32(key);
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f})        // world rotation
        w.WriteF32(f);
    for (float f : {localPosition.x, localPosition.y, localPosition.z})
        w.WriteF32(f);
    w.WriteU32(Node_Z::kDefaultFlags);
    for (float f : {0.0f, 0.0f, 0.0f, 1.0f})        // local rotation
        w.WriteF32(f);
    for (float f : {1.0f, 1.0f, 1.0f})              // scales
        w.WriteF32(f);
    w.WriteU32(0);                                   // grid mark word
    for (float f : {1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, -1.0f})  // factors, bounds
        w.WriteF32(f);
    // Real numbers rather than -1, so that the -1 expected after Load shows that they are not
    // kept.
    w.WriteI32(5);                                   // grid entry heads of the world's stored grids
    w.WriteI32(6);
    for (int i = 0; i < 8; ++i)
        w.WriteU16(2);
    w.WriteF32(0.0f);
    w.WriteF32(0.0f);
    w.WriteU16(7);                                   // stored world index, replaced on load
    for (const auto& row : world.m)
        for (float f : row)
            w.WriteF32(f);
    return bytes;
}

Mat4x4 Translation(const Vec3f& t)
{
    Mat4x4 m = Mat4x4::Identity();
    m.SetTranslation(t);
    return m;
}

} // namespace

TEST_F(NodeTest, StoredNodesLoadIntoATreeWithTheirWorldMatrices)
{
    const uint32_t rootKey = NameKeyOf("loaded root");
    const uint32_t armKey = NameKeyOf("loaded arm");
    const uint32_t handKey = NameKeyOf("loaded hand");
    const uint32_t objectKey = NameKeyOf("loaded box");
    // The object has to exist before the link pass, which looks it up by its key.
    MakeObject("loaded box", 1.0f);

    const uint32_t rootLinks[10] = {0, armKey, 0, 0, 0, 0, 0, 0, 0, 0};
    const uint32_t armLinks[10] = {rootKey, handKey, 0, 0, 0, 0, 0, 0, 0, 0};
    const uint32_t handLinks[10] = {armKey, 0, 0, 0, objectKey, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> payloads[3] = {
        StoredNode(rootLinks, Vec3f(), Mat4x4::Identity()),
        StoredNode(armLinks, Vec3f(0.0f, 0.0f, 5.0f), Translation(Vec3f(0.0f, 0.0f, 5.0f))),
        StoredNode(handLinks, Vec3f(1.0f, 0.0f, 0.0f), Translation(Vec3f(1.0f, 0.0f, 5.0f))),
    };
    // The nodes carry the names whose keys are used as links, so that the keys can be resolved.
    Node_Z* loaded[3] = {&MakeNode("loaded root"), &MakeNode("loaded arm"), &MakeNode("loaded hand")};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(payloads[i].size(), Node_Z::kStoredBytes);
        ByteReader reader(payloads[i].data(), payloads[i].size());
        ASSERT_TRUE(loaded[i]->Load(reader));
        EXPECT_EQ(loaded[i]->worldIndex, Node_Z::kLoadedNode);
        EXPECT_EQ(loaded[i]->displaySeadEntry, -1);  // given back by the grids' resolve pass
        EXPECT_EQ(loaded[i]->parent, nullptr);  // links wait for the link pass
    }
    // Each pass runs over all three nodes before the next one starts, so PostLink finds the links
    // of its neighbours already resolved.
    for (Node_Z* node : loaded)
        node->LinkHandles();
    for (Node_Z* node : loaded)
        node->PostLink();

    EXPECT_EQ(loaded[1]->parent, loaded[0]);
    EXPECT_EQ(loaded[0]->firstChild, loaded[1]);
    EXPECT_EQ(loaded[2]->parent, loaded[1]);
    ASSERT_NE(loaded[2]->object, nullptr);
    EXPECT_EQ(loaded[2]->object->GetNameKey(), objectKey);
    // No Update has run yet, so this is the world matrix that came with the stored node.
    ExpectNear(loaded[2]->GetWorldMatrix().Translation(), Vec3f(1.0f, 0.0f, 5.0f));

    // The stored matrices agree with the local values: (1, 0, 0) on an arm at (0, 0, 5) gives (1,
    // 0, 5). The hand must not move when the tree is updated.
    loaded[2]->flags |= Node_Z::kTransformDirty;
    loaded[1]->flags |= Node_Z::kTransformDirty;
    loaded[0]->Update();
    ExpectNear(loaded[2]->GetWorldMatrix().Translation(), Vec3f(1.0f, 0.0f, 5.0f));
    ExpectSameMatrix(*loaded[2]->GetInverseWorldMatrix(), Translation(Vec3f(-1.0f, 0.0f, -5.0f)));
}

TEST_F(NodeTest, BadStoredNodesAreRefusedOrCutLoose)
{
    const uint32_t links[10] = {};
    std::vector<uint8_t> bytes = StoredNode(links, Vec3f(9.0f, 9.0f, 9.0f), Mat4x4::Identity());
    // One byte short is enough for a refusal, and the node must keep its position and links; a
    // partial load would show as (9, 9, 9).
    bytes.resize(bytes.size() - 1);
    ByteReader reader(bytes.data(), bytes.size());
    const Vec3f before = parent.localPosition;
    EXPECT_FALSE(parent.Load(reader));
    ExpectNear(parent.localPosition, before);
    EXPECT_EQ(parent.parent, &root);

    // Two nodes that name each other as first child form a loop; both are cut loose.
    const uint32_t aKey = NameKeyOf("loop a");
    const uint32_t bKey = NameKeyOf("loop b");
    // Each node names the other both as parent and as first child, so the keys resolve and only
    // the shape of the links is wrong.
    const uint32_t aLinks[10] = {bKey, bKey, 0, 0, 0, 0, 0, 0, 0, 0};
    const uint32_t bLinks[10] = {aKey, aKey, 0, 0, 0, 0, 0, 0, 0, 0};
    Node_Z& a = MakeNode("loop a");
    Node_Z& b = MakeNode("loop b");
    const std::vector<uint8_t> aBytes = StoredNode(aLinks, Vec3f(), Mat4x4::Identity());
    const std::vector<uint8_t> bBytes = StoredNode(bLinks, Vec3f(), Mat4x4::Identity());
    ByteReader aReader(aBytes.data(), aBytes.size());
    ByteReader bReader(bBytes.data(), bBytes.size());
    ASSERT_TRUE(a.Load(aReader));
    ASSERT_TRUE(b.Load(bReader));
    a.LinkHandles();
    b.LinkHandles();
    a.PostLink();
    b.PostLink();
    int32_t count = 0;
    // A loop left in place would keep this count from finishing; 1 means that a stands alone.
    a.CountNodes(count);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(a.parent, nullptr);
}

TEST_F(NodeTest, LightsFlowDownTheTree)
{
    NodeObject_Z& lamp = MakeObject("lamp", 1.0f);
    lamp.type = static_cast<uint16_t>(ObjectType::Light);
    // Both the object and the node's data carry the flag that makes the lamp light what lies below
    // it.
    lamp.flags = Object_Z::kFlagLightsSubtree;
    ObjectDatas_Z sun;
    ObjectDatas_Z lampLight;
    lampLight.AddFlags(Object_Z::kFlagLightsSubtree);
    Node_Z& lampNode = MakeNode("lamp node");
    Node_Z& lit = MakeNode("lit");
    Node_Z& keeper = MakeNode("keeper");
    Node_Z::AttachTo(lampNode.GetHandle(), parent, false);
    Node_Z::AttachTo(keeper.GetHandle(), parent, false);
    Node_Z::AttachTo(lit.GetHandle(), lampNode, false);
    lampNode.SetObject(&lamp);
    lampNode.datas = &lampLight;
    // Set before lights are handed out, so keeper is passed over and its light stays null.
    keeper.flags |= Node_Z::kKeepLightData;

    root.SetLights(&sun, nullptr, false);
    EXPECT_EQ(parent.lightData, &sun);
    // The lamp node itself is lit from above; its own light applies from its children down.
    EXPECT_EQ(lampNode.lightData, &sun);
    EXPECT_EQ(lit.lightData, &lampLight);
    EXPECT_EQ(keeper.lightData, nullptr);
    EXPECT_EQ(lit.FindLightData(), &lampLight);
    EXPECT_EQ(parent.FindLightData(), &sun);
    EXPECT_EQ(root.FindOwnLightInTree(), &lampLight);

    root.SetLights(nullptr, nullptr, true);
    // Taking the outer light away does not affect a node that is lit by the lamp.
    EXPECT_EQ(lit.lightData, &lampLight);

    lampNode.SetLightMaskTree(2, false, true);
    // Index 2 is kept in bit 14 of the flags of the light data; the second call clears the same
    // bit.
    EXPECT_NE(lampLight.GetFlags() & (1u << 14), 0u);
    lampNode.SetLightMaskTree(2, true, false);
    EXPECT_EQ(lampLight.GetFlags() & (1u << 14), 0u);
}

TEST_F(NodeTest, OwnerAndBesideAttachment)
{
    Node_Z& node = MakeNode("node");
    Node_Z::AttachTo(node.GetHandle(), parent, false);
    node.EnsureRotationMatrix();
    node.GetInverseWorldMatrix();
    EXPECT_EQ(node.CountMatrixSlots(), 3);
    node.SetOwner(parent.GetHandle());
    // An owner that resolves leaves the slots alone. One that does not makes the node give up its
    // rotation and inverse matrices and keep just the world matrix.
    EXPECT_EQ(node.CountMatrixSlots(), 3);
    node.SetOwner(Handle_Z(0x12345601));  // an owner that no longer resolves
    EXPECT_EQ(node.CountMatrixSlots(), 1);
    EXPECT_EQ(node.GetRotationMatrix(), nullptr);

    Node_Z& other = MakeNode("other");
    other.SetPosition(Vec3f(7.0f, 8.0f, 9.0f));
    other.Update();
    // The argument is the node that moves: other becomes a child of node's parent and keeps its
    // place in the world.
    node.AttachBeside(other.GetHandle());
    root.Update();
    EXPECT_EQ(other.parent, &parent);
    ExpectNear(other.GetWorldMatrix().Translation(), Vec3f(7.0f, 8.0f, 9.0f), 1e-4f);
}

namespace {

/// Data that makes its own copy through the class manager, as the data classes do.
class CopyingDatas : public ObjectDatas_Z {
public:
    void Clone(Handle_Z& out, Handle_Z owner) override
    {
        // The copy is created first, under the same name key, because the base Clone then works on
        // the object that out refers to.
        out = gData.classManager->NewObject(NameKeyOf("CopyingDatas"), GetNameKey());
        ObjectDatas_Z::Clone(out, owner);
    }
    // Records the node, so the test can see that each copy was attached to the node it was made
    // for.
    void AttachToNode(Node_Z* node, Object_Z*, int32_t) override { attachedTo = node; }
    Node_Z* attachedTo = nullptr;
};

} // namespace

TEST_F(NodeTest, InstanceDatasGivesNodesTheirOwnCopy)
{
    classes.RegisterClass("ResourceObject_Z", "CopyingDatas", &ConstructForTest<CopyingDatas>);
    const Handle_Z sharedHandle = classes.NewNamedObject(NameKeyOf("CopyingDatas"), NameKeyOf("shared"));
    auto* shared = dynamic_cast<CopyingDatas*>(sharedHandle.Get());
    ASSERT_NE(shared, nullptr);
    NodeObject_Z& object = MakeObject("mesh", 1.0f);
    object.datas = sharedHandle;

    Node_Z& a = MakeNode("a");
    Node_Z& b = MakeNode("b");
    Node_Z& keepsShared = MakeNode("keeps shared");
    Node_Z::AttachTo(a.GetHandle(), parent, false);
    Node_Z::AttachTo(b.GetHandle(), a, false);
    Node_Z::AttachTo(keepsShared.GetHandle(), a, false);
    for (Node_Z* node : {&a, &b, &keepsShared}) {
        // The node's data is set after its object. Pointing at the object's own data is what makes
        // HasOwnDatas false below.
        node->SetObject(&object);
        node->datas = shared;
    }
    // This flag keeps the node on the shared data even though the call below covers its whole
    // subtree.
    keepsShared.flags |= Node_Z::kSharedData;
    EXPECT_FALSE(a.HasOwnDatas());

    a.InstanceDatas(true, false);
    for (Node_Z* node : {&a, &b}) {
        EXPECT_TRUE(node->HasOwnDatas());
        auto* copy = dynamic_cast<CopyingDatas*>(node->datas);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->attachedTo, node);
        EXPECT_EQ(copy->GetNameKey(), shared->GetNameKey());
    }
    // One copy per node, not one for the subtree.
    EXPECT_NE(a.datas, b.datas);
    EXPECT_EQ(keepsShared.datas, shared);

    ObjectDatas_Z* own = a.datas;
    a.InstanceDatas(false, false);  // a node with its own copy keeps it
    EXPECT_EQ(a.datas, own);
}

namespace {

/// Skin data that records the nodes it was bound for.
class RecordingSkinData : public ObjectDatas_Z {
public:
    // Only records the call; the tree walk that finds the skin nodes is what is being tested.
    void BindSkin(Node_Z& skinNode) override { boundFor.push_back(&skinNode); }
    std::vector<Node_Z*> boundFor;
};

} // namespace

TEST_F(NodeTest, BindingSkeletonsReachesEverySkinNodeOfTheTreeAndNoSibling)
{
    classes.RegisterClass("ResourceObject_Z", "RecordingSkinData", &ConstructForTest<RecordingSkinData>);
    auto& shared = *dynamic_cast<RecordingSkinData*>(classes.Resolve(classes.NewObjectAutoName("RecordingSkinData")));
    auto& own = *dynamic_cast<RecordingSkinData*>(classes.Resolve(classes.NewObjectAutoName("RecordingSkinData")));
    NodeObject_Z& skin = MakeObject("skin", 1.0f);
    skin.type = static_cast<uint16_t>(ObjectType::Skin);
    skin.datas = shared.GetHandle();
    NodeObject_Z& plain = MakeObject("plain", 1.0f);
    // Same data as the skin object but another type, so prop must be skipped because of its type.
    plain.datas = shared.GetHandle();

    // parent → arm (skin) → hand (skin, its own data), and a plain child; a skin sibling of parent.
    Node_Z& arm = MakeNode("arm");
    Node_Z& hand = MakeNode("hand");
    Node_Z& prop = MakeNode("prop");
    Node_Z& beside = MakeNode("beside");
    arm.SetObject(&skin);
    hand.SetObject(&skin);
    // The node's own data takes precedence over that of its object, so hand is bound through own
    // and arm through shared.
    hand.datas = &own;
    prop.SetObject(&plain);
    beside.SetObject(&skin);
    Node_Z::AttachTo(arm.GetHandle(), parent, false);
    Node_Z::AttachTo(prop.GetHandle(), parent, false);
    Node_Z::AttachTo(hand.GetHandle(), arm, false);
    Node_Z::AttachTo(beside.GetHandle(), root, false);

    // Arm and hand are counted. Prop is not a skin, and beside hangs under the root, next to the
    // node where the walk starts.
    EXPECT_EQ(parent.BindSkeletons(), 2);
    EXPECT_EQ(shared.boundFor, std::vector<Node_Z*>{&arm});
    EXPECT_EQ(own.boundFor, std::vector<Node_Z*>{&hand});
    // Drops the node's pointer to own before the fixture takes the scene down.
    hand.datas = nullptr;
}
