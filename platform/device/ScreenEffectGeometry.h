#pragma once

#include "engine/maths/Vec2f.h"
#include "engine/render/Float4.h"
#include "platform/device/ImmediateRings.h"
#include "platform/device/ScreenEffectData.h"

#include <cstdint>

/// The vertices of the render passes' screen quads and of the radial blurs' triangle fans.
namespace ScreenEffectGeometry {

/// Where a screen quad goes and what it reads: the source corners in units of `size` (texture
/// coordinates are corner / size), the destination corners in the units of the viewport packet.
struct QuadPlacement {
    Vec2f size{1.0f, 1.0f};
    Vec2f source0;
    Vec2f source1{1.0f, 1.0f};
    Vec2f destination0;
    Vec2f destination1;
};

/// The four vertices of a two-triangle strip over the destination: each corner moved back by
/// half a target pixel (`pixel` is one target pixel in destination units), at depth
/// max(nearPlane, depth), in the colour packed as ARGB bytes.
void BuildQuad(ScreenVertex (&out)[4], const QuadPlacement& placement, const Float4& colour, float depth,
               const Vec2f& pixel, float nearPlane);

inline constexpr int kRadialRim = 11;          ///< rim vertices of the radial blur's fans
inline constexpr int kWavyRim = 31;            ///< rim vertices of the wavy blur's fans
inline constexpr int kRadialLayers = 4;
inline constexpr float kRadialZoom[kRadialLayers] = {0.975f, 0.95f, 0.925f, 0.9f};

/// A colour byte of the fans: value x 255, truncated, kept within a byte. The screen programs
/// multiply the texel by the vertex colour exactly, so a colour of 1 shows the reduced copy as
/// bright as the picture (a byte of 128 for 1 would halve it).
uint32_t FanByte(float value);
/// An opacity byte of the fans: opacity x strength x 2, truncated, kept within a byte.
uint32_t OpacityByte(float opacity, float strength);

/// One fan of the blur around the centre of the rectangle (x, y, w, h): the centre vertex in the
/// inner colour with opacity 0 at texture (0.5, 0.5), then rimCount rim vertices on the circle of
/// radius `radius` (angles i x 2 pi / (rimCount - 1)) in the outer colour with the layer's opacity
/// byte (opacity x strength x 2), each reading the texture zoomed by 1 / zoom[i] around the centre.
/// Writes rimCount + 1 vertices.
void BuildFan(ScreenVertex* out, int rimCount, const float* zoom, const RadialBlurParams& params, int layer,
              const Float4& rect, float radius, float z);

/// The depth of the screen smear's quads for the renderer's smear depth value v: 1 - 1 / v.
float SmearDepth(float value);

/// The source shifts (a, b) of the glow smear's step 0 to 3 (two rounds of two steps): each
/// step's second and third quads read from (a, 0)-(w + b, h) and (-a, 0)-(w - b, h).
void SmearShift(int step, float& a, float& b);

/// The wavy blur's wobble: n[i] = 0.005 sin(i x 4 pi / 15 + 2 t) for the 31 rim vertices.
void BuildWobble(float (&wobble)[kWavyRim], double seconds);

/// The zoom of each rim vertex of the wavy blur's layer (0 to 3): the layer's zoom plus or minus
/// (alternately from the first layer) the wobble, shifted by 6 (layer + 1) vertices round the rim.
void BuildWavyZoom(float (&zoom)[kWavyRim], const float (&wobble)[kWavyRim], int layer);

} // namespace ScreenEffectGeometry
