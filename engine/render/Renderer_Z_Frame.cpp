/*
 * Lays out the viewports and runs a frame through them. Init must come first, because SetSplitType
 * works out its rectangles from the stored screen size. Draw visits the split viewports, then the
 * full one, then the overlay, and DrawViewport makes each current before passing a fresh
 * DrawContext to the scene drawer or the overlay hooks. EndRender then closes the frame for the
 * whole viewport array.
 */
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/BloomLevels.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/SceneObjectLink.h"
#include "engine/render/SceneDrawer.h"

namespace {

// The split layouts: split type n uses viewports 0 to n - 1. Each edge is a span of the screen
// size S (W across, H down) with half = S >> 1: two players side by side and three or four in
// quarters, with a two-pixel gap between neighbours.
enum class Span : uint8_t { Zero, Full, HalfMinus1, HalfPlus1 };

// x and width are resolved against the screen width, y and height against the screen height.
struct SplitRect {
    Span x, y, width, height;
};

constexpr Span Z = Span::Zero;
constexpr Span F = Span::Full;
constexpr Span L = Span::HalfMinus1;
constexpr Span R = Span::HalfPlus1;

// Row type - 1 holds the layout for a split type, and entries not written out are all Span::Zero.
// On a 640 by 480 screen with type 2, the left view covers columns 0 to 318 and the right one
// starts at 321 with width 319, ending at 639; columns 319 and 320 are the gap.
constexpr SplitRect kSplitRects[4][Renderer_Z::kSplitViewports] = {
    {{Z, Z, F, F}},
    {{Z, Z, L, F}, {R, Z, L, F}},
    {{Z, Z, L, L}, {R, Z, L, L}, {Z, R, L, L}},
    {{Z, Z, L, L}, {R, Z, L, L}, {Z, R, L, L}, {R, R, L, L}},
};

constexpr int32_t Resolve(Span span, int32_t size)
{
    switch (span) {
    case Span::Zero: return 0;
    case Span::Full: return size;
    case Span::HalfMinus1: return (size >> 1) - 1;
    case Span::HalfPlus1: return (size >> 1) + 1;
    }
    // Reached only by a value outside the enumerators.
    return 0;
}

} // namespace

// Sets up only the full and overlay viewports; the split ones get their rectangles and owner from
// SetSplitType.
bool Renderer_Z::Init(int32_t width, int32_t height)
{
    screenWidth = width;
    screenHeight = height;
    for (int index : {kFullViewport, kOverlayViewport}) {
        viewports[index].SetRect(0, 0, width, height);
        viewports[index].owner = this;
    }
    viewports[kOverlayViewport].flags |= Viewport_Z::kFlagNotDrawn;
    displayAspect = 4.0f / 3.0f;
    bloomLevelCount = BuildBloomLevels(width, height, bloomLevels);
    return true;
}

// A type outside 1 to kSplitViewports keeps the old rectangles and splitCount and only renews the
// owners. Going to a smaller split leaves the higher viewports' rectangles as they were, but the
// loops over splitCount no longer reach them.
void Renderer_Z::SetSplitType(int32_t type)
{
    if (type >= 1 && type <= kSplitViewports) {
        for (int32_t i = 0; i < type; ++i) {
            const SplitRect& r = kSplitRects[type - 1][i];
            viewports[i].SetRect(Resolve(r.x, screenWidth), Resolve(r.y, screenHeight),
                                 Resolve(r.width, screenWidth), Resolve(r.height, screenHeight));
        }
        splitCount = static_cast<int8_t>(type);
    }
    for (int32_t i = 0; i < splitCount; ++i)
        viewports[i].owner = this;
}

void Renderer_Z::Draw(float dt)
{
    for (int32_t i = 0; i < splitCount; ++i)
        if (viewports[i].IsDrawn())
            DrawViewport(i, dt);
    for (int index : {kFullViewport, kOverlayViewport})
        if (viewports[index].IsDrawn())
            DrawViewport(index, dt);
}

