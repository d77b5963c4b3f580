/*
 * Checks that a container passes its context, its updates and the emptying of instances on to the
 * kinds added to it. A recording kind counts the forwarded calls, while the emptying test builds a
 * small tree of real kinds, one nested under another and one hung on as grass, to show that the
 * call goes down more than one level.
 */
#include "worldgen/decor/cA_ContainerObject.h"

#include "engine/maths/Vec3f.h"
#include "tests/worldgen/decor/DecorFixture.h"
#include "worldgen/decor/DecorKinds.h"

#include <gtest/gtest.h>

namespace {

/// A kind that counts what its container forwards to it.
class RecordingKind : public cA_BaseDecorObject {
public:
    void SetContext(GenWorldContext& value) override
    {
        // The base call stores the context; without it the test's check of each kind's context
        // would fail even though the call was forwarded.
        cA_BaseDecorObject::SetContext(value);
        ++contexts;
    }
    void Update(const Vec3f& camera) override
    {
        ++updates;
        lastCamera = camera;
    }
    int contexts = 0;
    int updates = 0;
    Vec3f lastCamera;
};

} // namespace

TEST(DecorContainer, ForwardsTheContextAndTheUpdateToEveryKind)
{
    DecorWorld w;
    cA_ContainerObject cell;
    auto* a = new RecordingKind();
    auto* b = new RecordingKind();
    cell.AddKind(a);
    cell.AddKind(b);
    // The kinds are added first, so they can get the context here only by forwarding.
    cell.SetContext(*w.context);
    EXPECT_EQ(cell.context, w.context.get());
    cell.Update({1.0f, 2.0f, 3.0f});
    for (const RecordingKind* kind : {a, b}) {
        EXPECT_EQ(kind->contexts, 1);
        EXPECT_EQ(kind->context, w.context.get());
        EXPECT_EQ(kind->updates, 1);
        EXPECT_FLOAT_EQ(kind->lastCamera.z, 3.0f);
    }
}

TEST(DecorContainer, EmptyInstancesEmptiesEveryKindAndItsGrassAndKindsRecursively)
{
    cA_ContainerObject cell;
    auto* landscape = new cA_PaysageObject();
    auto* trees = new cA_TreesObject();
    auto* nested = new cA_MeshObject();
    auto* grass = new cA_GrassObject();
    cell.AddKind(landscape);
    cell.AddKind(trees);
    trees->AddKind(nested);
    landscape->SetGrass(grass);
    for (uint16_t id = 1; id <= 12; ++id) {
        trees->AddPrimitiveId(id);
        nested->AddPrimitiveId(id);
        grass->AddPrimitiveId(id);
    }
    landscape->AddPrimitiveId(1);
    // The cell's own id goes in beside those of its kinds, and it must survive the call that
    // empties them.
    cell.AddPrimitiveId(7);
    cell.EmptyInstances();
    for (const cA_BaseDecorObject* o : {static_cast<cA_BaseDecorObject*>(landscape), static_cast<cA_BaseDecorObject*>(trees),
                                        static_cast<cA_BaseDecorObject*>(nested), static_cast<cA_BaseDecorObject*>(grass)})
        EXPECT_EQ(o->PrimitiveIdCount(), 0u);
    EXPECT_EQ(cell.PrimitiveIdCount(), 1u) << "only the kinds are emptied, not the cell's own list";
}
