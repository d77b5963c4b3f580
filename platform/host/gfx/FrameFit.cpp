#include "platform/host/gfx/FrameFit.h"

namespace host {

GfxRect FitFrame(uint32_t frameWidth, uint32_t frameHeight, uint32_t drawableWidth, uint32_t drawableHeight)
{
    if (frameWidth == 0 || frameHeight == 0 || drawableWidth == 0 || drawableHeight == 0)
        return {};
    // Compared in integers: the frame is as wide as the drawable when the drawable is relatively
    // taller (drawable width / frame width <= drawable height / frame height), otherwise as tall.
    const uint64_t widthCross = static_cast<uint64_t>(drawableWidth) * frameHeight;
    const uint64_t heightCross = static_cast<uint64_t>(drawableHeight) * frameWidth;
    uint64_t width = drawableWidth;
    uint64_t height = drawableHeight;
    if (widthCross <= heightCross)
        height = widthCross / frameWidth;
    else
        width = heightCross / frameHeight;
    GfxRect fit;
    fit.left = static_cast<int32_t>((drawableWidth - width) / 2);
    fit.top = static_cast<int32_t>((drawableHeight - height) / 2);
    fit.right = fit.left + static_cast<int32_t>(width);
    fit.bottom = fit.top + static_cast<int32_t>(height);
    return fit;
}

} // namespace host