void Renderer_Z::DrawViewport(int32_t index, float dt)
{
    // Must precede all drawing here, since it resets the fog vector and lighting mode and loads
    // this viewport's camera parameters.
    SetCurrentViewport(index);
    DrawContext context;
    context.frameTime = dt;
    context.farDrawDistance = farDrawDistance;
    context.drawDistance = drawDistance;
    context.minLodLevel = static_cast<float>(minLodLevel);
    context.maxLodLevel = static_cast<float>(maxLodLevel);
    context.lodFarDistance = lodFarDistance;
    context.viewportIndex = index;
    context.frameListIndex = frameListIndex;
    context.packetFrameIndex = GetPacketFrameIndex();
    if (index == kOverlayViewport) {
        DrawOverlayHooks(context);
        frameStats.Draw(*this, dt, screenWidth, screenHeight);
    }
    else {
        if (sceneDrawer)
            sceneDrawer->DrawScene(viewports[index], context);
        // The back end's passes of this viewport that no recorded object asks for.
        QueueScenePasses(context);
    }
}

// The overlay viewport carries the debug drawing; the console comes last so that it is on top.
void Renderer_Z::DrawOverlayHooks(DrawContext& context)
{
    SetMaterial(nullptr);
    if (sceneDrawer)
        sceneDrawer->DrawOverlay(*this);
    if (gData.console)
        gData.console->Draw(context);
}

// Switches per-viewport state. The index is checked first because it is used to address the
// viewports array.
void Renderer_Z::SetCurrentViewport(int32_t index)
{
    ENGINE_CHECK(index >= 0 && index < kViewportCount, "viewport index out of range");
    SetFogVector(Vec3f());
    // The rings are closed while currentViewport still names the previous viewport. The last
    // viewport of a frame has no successor, so EndRender makes the same call for it.
    CloseImmediateRings();
    drawState.lightingMode = lightingType;
    currentViewport = static_cast<int8_t>(index);
    const Viewport_Z& viewport = viewports[index];
    // These are copies: a later change to the viewport's projection or centre shows up here only
    // after another call.
    cameraParams.values[0] = viewport.projection[Viewport_Z::kScreenScaleX];
    cameraParams.values[1] = viewport.projection[Viewport_Z::kScreenScaleY];
    cameraParams.values[2] = viewport.centreX;
    cameraParams.values[3] = viewport.centreY;
}

void Renderer_Z::EndRender(float)
{
    CloseImmediateRings();
    // Runs over the whole array, including viewports that Draw skipped.
    if (sceneDrawer)
        for (Viewport_Z& viewport : viewports)
            sceneDrawer->EndFrame(viewport);
}

// Touches only viewports 0 to splitCount - 1. SetSplitType does not carry the flags over, so
// viewports added by a larger split need their own call.
void Renderer_Z::SetViewportFlags(uint32_t mask)
{
    for (int32_t i = 0; i < splitCount; ++i)
        viewports[i].flags |= mask;
}

void Renderer_Z::ClearViewportFlags(uint32_t mask)
{
    for (int32_t i = 0; i < splitCount; ++i)
        viewports[i].flags &= ~mask;
}

// The result says only that the index is within the current split; it is true even when there is
// no sceneObjects to do the fitting.
bool Renderer_Z::FitViewportOnObject(int32_t index, uint32_t nameKey)
{
    if (index < 0 || index >= splitCount)
        return false;
    if (sceneObjects)
        sceneObjects->FitCameraOnObject(viewports[index], nameKey);
    return true;
}

void Renderer_Z::SetViewportWorld(int32_t index, Handle_Z world)
{
    // The limit is kViewportCount rather than splitCount, so the full and overlay viewports can be
    // given a world too, as can split viewports not in use.
    if (index < 0 || index >= kViewportCount)
        return;
    viewports[index].SetWorld(world);
}
