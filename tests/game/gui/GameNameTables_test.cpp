#include "game/gui/GameNameTables.h"
#include "game/weather/FxMaterialTable.h"

#include <gtest/gtest.h>

#include <string>

TEST(GameNameTables, GlyphsAndWheelsHoldTheirKeysAndAnAbsentGlyphIs255)
{
    const StaticKeyTable& glyphs = *FindGameNameTable("PadGlyphKeys");
    ASSERT_EQ(glyphs.count, 20);
    EXPECT_EQ(glyphs.keys[0], ComputeNameKey(0, "EMPTY"));
    EXPECT_EQ(glyphs.keys[19], ComputeNameKey(0, "START"));
    EXPECT_EQ(FindKeyPosition(glyphs, NameKeyOf("l3")), 12);
    EXPECT_EQ(FindKeyPosition(glyphs, NameKeyOf("NO_GLYPH")), 255);
    EXPECT_EQ(FindKeyPosition(glyphs, 0), 255);
    const StaticKeyTable& wheels = *FindGameNameTable("WheelDynamicsKeys");
    ASSERT_EQ(wheels.count, 6);
    EXPECT_EQ(wheels.keys[5], ComputeNameKey(0, "DYN_R"));
    EXPECT_EQ(GameKeys::kAnimatedAgent, ComputeNameKey(0, "AnimatedAgent_Z"));
    EXPECT_EQ(GameKeys::kDurationAdd, ComputeNameKey(0, "DUR_ADD"));
}

// The effects keep their own table; its 51 material names are those the interface numbers by.
TEST(GameNameTables, TheEffectMaterialsAreTheFiftyOneRecordsInTheirOrder)
{
    const char* const expected[kFxTableSize] = {
        "FX_SPARKLE", "FX_DEBRIS", "FX_CAILLOUX", "FX_PNEU", "Mat_13", "FX_WATER", "Mat_10", "FX_ECLAIR",
        "FX_WIND", "FX_SPLASH", "FX_TORNADE", "FX_TORNADE_SURCOUCHE1", "FX_TORNADE_SURCOUCHE2", "FX_FLAMMES",
        "FX_BILLBOARD_CLOUDS", "FX_PNEU", "FX_PROJECTION_EAU", "FX_TRAINEEEAU", "FX_GOUTTESEAU",
        "FX_TORNADO_SMOKE_TOP", "FX_TORNADO_SMOKE_BOTTOM", "FX_GPS_ARROW", "FX_GPS_ARROW2", "FX_SABLE_TOURBILLON",
        "FX_SABLE_TEMPETE", "ECLAIR01", "FX_VENTHERBE", "FX_TERRE", "FX_WIND_TORNADO", "FX_NAVIGATOR3D_LINE",
        "FX_SCREEN_DIRT01", "FX_SCREEN_DIRT02", "FX_SCREEN_TERRE01", "FX_SCREEN_TERRE02", "FX_SCREEN_TERRE03",
        "FX_SCREEN_SPLASH01", "FX_SCREEN_SPLASH01", "FX_SCREEN_SPLASH01", "FX_SCREEN_SPLASH02",
        "FX_SCREEN_SPLASH02", "FX_SCREEN_SPLASH02", "FX_SCREEN_SPLASH02", "FX_ATLAS_0", "FX_ATLAS_0", "FX_ATLAS_0",
        "FX_ATLAS_0", "FX_ATLAS_0", "FX_ATLAS_0", "FX_ATLAS_0", "FX_ATLAS_0", "FX_ATLAS_0",
    };
    for (int32_t i = 0; i < kFxTableSize; ++i)
        EXPECT_EQ(std::string(GameFxMaterialName(i)), expected[i]) << i;
    EXPECT_EQ(GameFxMaterialName(kFxTableSize), nullptr);
}
