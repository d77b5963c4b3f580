/*
 * Converts colours between RGB and hexcone HSV, with hue counted in sixths of a turn: its whole
 * part picks a sector and its fraction blends inside it.
 */
#include "game/weather/FxColour.h"

#include <algorithm>
#include <cmath>

Float4 RgbToHsv(const Float4& c)
{
    const float v = std::max({c.x, c.y, c.z});
    const float d = v - std::min({c.x, c.y, c.z});
    const float s = v > 0.0f ? d / v : 0.0f;
    float h = 0.0f;
    // Greys and black keep hue 0, since d would be a zero divisor.
    if (s != 0.0f) {
        if (v == c.x)
            h = (c.y - c.z) / d;
        else if (v == c.y)
            h = (c.z - c.x) / d + 2.0f;
        else
            h = (c.x - c.y) / d + 4.0f;
        // Red leaning to blue goes negative: (1, 0, 0.5) gives -0.5, stored as 5.5.
        if (h < 0.0f)
            h += 6.0f;
    }
    return {h, s, v, c.w};
}

Float4 HsvToRgb(const Float4& c)
{
    const float s = c.y;
    const float v = c.z;
    if (s == 0.0f)
        return {v, v, v, c.w};
    const float h = c.x == 6.0f ? 0.0f : c.x;
    const float i = std::floor(h);
    const float f = h - i;
    const float p = v * (1.0f - s);
    const float q = v * (1.0f - s * f);
    const float t = v * (1.0f - s * (1.0f - f));
    switch (static_cast<int>(i)) {
    case 0: return {v, t, p, c.w};
    case 1: return {q, v, p, c.w};
    case 2: return {p, v, t, c.w};
    case 3: return {p, q, v, c.w};
    case 4: return {t, p, v, c.w};
    default: return {v, p, q, c.w};
    }
}
