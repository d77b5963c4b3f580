/*
 * Checks the query that tells whether a sphere touches any tornado event volume in the world. The
 * query, the index behind it and the counts are static and shared by the volumes, while the scene
 * adds and destroys the volumes. The index is there from the first volume to the last and can be
 * built again after that.
 */
#include "game/agents/TornadoEventVolumeAgent_G.h"

#include "engine/scene/Node_Z.h"
#include "tests/support/TornadoVolumeScene.h"

#include <gtest/gtest.h>

TEST(TornadoEventVolumeTest, ASphereMustTouchTheVolumeItselfNotOnlyItsSquare)
{
    TornadoVolumeScene scene;
    EXPECT_FALSE(TornadoEventVolumeAgent_G::OverlapsSphere(0.0f, 0.0f, 0.0f, 20.0f)) << "nothing indexed";
    TornadoEventVolumeAgent_G& volume = scene.Add({100.0f, 0.0f, 100.0f});
    // Adding a volume hides its node.
    EXPECT_NE(static_cast<const Node_Z*>(volume.GetNode().Get())->GetFlags() & Node_Z::kHidden, 0u);
    struct Case {
        Vec3f centre;
        float radius;
        bool touches;
    };
    // In the second case the sphere reaches from x = 110 back to 101.5 and meets the cube. In the
    // third it gets no nearer than about 103.1 on either axis, which is inside the indexed square
    // but past the cube.
    const Case cases[] = {
        {{100.0f, 0.0f, 100.0f}, 0.5f, true},   // inside the cube
        {{110.0f, 0.0f, 100.0f}, 8.5f, true},   // reaches its face
        {{103.2f, 0.0f, 103.2f}, 0.1f, false},  // in the square, off the cube
        {{400.0f, 0.0f, 100.0f}, 20.0f, false}, // far away
        {{-100.0f, 0.0f, -100.0f}, 20.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TornadoEventVolumeAgent_G::OverlapsSphere(c.centre.x, c.centre.y, c.centre.z, c.radius), c.touches)
            << c.centre.x << " " << c.centre.z << " r " << c.radius;
}

TEST(TornadoEventVolumeTest, AVolumeTakenOutOfItsWorldIsNoLongerFound)
{
    TornadoVolumeScene scene;
    TornadoEventVolumeAgent_G& first = scene.Add({100.0f, 0.0f, 100.0f});
    scene.Add({-300.0f, 5.0f, 250.0f});
    // The removed volume stays alive and its record stays counted, so the query itself has to pass
    // over it.
    first.RemoveFromWorld();
    EXPECT_FALSE(TornadoEventVolumeAgent_G::OverlapsSphere(100.0f, 0.0f, 100.0f, 1.0f));
    EXPECT_TRUE(TornadoEventVolumeAgent_G::OverlapsSphere(-300.0f, 5.0f, 250.0f, 1.0f));
    EXPECT_EQ(TornadoEventVolumeAgent_G::IndexedRecordCount(), 2) << "records stay until the index goes";
}

TEST(TornadoEventVolumeTest, TheIndexGoesWithTheLastVolumeAndQueriesAnswerFalse)
{
    TornadoVolumeScene scene;
    // The volumes stand 30 apart from x = -600 to 570; the query after the loop looks for the
    // first.
    for (int i = 0; i < 40; ++i)
        scene.Add({static_cast<float>(i) * 30.0f - 600.0f, 0.0f, 50.0f});
    ASSERT_TRUE(TornadoEventVolumeAgent_G::OverlapsSphere(-600.0f, 0.0f, 50.0f, 1.0f));
    scene.DestroyAll();
    EXPECT_EQ(TornadoEventVolumeAgent_G::InstanceCount(), 0);
    EXPECT_FALSE(TornadoEventVolumeAgent_G::IsIndexReady());
    EXPECT_EQ(TornadoEventVolumeAgent_G::IndexedRecordCount(), 0);
    EXPECT_FALSE(TornadoEventVolumeAgent_G::OverlapsSphere(-600.0f, 0.0f, 50.0f, 1.0f));
    scene.Add({7000.0f, 0.0f, -7000.0f});
    EXPECT_TRUE(TornadoEventVolumeAgent_G::OverlapsSphere(7000.0f, 0.0f, -7000.0f, 1.0f))
        << "outside the square the grid's wrapping cells still find it";
}
