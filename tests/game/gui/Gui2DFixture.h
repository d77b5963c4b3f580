#pragma once

#include "engine/kernel/Globals.h"
#include "engine/render/NullRenderer_Z.h"
#include "game/gui/DrawList2D.h"
#include "game/gui/Graphics2D_G.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <vector>

inline constexpr Float4 kGuiWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr ClipRect2D kGuiScreen{0, 0, 1280, 720};

/// The null renderer with every 2-D primitive's vertices and every coloured strip's points kept,
/// in the order they came.
class PrimitiveRecorder : public NullRenderer_Z {
public:
    struct Strip {
        std::vector<Vec2f> points;
        Float4 colour;
        float depth = 0.0f;
    };

    void EndPrimitive2D(Vertex2D* vertices, int32_t count) override
    {
        if (vertices != nullptr && count > 0) {
            primitives.emplace_back(vertices, vertices + count);
            blends.push_back(GetLog().LastFrame() != nullptr && pendingBlend);
        }
        NullRenderer_Z::EndPrimitive2D(vertices, count);
    }
    Vertex2D* BeginPrimitive2D(const Vertex2D& first, int32_t count, bool blend, int32_t type, uint16_t layer) override
    {
        pendingBlend = blend;
        return NullRenderer_Z::BeginPrimitive2D(first, count, blend, type, layer);
    }
    void DrawColoredStrip2D(const Vec2f* points, int32_t triangleCount, const Float4& colour, float depth) override
    {
        strips.push_back(Strip{std::vector<Vec2f>(points, points + triangleCount + 2), colour, depth});
        NullRenderer_Z::DrawColoredStrip2D(points, triangleCount, colour, depth);
    }

    std::vector<std::vector<Vertex2D>> primitives;
    std::vector<bool> blends;
    std::vector<Strip> strips;

private:
    bool pendingBlend = false;
};

/// A draw context over the recorder, which is also the renderer in gData (the fonts draw there).
class Gui2DTest : public ::testing::Test {
protected:
    PrimitiveRecorder renderer;
    ScopedSlot<Renderer_Z> rendererSlot{gData.renderer, &renderer};
    DrawList2D context;

    void SetUp() override
    {
        renderer.Init(1280, 720);
        renderer.BeginRender();
        renderer.SetCurrentViewport(4);
        InitDrawList2D(context, renderer);
    }
};
