#include "engine/world/GenWorldSurface_Z.h"

#include <gtest/gtest.h>

TEST(GenWorldSurface, StaysOutOfBothGrids)
{
    GenWorldSurface_Z surface;
    EXPECT_EQ(surface.type, 24);
    EXPECT_EQ(surface.flags & 0xCu, 0xCu);
    EXPECT_EQ(surface.level, 128);
    EXPECT_EQ(surface.scale[2], 1.0f);
}
