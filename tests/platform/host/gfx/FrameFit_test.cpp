/*
 * Checks the rectangle that FitFrame gives an 800x600 frame inside drawables of several shapes.
 * The smaller of the two scale factors decides the size, and the rest is split into two bars.
 */
#include "platform/host/gfx/FrameFit.h"

#include <gtest/gtest.h>

TEST(FrameFit, ShowsTheWholeFrameCentredWithBarsAtTwoSides)
{
    struct Case {
        const char* what;
        uint32_t drawableWidth;
        uint32_t drawableHeight;
        host::GfxRect fit;
    };
    // For 1280x800 the height limits the scale to 4/3. The width is then 1066 whole pixels, which
    // leaves 107 at the left and a right edge of 1173. An empty drawable gives an empty rectangle.
    const Case cases[] = {
        {"the frame's own size", 800, 600, {0, 0, 800, 600}},
        {"the same shape, larger", 1024, 768, {0, 0, 1024, 768}},
        {"a wide screen: bars left and right", 1280, 800, {107, 0, 1173, 800}},
        {"a tall screen: bars above and below", 1280, 1024, {0, 32, 1280, 992}},
        {"smaller than the frame", 400, 400, {0, 50, 400, 350}},
        {"an empty drawable", 0, 768, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const host::GfxRect fit = host::FitFrame(800, 600, c.drawableWidth, c.drawableHeight);
        EXPECT_EQ(fit.left, c.fit.left);
        EXPECT_EQ(fit.top, c.fit.top);
        EXPECT_EQ(fit.right, c.fit.right);
        EXPECT_EQ(fit.bottom, c.fit.bottom);
    }
}
