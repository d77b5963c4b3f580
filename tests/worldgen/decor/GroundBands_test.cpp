/*
 * Checks the tables that turn a landscape cell's size into ground meshes: which mesh families it
 * builds, which format and layer each family posts to with and without decals, and where its fade
 * lies. The functions under test take plain values and return plain values, so the cases need no
 * world and can run in any order.
 */
#include "worldgen/decor/GroundBands.h"

#include <gtest/gtest.h>

#include <vector>

using groundbands::Mesh;

TEST(GroundBands, EachCellSizeBuildsItsBandFamilies)
{
    struct Case {
        float size;
        std::vector<Mesh> meshes;
        bool firstOnCopy;
        int threshold;
    };
    const Case cases[] = {
        {24.0f, {Mesh::Splat}, false, 32},           {30.0f, {Mesh::Splat}, false, 32},
        {48.0f, {Mesh::Far, Mesh::Splat}, true, 64}, {96.0f, {Mesh::Far}, false, 0},
        {192.0f, {Mesh::Far}, false, 0},             {240.0f, {Mesh::Far}, false, 0},
        {384.0f, {Mesh::FarFade, Mesh::VeryFar}, true, 0}, {768.0f, {Mesh::VeryFar}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const groundbands::Plan plan = groundbands::PlanOf(c.size);
        ASSERT_EQ(plan.count, static_cast<int>(c.meshes.size()));
        for (int i = 0; i < plan.count; ++i)
            EXPECT_EQ(plan.meshes[i], c.meshes[static_cast<size_t>(i)]);
        EXPECT_EQ(plan.firstOnCopy, c.firstOnCopy);
        // Zero marks the rows without a splat mesh, whose threshold is left unchecked.
        if (c.threshold != 0) {
            EXPECT_EQ(plan.splatThreshold, c.threshold);
        }
    }
}

TEST(GroundBands, CellsWithoutDecalsPostOnTheNoDecalLayersWithFormats34And35)
{
    struct Case {
        Mesh mesh;
        float size;
        bool decal;
        uint16_t format;
        WorldLayer layer;
    };
    // Dropping decals adds 2 to the format, 32 to 34 and 33 to 35. The very far mesh takes the
    // no-decal format and layer even when decals are asked for, and a splat mesh moves from the
    // fade layer to the plain ground layer between sizes 48 and 24.
    const Case cases[] = {
        {Mesh::Far, 96.0f, true, 32, WorldLayer::FarGround},
        {Mesh::Far, 96.0f, false, 34, WorldLayer::NodecalFarGround},
        {Mesh::FarFade, 384.0f, true, 32, WorldLayer::FarFadeGround},
        {Mesh::FarFade, 384.0f, false, 34, WorldLayer::NodecalFarFadeGround},
        {Mesh::VeryFar, 768.0f, true, 34, WorldLayer::NodecalVeryFarGround},
        {Mesh::Splat, 48.0f, true, 32, WorldLayer::FadeGround},
        {Mesh::Splat, 48.0f, false, 34, WorldLayer::NodecalFadeGround},
        {Mesh::Splat, 24.0f, true, 33, WorldLayer::Ground},
        {Mesh::Splat, 24.0f, false, 35, WorldLayer::NodecalGround},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mesh) * 1000 + static_cast<int>(c.size));
        const groundbands::Target t = groundbands::TargetOf(c.mesh, c.size, c.decal);
        EXPECT_EQ(t.format, c.format);
        EXPECT_EQ(t.layer, c.layer);
    }
}

TEST(GroundBands, TheFadeStartsAtTwoAndThreeEighthsTheSizeOverAWidthOfHalfIt)
{
    // For 24 the fade starts at 57 and is 12 wide, so it ends at 69, and the inverse width is
    // 1/12.
    for (float s : {24.0f, 96.0f, 768.0f}) {
        EXPECT_FLOAT_EQ(groundbands::FadeStart(s, 2.0625f), 2.375f * s);
        EXPECT_FLOAT_EQ(groundbands::FadeInverseWidth(s), 2.0f / s);
    }
}
