/*
 * Checks how the manager packs finished track geometry into pages of vertex ranges and draws it as
 * strips. Records are registered and released by hand, without an emitter, and the tests then read
 * the page ranges, the id list and the primitives of the current frame slot.
 */
#include "game/weather/SpecialEffectsRibbonTrail_G.h"
#include "tests/game/weather/EffectsFixture.h"

#include <memory>

namespace {

class PagesTest : public EffectsTest {
protected:
    std::vector<std::unique_ptr<SpecialEffectsRibbonTrail_G>> records;

    /// Registers a record whose range needs `need` vertices.
    SpecialEffectsRibbonTrail_G& Place(int32_t need)
    {
        // Held by pointer so that the references returned stay valid while the list grows.
        records.push_back(std::make_unique<SpecialEffectsRibbonTrail_G>());
        SpecialEffectsRibbonTrail_G& r = *records.back();
        // A range takes two vertices more than its record has, so a need of 100 means a record of
        // 98.
        r.vertices.SetCount(static_cast<uint32_t>(need - 2), false, FxTrailVertex{});
        r.vertexCount = need - 2;
        EXPECT_TRUE(manager.RegisterGeometry(r));
        return r;
    }
};

// In the first case 152 fits behind 400, and the gap of 150 would be too small anyway. In the
// second, 2030 + 32 = 2062 overruns the page, so the range goes into the gap at 150.
TEST_F(PagesTest, NewGeometryGoesAfterTheLastRangeElseFirstElseIntoTheFirstGap)
{
    struct Case { int32_t lastEnd; int32_t need; int32_t start; };
    // Pages holding [0,100), [100,150), [300, lastEnd).
    const Case cases[] = {{400, 152, 400}, {2030, 32, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lastEnd);
        // Ids from the earlier case stay listed, which is why the newest is looked for at index 0.
        manager.geometryPages.clear();
        Place(100);
        Place(50);
        SpecialEffectsRibbonTrail_G& gap = Place(150);
        Place(c.lastEnd - 300);
        manager.UnregisterGeometry(gap);
        EXPECT_EQ(gap.frozen, 0);
        const SpecialEffectsRibbonTrail_G& placed = Place(c.need);
        ASSERT_EQ(manager.geometryPages.size(), 1u);
        int32_t start = -1;
        for (const FxGeometryRange& r : manager.geometryPages[0].ranges)
            if (r.id == placed.staticStripId)
                start = r.start;
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(manager.geometryIds[0], placed.staticStripId) << "the newest id comes first";
    }
}

TEST_F(PagesTest, GeometryThatFitsNoPageOpensANewOneAndTooLargeGeometryIsRefused)
{
    Place(2000);
    Place(100);
    EXPECT_EQ(manager.geometryPages.size(), 2u);
    SpecialEffectsRibbonTrail_G tooLarge;
    // 2047 vertices ask for a range of 2049, more than even an empty page takes.
    tooLarge.vertices.SetCount(2047, false, FxTrailVertex{});
    tooLarge.vertexCount = 2047;
    EXPECT_FALSE(manager.RegisterGeometry(tooLarge));
    EXPECT_EQ(tooLarge.frozen, 0);
    EXPECT_EQ(manager.geometryIds.GetCount(), 2u);
}

// The ranges are [0,100), [100,150) and [150,210). Drawn as one strip they leave out the first and
// last vertex, 210 - 2 = 208. Without the middle, each remaining range loses its own two: 98 from
// vertex 1 and 58 from vertex 151.
TEST_F(PagesTest, ReleasingTheMiddleOfThreeBackToBackRangesSplitsTheStrip)
{
    Place(100);
    SpecialEffectsRibbonTrail_G& middle = Place(50);
    Place(60);
    Frame();
    ASSERT_EQ(manager.setB[manager.frameSlot].GetCount(), 1u);
    EXPECT_EQ(manager.setB[manager.frameSlot][0].primitive.vertexStart, 1u);
    EXPECT_EQ(manager.setB[manager.frameSlot][0].primitive.vertexCount, 208u);
    manager.UnregisterGeometry(middle);
    Frame();
    const auto& set = manager.setB[manager.frameSlot];
    ASSERT_EQ(set.GetCount(), 2u);
    EXPECT_EQ(set[0].primitive.vertexCount, 98u);
    EXPECT_EQ(set[1].primitive.vertexStart, 151u);
    EXPECT_EQ(set[1].primitive.vertexCount, 58u);
    const auto tracks = renderer.OfKind(SpecialEffectsManager_G::kTrackPass);
    // The renderer's log spans both frames: one strip from the first and two from the second.
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[2].layer, 27);
    EXPECT_EQ(tracks[2].passValue, 40);
    EXPECT_FLOAT_EQ(tracks[2].depth, SpecialEffectsManager_G::kTrackDepth);
}

} // namespace
