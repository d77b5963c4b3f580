#pragma once

#include "engine/maths/Mat4x4.h"
#include "engine/maths/Vec3f.h"

#include <cstdint>

/// What a shadow cascade's fit starts from: the cascade, the camera position P and view
/// direction, the light direction L (towards the light, unit), the eight corners of the slice
/// relative to P, the depth the light's view reaches, the slice size in texels and the margin
/// (1 for cascade 0, 0.95 for the others: slices 1 to 3 are widened by 5 %).
struct ShadowFitInput {
    int32_t cascade = 0;
    Vec3f cameraPosition;
    Vec3f viewDirection{0.0f, 0.0f, 1.0f};
    Vec3f lightDirection{0.0f, 1.0f, 0.0f};
    Vec3f corners[8];
    float depthExtent = 10000.0f;
    float sliceSize = 1024.0f;
    float margin = 1.0f;
};

/// A cascade's light view: its view matrix, projection, their product, the lookup matrix that
/// maps a world position to the cascade's place in the shadow atlas, and the light's eye.
struct ShadowFit {
    Mat4x4 view = Mat4x4::Identity();
    Mat4x4 projection = Mat4x4::Identity();
    Mat4x4 viewProjection = Mat4x4::Identity();
    Mat4x4 lookup = Mat4x4::Identity();
    Vec3f eye;
    /// True when the perspective fit warped the view; false for the orthographic box.
    bool perspective = false;
};

/// Clip space to texture space for a slice of size texels, then the slice's row of the atlas
/// (four slices stacked vertically): x' = 0.5 x + 0.5 + 0.5 / size, y' = (-0.5 y + 0.5 +
/// 0.5 / size) / 4 + cascade / 4.
Mat4x4 ShadowAtlasMatrix(int32_t cascade, float sliceSize);

/// The light's basis for the cascades: forward = -L, side = forward x (0, 1, 0) normalised, or
/// (-1, 0, 0) when its squared length is at most 0.001 (a light straight up or down), up =
/// side x forward normalised.
struct ShadowLightBasis {
    Vec3f forward;
    Vec3f side;
    Vec3f up;
};
ShadowLightBasis MakeShadowLightBasis(const Vec3f& lightDirection);
