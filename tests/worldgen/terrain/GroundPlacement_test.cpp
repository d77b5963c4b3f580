/*
 * Checks how a placed node's user text decides its fit to the ground, and how preload names are
 * written. One word in the text sets the node's height from the altitude cache, and a second word,
 * effective only beside the first, also tilts it to the ground normal.
 */
#include "tests/worldgen/terrain/TerrainContexts.h"
#include "worldgen/terrain/GroundPlacement.h"

#include <cmath>

TEST(GroundPlacement, TheUserDefineWordMustStandAlone)
{
    struct Case {
        const char* text;
        bool found;
    };
    for (const Case& c : {Case{"FITTOGROUND", true}, Case{"  fittoground\tGROUNDNORMAL", true},
                          Case{"FITTOGROUNDX", false}, Case{"NOFITTOGROUND", false}, Case{"", false},
                          Case{"FIT TO GROUND", false}})
        EXPECT_EQ(UserDefineHasWord(c.text, "FITTOGROUND"), c.found) << c.text;
}

TEST(GroundPlacement, FittedNodesTakeTheCachedHeightAndTiltOnlyWithBothWords)
{
    TerrainWorld world;
    // A slope rising along x: height 0.5 x.
    world.BindImage(0, 64, 10000.0f, [](int32_t x, int32_t) { return float(x) * 0.5f; });
    AltitudeCache& altitude = world.context->Altitude();
    const Quat turned = Quat::FromAxisAngle({0.0f, 1.0f, 0.0f}, 0.5f);

    Vec3f position(120.0f, 77.0f, 40.0f);
    Quat rotation = turned;
    // The tilt word alone does nothing: the call returns false and the height stays 77.
    EXPECT_FALSE(FitPlacedNodeToGround("GROUNDNORMAL", altitude, 1.0f, position, rotation));
    EXPECT_FLOAT_EQ(position.y, 77.0f);

    EXPECT_TRUE(FitPlacedNodeToGround("FITTOGROUND", altitude, 1.0f, position, rotation));
    EXPECT_FLOAT_EQ(position.y, altitude.BilinearCachedHeight({120.0f, 1.0f, 40.0f}));
    EXPECT_FLOAT_EQ(rotation.y, turned.y);

    // Tilted: the node's up is the ground normal; its heading stays.
    EXPECT_TRUE(FitPlacedNodeToGround("FITTOGROUND GROUNDNORMAL", altitude, 0.25f, position, rotation));
    Vec3f normal(0.0f, 1.0f, 0.0f);
    altitude.ComputeCachedTerrainNormal({120.0f, 1.0f, 40.0f}, normal, 1.0f);
    const Vec3f up = Quat::RotateVector(rotation, {0.0f, 1.0f, 0.0f});
    EXPECT_NEAR(up.x, normal.x, 1e-5f);
    EXPECT_NEAR(up.y, normal.y, 1e-5f);
    const Vec3f forward = Quat::RotateVector(rotation, {0.0f, 0.0f, 1.0f});
    const Vec3f level = Quat::RotateVector(turned, {0.0f, 0.0f, 1.0f});
    // Tilting a turned node shifts its heading slightly, hence a far wider tolerance than for the
    // up vector.
    EXPECT_NEAR(std::atan2(forward.x, forward.z), std::atan2(level.x, level.z), 0.05f);
}

TEST(GroundPlacement, PreloadNamesAreTheSignedDecimalKey)
{
    char name[32];
    WritePreloadName(name, 1234u);
    EXPECT_STREQ(name, "1234");
    // The key is unsigned but printed as a signed 32-bit number: 0x80000001 is 2147483649, less
    // 2^32 gives -2147483647. The longest such name takes 11 characters and the terminator.
    WritePreloadName(name, 0x80000001u);
    EXPECT_STREQ(name, "-2147483647");
}
