#pragma once

/// Four f32 components, 16-byte aligned: one shader constant register, or an RGBA colour.
struct alignas(16) Float4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    friend constexpr bool operator==(const Float4& a, const Float4& b) = default;
};

static_assert(sizeof(Float4) == 16 && alignof(Float4) == 16);
