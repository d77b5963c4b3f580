/*
 * Prepares and draws the generated terrain: it refreshes lights, daylight values and shader
 * constants, then submits the stored primitives layer by layer. UpdateRenderPart finds the lowest
 * ground, sets up the lights, advances the animation clock and fills the ground packets; Draw
 * reads the packets and light pointers left behind, so the update has to come first. For each
 * layer enabled in terrainLayerMask, Draw culls the primitives into visibleItems, sets the layer's
 * render state and submits what survives. Fade distances are used twice, in the packets and in the
 * distance tests of DrawVisibleItems, and the two must agree.
 */
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/maths/ScalarMath.h"
#include "engine/render/DrawContext.h"
#include "engine/render/LayerRenderStateTable.h"
#include "engine/render/Renderer_Z.h"
#include "engine/render/ViewVolume.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/LightData_Z.h"
#include "worldgen/terrain/GenWorldContext.h"
#include "worldgen/terrain/GenWorldDaylight.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Starting value for the search of a minimum; it has to lie above any real ground height so that
// the first sample replaces it.
constexpr float kNoLowestGround = 10000000.0f;
constexpr float kLowestGroundReach = 2000.0f;
constexpr float kLowestGroundStep = 1000.0f;
constexpr float kFogAboveGround = 1000.0f;
constexpr float kRockDetailRepeat = 0.00390625f;
// The grass fades from 40 units and is gone at 77 (40 + 1 / 0.027027).
constexpr float kGrassDetailRepeat = 0.2f;
constexpr float kGrassFadeStart = 40.0f;
constexpr float kGrassFadeFactor = 0.027027f;
constexpr float kGrassLimit = 77.0f;
// Leaves begin to fade at 132.5 and end at 132.5 + 30 = 162.5, which is kLeavesLimit. FadeLeaves
// runs the other way: its start of 147.5 goes with a negative factor, so its fade ends at 147.5 -
// 30 = 117.5, which is kFadeLeavesLimit. A change to a start or to the span needs the matching
// limit changed too.
constexpr float kLeavesFadeStart = 132.5f;
constexpr float kLeavesLimit = 162.5f;
constexpr float kFadeLeavesFadeStart = 147.5f;
constexpr float kFadeLeavesLimit = 117.5f;
constexpr float kLeavesFadeSpan = 30.0f;
constexpr float kBoisFadeStart = 1200.0f;
constexpr float kBoisFadeSpan = 100.0f;
constexpr float kGlobalBoisFadeStart = 250.0f;
constexpr float kGlobalBoisFadeSpan = 50.0f;
constexpr float kSwayScale = 0.00625f;
constexpr float kLightDivisorFloor = 1e-6f;
constexpr float kWindReach = 10000.0f;
constexpr float kNearestDepth = 1e-6f;
constexpr int32_t kDetailStages[3] = {7, 8, 9};
// Serves both as the mask for the low 12 bits of an owner word and as the value meaning no
// material: 0x3005 gives material 5, while 0x3FFF gives none.
constexpr uint16_t kNoItemMaterial = 0xFFF;
constexpr uint8_t kNoDetailTexture = 0xFF;
constexpr uint16_t kResetRenderFlags = 0x8F;
// The daylight parameters the weather and the lowest ground write (ScatteringParams indices).
constexpr int32_t kParamDensityA = 6;
constexpr int32_t kParamHeightB = 7;
constexpr int32_t kParamDensityB = 8;
constexpr int32_t kParamBandDensity = 9;
constexpr int32_t kParamBandBottom = 10;
constexpr int32_t kParamBandTop = 11;
constexpr int32_t kParamFinalFactor = 12;
constexpr float kBandBottomCeiling = 1500.0f;

bool IsLayer(uint16_t layer, WorldLayer which) { return layer == static_cast<uint16_t>(which); }

bool IsLeafLayer(WorldLayer which)
{
    return which == WorldLayer::CloseLeaves || which == WorldLayer::Leaves || which == WorldLayer::FarLeaves ||
           which == WorldLayer::FarBushes || which == WorldLayer::FadeLeaves;
}

// Packets come from per-frame pools that keep last frame's values: every register is written.
GroundConstant_Z& TakeGroundPacket(Renderer_Z& renderer)
{
    GroundConstant_Z& packet = renderer.AllocPacketAs<GroundConstant_Z>(PacketType::Ground);
    for (Float4& reg : packet.reg)
        reg = {0.0f, 0.0f, 0.0f, 0.0f};
    return packet;
}

struct SwayVectors {
    Vec3f first;
    Vec3f second;
};

// T: the scaled animation time; t: the clock in seconds.
SwayVectors ComputeSway(float T, float t)
{
    // Each sine plus one lies between 0 and 2, so the weighted terms add up to at most 0.5 + 0.1 +
    // 0.4 = 1. The amplitude therefore stays between 0 and kSwayScale and never turns negative.
    const float a1 = kSwayScale * ((SinF(0.3f * T) + 1.0f) * 0.25f + (SinF(10.0f * t) + 1.0f) * 0.05f +
                                   (SinF(4.0f * t) + 1.0f) * 0.2f);
    const float a2 = kSwayScale * ((SinF(0.5f * (T + 0.5f)) + 1.0f) * 0.25f +
                                   (SinF(8.0f * (t + 11.0f)) + 1.0f) * 0.05f + (SinF(6.0f * (t + 5.0f)) + 1.0f) * 0.2f);
    // The cosine is used as an angle in radians, so the direction swings within one radian either
    // side of +x. The x part keeps its sign, because cos(1) is still about 0.54.
    const float alpha = CosF(0.5f * T);
    const float beta = CosF(0.5f * (T + 1.0f));
    SwayVectors sway;
    sway.first = {a1 * CosF(alpha), 0.0f, a1 * SinF(alpha)};
    // The second vector's z takes the sine of the first angle, not of its own: the two sways
    // then share their sideways swing and differ only along x, which is how the vegetation
    // has always moved; the shaders' sway amplitudes were tuned on it.
    sway.second = {a2 * CosF(beta), 0.0f, a2 * SinF(alpha)};
    return sway;
}

// Fills registers 1 and 2 only. The time scale multiplies the sway and also goes out alone in w,
// so a scale of 0 stills the vegetation.
void WriteSway(GroundConstant_Z& packet, const SwayVectors& sway, float scale)
{
    packet.reg[1] = {sway.first.x * scale, sway.first.y * scale, sway.first.z * scale, scale};
    packet.reg[2] = {sway.second.x * scale, sway.second.y * scale, sway.second.z * scale, scale};
}

// Touches only y and z of register 0, so a detail repeat already stored in x survives. The factor
// is one over the fade length; its sign gives the direction of the fade.
void WriteFade(GroundConstant_Z& packet, float start, float factor)
{
    packet.reg[0].y = start;
    packet.reg[0].z = factor;
}

// The renderer's depth value of an item at depth: what level texture it takes.
void SetDepthValue(Renderer_Z& renderer, float depth)
{
    // Nearer items get larger values: a depth of 100 gives 655.35 and a depth of 1 gives 65535.
    // The test keeps a zero or negative depth, at or behind the eye plane, out of the division.
    renderer.GetDrawState().depthKey = depth > kNearestDepth ? 65535.0f / depth : 65525.0f;
}

// Does nothing when the object is null or is not a LightData_Z, so callers can pass an unresolved
// light. The second vector is stored in the position field, which SetupLights uses to carry the
// ambient colour of the sun light.
void SetLightData(BaseObject_Z* light, const Vec3f& direction, const Float4& colour, const Vec3f& second, float factor)
{
    auto* data = dynamic_cast<LightData_Z*>(light);
    if (data == nullptr)
        return;
    data->direction = direction;
    data->colour[0] = colour.x;
    data->colour[1] = colour.y;
    data->colour[2] = colour.z;
    data->position = second;
    data->factor = factor;
}

} // namespace

// Stretches the leaf and wood fade distances. FillLayerPackets divides by it, so it must not be
// zero, and DrawVisibleItems applies the same factor to its limits to keep culling in step with
// the fades.
float GenWorldTerrain_Z::DistanceScale()
{
    return mainContext->Params().values[13];
}

void GenWorldTerrain_Z::Update(DrawContext& context)
{
    UpdateRenderPart(context);
    UpdateGeneration(context);
}

void GenWorldTerrain_Z::UpdateRenderPart(DrawContext& context)
{
    // Draw adds to these counters in every pass, so they are cleared here once per update;
    // otherwise the totals would run on from frame to frame.
    for (auto& row : entryStatistics)
        std::fill(std::begin(row), std::end(row), 0u);
    for (auto& row : visibleStatistics)
        std::fill(std::begin(row), std::end(row), 0u);
    UpdateLowestGround(context);
    // Must follow UpdateLowestGround, which supplies the height, and precede SetupLights, which
    // copies the whole parameter block to the viewport.
    mainContext->daylightParameters.Set(kParamHeightB, lowestGround + kFogAboveGround);
    SetupLights(context);
    const float now = gData.totalTime;
    // Adds up scaled time steps instead of multiplying the total clock by the scale, so a change
    // of timeScale alters the speed from now on without making the animation jump.
    animationTime += (now - lastClock) * mainContext->timeScale;
    lastClock = now;
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr)
        return;
    CopyDaylightToViewports(*renderer);
    FillLayerPackets(*renderer, now);
}

void GenWorldTerrain_Z::UpdateLowestGround(const DrawContext& context)
{
    const Float4& eye = context.cameraPosition;
    lowestGround = kNoLowestGround;
    // Samples a 5 by 5 grid, 25 heights at offsets -2000, -1000, 0, 1000 and 2000 around the
    // camera. The steps are whole numbers that a float holds exactly, so the last row and column
    // are not lost to rounding.
    for (float dx = -kLowestGroundReach; dx <= kLowestGroundReach; dx += kLowestGroundStep) {
        for (float dz = -kLowestGroundReach; dz <= kLowestGroundReach; dz += kLowestGroundStep) {
            // GetBaseFractal answers 0 while the world is not live.
            const float height = GetBaseFractal({eye.x + dx, 0.0f, eye.z + dz});
            lowestGround = std::min(lowestGround, height);
        }
    }
}

// Puts the pass settings back to all layers and the main pass, then refreshes the lights for this
// context.
void GenWorldTerrain_Z::SetLighting(DrawContext& context)
{
    terrainLayerMask = kAllLayers;
    passKind = kMainPass;
    SetupLights(context);
}

void GenWorldTerrain_Z::SetupLights(DrawContext& context)
{
    const GenLightRecord& record = mainContext->light;
    const GenLightRecord::Daylight& daylight = record.daylight;
    const auto* sunNode = dynamic_cast<const Node_Z*>(sunLightNode.Get());
    // The light attached to the sun node wins; the separate sunLight object is used only if the
    // node is missing or carries no light data.
    BaseObject_Z* sun = sunNode != nullptr && sunNode->lightData != nullptr ? sunNode->lightData : sunLight.Get();
    BaseObject_Z* sky = skyLight.Get();
    context.lightObject = sun;
    context.skyLight = sky;
    context.thirdLight = sun;

    // Divides by both exposure values: 2 and 4 give 1 / 2 / 4 = 0.125. A divisor at or below the
    // floor counts as 1, which avoids a division by zero.
    float brightness = daylight.exposure > kLightDivisorFloor ? 1.0f / daylight.exposure : 1.0f;
    if (daylight.secondDivisor > kLightDivisorFloor)
        brightness /= daylight.secondDivisor;
    const Float4 ambient = AmbientColour(record);
    SetLightData(sun, daylight.state.sun.direction, SunColourScaled(record), {ambient.x, ambient.y, ambient.z},
                 brightness);
    SetLightData(sky, daylight.state.sun.direction, SkyColour(record), {0.0f, 0.0f, 0.0f}, 1.0f);
    // Kept for Draw, which puts them back into the context of each pass that is not a shadow pass.
    // The sun fills both the first and the third place.
    lightDataPointers[0] = sun;
    lightDataPointers[1] = sky;
    lightDataPointers[2] = sun;

    ScatteringParams& parameters = mainContext->daylightParameters;
    const Vec3f eye(context.cameraPosition.x, context.cameraPosition.y, context.cameraPosition.z);
    // Placed relative to the eye, so the point moves with the camera and keeps the same direction
    // from it. It has to be set before the block is copied to the viewport below.
    parameters.sunPoint = eye + daylight.windOffset * kWindReach;
    if (context.viewport != nullptr)
        context.viewport->daylight = parameters;
}

void GenWorldTerrain_Z::CopyDaylightToViewports(Renderer_Z& renderer)
{
    const GenLightRecord& record = mainContext->light;
    const DaylightState& state = record.daylight.state;
    for (int32_t i = 0; i < 2; ++i) {
        Viewport_Z& viewport = renderer.GetViewport(i);
        // A viewport without a camera is skipped and keeps its earlier values.
        if (viewport.camera.Get() == nullptr)
            continue;
        viewport.daylightLevels[0] = state.sunLightIntensity;
        viewport.daylightLevels[1] = state.level;
        viewport.daylightLevels[2] = state.levelThird;
        viewport.daylightLevels[3] = state.levelBright;
        viewport.skyEntry = {state.constantFactors[0] * record.scale, state.constantFactors[1] * record.scale,
                             state.constantFactors[2] * record.scale, state.elevationTerm};
    }
}

void GenWorldTerrain_Z::FillLayerPackets(Renderer_Z& renderer, float now)
{
    // The old pointers lead into last frame's packets. Layers that get no packet below, such as
    // water or FarLeaves, must end up with null rather than a stale one.
    layerPackets.fill(nullptr);
    const auto assign = [this](GroundConstant_Z& packet, std::initializer_list<WorldLayer> layers) {
        for (WorldLayer layer : layers)
            layerPackets[static_cast<size_t>(layer)] = &packet;
    };
    const float* detail = mainContext->Grass().scales;
    const Float4 groundDetail{detail[0], detail[1], detail[2], 0.0f};
    GroundConstant_Z& nearGround = TakeGroundPacket(renderer);
    nearGround.reg[0] = groundDetail;
    assign(nearGround, {WorldLayer::NodecalGround, WorldLayer::Ground, WorldLayer::NodecalFadeGround,
                        WorldLayer::FadeGround});
    GroundConstant_Z& farGround = TakeGroundPacket(renderer);
    farGround.reg[0] = groundDetail;
    assign(farGround, {WorldLayer::NodecalFarGround, WorldLayer::FarGround, WorldLayer::NodecalFarFadeGround,
                       WorldLayer::FarFadeGround});
    GroundConstant_Z& veryFarGround = TakeGroundPacket(renderer);
    veryFarGround.reg[0] = groundDetail;
    assign(veryFarGround, {WorldLayer::NodecalVeryFarGround, WorldLayer::VeryFarGround});

    GroundConstant_Z& rock = TakeGroundPacket(renderer);
    rock.reg[0].x = kRockDetailRepeat;
    assign(rock, {WorldLayer::Rocher});

    const float scale = mainContext->timeScale;
    const SwayVectors sway = ComputeSway(animationTime, now);
    GroundConstant_Z& grass = TakeGroundPacket(renderer);
    grass.reg[0] = {kGrassDetailRepeat, kGrassFadeStart, kGrassFadeFactor, 0.0f};
    WriteSway(grass, sway, scale);
    assign(grass, {WorldLayer::Grass});

    GroundConstant_Z& fadeLeaves = TakeGroundPacket(renderer);
    GroundConstant_Z& bois = TakeGroundPacket(renderer);
    GroundConstant_Z& globalBois = TakeGroundPacket(renderer);
    GroundConstant_Z& leaves = TakeGroundPacket(renderer);
    WriteSway(leaves, sway, scale);
    // The copies carry the shared sway into each packet and must come before the WriteFade calls,
    // since a whole-packet assignment would overwrite a fade already written.
    fadeLeaves = leaves;
    bois = leaves;
    globalBois = leaves;
    assign(fadeLeaves, {WorldLayer::FadeLeaves});
    assign(bois, {WorldLayer::Bois});
    assign(globalBois, {WorldLayer::GlobalBois});
    assign(leaves, {WorldLayer::CloseLeaves, WorldLayer::Leaves});

    // The sky takes the cloud cover that the weather sampled far away around the player.
    GroundConstant_Z& sky = TakeGroundPacket(renderer);
    sky.reg[0] = {skyClouds[0].w, skyClouds[1].w, skyClouds[2].w, skyClouds[3].w};
    assign(sky, {WorldLayer::Sky});

    const float k = DistanceScale();
    // Start and span are both scaled, so the fade ends at the scaled limit: with k = 2 the leaves
    // fade from 265 over 60 units to 325, which is 162.5 * 2.
    WriteFade(leaves, kLeavesFadeStart * k, 1.0f / (kLeavesFadeSpan * k));
    WriteFade(fadeLeaves, kFadeLeavesFadeStart * k, -1.0f / (kLeavesFadeSpan * k));
    WriteFade(bois, kBoisFadeStart * k, 1.0f / (kBoisFadeSpan * k));
    WriteFade(globalBois, kGlobalBoisFadeStart * k, 1.0f / (kGlobalBoisFadeSpan * k));
    // The packets wait for their layers; nothing drawn before them takes the last one.
    renderer.GetDrawState().packets.Set(PacketType::Ground, nullptr);
}

void GenWorldTerrain_Z::SetWeatherParameters(float a, float b, float c, float d, float e, float f)
{
    // The height found by the latest UpdateLowestGround; the band of the weather is placed
    // relative to it.
    const float ground = lowestGround;
    ScatteringParams& p = mainContext->daylightParameters;
    // The higher of the two candidates wins, then the ceiling applies. With ground 200, c = 300
    // and e = 350 the candidates are 450 and 500, so the bottom is 500.
    p.Set(kParamBandBottom, std::min(std::max(e + 100.0f, c + ground), kBandBottomCeiling));
    p.Set(kParamBandTop, ground + d);
    p.Set(kParamBandDensity, 50.0f * a);
    // b^7 |b| is negative for a negative b: its square root would poison the fog with a NaN.
    const float storm = PowF(b, 7.0f) * std::fabs(b);
    p.Set(kParamFinalFactor, 0.9f * a * (2.0f - std::fabs(a)) * (1.0f - storm));
    // The eighth power keeps this small until b nears 1: b = 0.5 gives storm 0.0039, a root of
    // 0.0625 and a density of 31.95, while b = 1 gives 500.7.
    p.Set(kParamDensityA, 500.0f * SqrtF(std::max(storm, 0.0f)) + 0.7f);
    p.Set(kParamDensityB, 5.0f * (f + 1.0f));
    mainContext->light.daylight.state.sun.SetExtra(a);
    weatherAmount = a;
}

// Rebuilds visibleItems from scratch with the primitive indices of one layer, in list order.
// DrawVisibleItems consumes the list before the next layer replaces it.
void GenWorldTerrain_Z::BuildVisibleList(uint16_t layer, const Frustum& frustum)
{
    visibleItems.clear();
    // Clearing keeps the memory, so after an unusually large layer the storage is offered back
    // instead of being held for good.
    if (visibleItems.capacity() > kVisibleListLimit)
        visibleItems.shrink_to_fit();
    const SlotPool<LayerNode>& entries = threadContext->DrawQueue().Store().LayerList(layer);
    // Index 0 marks the end of the linked list, so an empty layer skips the loop.
    for (uint16_t i = entries.GetHead(); i != 0; i = entries.Next(i)) {
        const LayerNode& entry = entries[i];
        const float* c = entry.sphere;
        bool inside = true;
        for (const Plane& plane : frustum.worldPlanes) {
            const float s = c[0] * plane.a + c[1] * plane.b + c[2] * plane.c - plane.d;
            // A sphere is rejected only when it lies wholly outside one plane. With radius 3, a
            // distance of -2 still crosses the plane and is kept, while -4 is dropped. A sphere
            // beyond a corner may pass all planes, which costs a draw but loses nothing visible.
            if (s < -c[3]) {
                inside = false;
                break;
            }
        }
        if (inside)
            visibleItems.push_back(entry.primitive);
    }
}

// Turns a species' index into a key and the key into an object. An index out of range, a missing
// class manager or an object of another type gives null.
Material_Z* GenWorldTerrain_Z::PreloadMaterial(uint16_t index) const
{
    const ClassManager_Z* classes = gData.classManager;
    if (classes == nullptr || index >= preloadDrawResources.size())
        return nullptr;
    return dynamic_cast<Material_Z*>(classes->KeyToObject(preloadDrawResources[index]));
}

Material_Z* GenWorldTerrain_Z::DrawResourceMaterial(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= drawResources.size())
        return nullptr;
    return dynamic_cast<Material_Z*>(drawResources[static_cast<size_t>(index)]);
}

void GenWorldTerrain_Z::Draw(DrawContext& context, ObjectDatas_Z*)
{
    Renderer_Z* renderer = gData.renderer;
    if (renderer == nullptr)
        return;
    if ((context.passFlags & DrawContext::kPassShadow) == 0) {
        // Uses the pointers stored by the last SetupLights; shadow passes keep the lights their
        // context already has.
        context.lightObject = lightDataPointers[0];
        context.skyLight = lightDataPointers[1];
        context.thirdLight = lightDataPointers[2];
        renderer->SetDefaultLighting(context);
    }
    // Keeps passKind inside the statistics tables, where it serves as the column.
    const int row = std::clamp(passKind, 0, kStatisticRows - 1);
    // Both values are changed for the layers below and put back at the end, so later drawing sees
    // the state it left.
    const uint8_t drawKind = renderer->GetDrawState().drawKind;
    const uint8_t passValue = renderer->GetDrawState().passValue;
    // The sky of the main view is the far background: it goes before the scene's passes, under
    // the faces of a warp, which come after it in the same pass and kind.
    const bool mainView = (context.passFlags & (DrawContext::kPassShadow | DrawContext::kPassCube)) == 0;
    const LayerPrimitiveSet& store = threadContext->DrawQueue().Store();
    for (uint16_t layer = 0; layer < kDrawLayers; ++layer) {
        if ((terrainLayerMask & (1u << layer)) == 0)
            continue;
        entryStatistics[layer][row] += store.LayerList(layer).GetUsedCount();
        // Without a view the list is emptied, and the empty test below then skips the layer before
        // context.view is dereferenced.
        if (context.view != nullptr)
            BuildVisibleList(layer, context.view->frusta[ViewVolume::kWhole]);
        else
            visibleItems.clear();
        visibleStatistics[layer][row] += static_cast<uint32_t>(visibleItems.size());
        if (visibleItems.empty())
            continue;
        SetLayerRenderState(*renderer, layer);
        const bool sky = layer == static_cast<uint16_t>(WorldLayer::Sky) || layer == static_cast<uint16_t>(WorldLayer::SkySun);
        // Written for every layer, not just the sky, so that the layer after the sky returns to
        // the caller's pass value.
        renderer->GetDrawState().passValue = sky && mainView ? DrawState::kEnvironmentPassValue : passValue;
        DrawVisibleItems(*renderer, *context.view, layer);
    }
    ResetLayerRenderState(*renderer);
    renderer->GetDrawState().drawKind = drawKind;
    renderer->GetDrawState().passValue = passValue;
}

void GenWorldTerrain_Z::SetLayerRenderState(Renderer_Z& renderer, uint16_t layer)
{
    // The table supplies the defaults, and the switch replaces them for layers with fixed
    // settings. Ground and leaf layers keep the table's values and start without a material,
    // because DrawVisibleItems picks one per item.
    const LayerRenderState& table = kLayerRenderStates[layer];
    uint8_t state = table.state;
    uint16_t flags = table.flags;
    Material_Z* material = nullptr;
    bool water = false;
    switch (static_cast<WorldLayer>(layer)) {
    case WorldLayer::Grass:
        state = 4;
        flags = 0x4F;
        material = DrawResourceMaterial(kGrassResource);
        break;
    case WorldLayer::WaterOcean:
    case WorldLayer::WaterLake:
    case WorldLayer::WaterRiver:
    case WorldLayer::WaterPuddle:
        water = true;
        material = DrawResourceMaterial(kWaterResource);
        break;
    case WorldLayer::Rocher:
        state = 2;
        flags = 0xAF;
        material = DrawResourceMaterial(kRockResource);
        break;
    case WorldLayer::Bois:
    case WorldLayer::GlobalBois:
    case WorldLayer::Meshes:
        state = 2;
        flags = 0xAF;
        material = DrawResourceMaterial(kWoodResource);
        break;
    case WorldLayer::Sky:
        state = 1;
        flags = 0x2E;
        break;
    case WorldLayer::SkySun:
        state = 1;
        flags = 0x1D;
        material = DrawResourceMaterial(kSunResource);
        break;
    default:
        break;
    }
    renderer.SetMaterial(material);
    DrawState& drawState = renderer.GetDrawState();
    drawState.drawKind = state;
    drawState.renderStateMask = flags;
    for (int32_t stage : kDetailStages)
        renderer.SetTexture(nullptr, stage);
    drawState.packets.Set(PacketType::Ground, layerPackets[layer]);
    if (water) {
        // The world's own water constants go out in a packet of the frame, like every other.
        WaterConstant_Z& packet = renderer.AllocPacketAs<WaterConstant_Z>(PacketType::Water);
        // The this-> is needed because the local flag named water hides the member. Copying the
        // member overwrites every field of the pooled packet.
        packet = this->water;
    }
}

void GenWorldTerrain_Z::SetDetailTextures(Renderer_Z& renderer, uint32_t slots) const
{
    // A splat group of one or two texture types leaves the others' slots free, yet its vertices may
    // still carry a weight for them: a free stage repeats the first texture, so that weight blends the
    // same picture instead of the renderer's default one.
    Bitmap_Z* textures[3] = {};
    for (int s = 0; s < 3; ++s) {
        // Takes one byte per stage, lowest first: 0xFF0502 gives slot 2, slot 5 and then 0xFF for
        // none, so the third stage repeats the texture of slot 2. If the first slot has no bitmap
        // either, the free stages get null.
        const uint8_t slot = static_cast<uint8_t>(slots >> (8 * s));
        if (slot != kNoDetailTexture && slot < kMaterialSlots)
            textures[s] = dynamic_cast<Bitmap_Z*>(materialObjects[slot]);
    }
    for (int s = 0; s < 3; ++s)
        renderer.SetTexture(textures[s] != nullptr ? textures[s] : textures[0], kDetailStages[s]);
}

void GenWorldTerrain_Z::DrawVisibleItems(Renderer_Z& renderer, const ViewVolume& view, uint16_t layer)
{
    LayerPrimitiveSet& store = threadContext->DrawQueue().Store();
    const float k = DistanceScale();
    // Subtracting the eye's own projection makes depth the distance along the view direction, not
    // the straight-line distance to the item.
    const float eyeDepth = Vec3f::Dot(view.eye, view.direction);
    // The 12-bit ground materials can never equal this value, so the first tile always sets its
    // material and detail textures.
    uint16_t currentMaterial = 0xFFFF;
    const WorldLayer which = static_cast<WorldLayer>(layer);
    for (uint16_t index : visibleItems) {
        WorldPrimitive& item = store.Primitive(index);
        const float* sphere = item.sphere;
        const float depth = Vec3f::Dot({sphere[0], sphere[1], sphere[2]}, view.direction) - eyeDepth;
        const float radius = sphere[3];
        if (IsLayer(layer, WorldLayer::CloseLeaves) || IsLayer(layer, WorldLayer::Leaves)) {
            // Drops an item only when its whole sphere is past the fade. With k = 1 and depth 170,
            // a radius of 5 leaves 165 and is skipped, while a radius of 10 reaches back to 160
            // and is drawn.
            if (depth - radius > kLeavesLimit * k)
                continue;
            SetDepthValue(renderer, depth);
        } else if (which == WorldLayer::Grass) {
            // No distance scale here, because the grass fade goes into its packet unscaled as
            // well.
            if (depth - radius > kGrassLimit)
                continue;
            SetDepthValue(renderer, depth);
            // The tufts' vertices are in world space: the previous layer's transform must not carry over.
            renderer.SetObjectMatrix(item.transform, nullptr);
        } else if (layer >= static_cast<uint16_t>(WorldLayer::NodecalGround) &&
                   layer <= static_cast<uint16_t>(WorldLayer::FarFadeGround)) {
            // Ground tiles sorted by material: the material and its detail textures change only
            // between tiles of different materials.
            const uint16_t material = static_cast<uint16_t>(item.ownerWords[0] & kNoItemMaterial);
            if (material != currentMaterial) {
                currentMaterial = material;
                renderer.SetMaterial(material == kNoItemMaterial ? nullptr : DrawResourceMaterial(material));
                SetDetailTextures(renderer, item.ownerWords[1]);
            }
            // The landscape's vertices are in world space: the sky's transform must not carry over.
            renderer.SetObjectMatrix(item.transform, nullptr);
            // The tiles run nearest first, as the leaves and the grass do: the nearer hills hide the
            // farther ones from the depth test before their pixels are shaded.
            SetDepthValue(renderer, depth);
        } else if (which == WorldLayer::FarLeaves || which == WorldLayer::FarBushes) {
            SetDepthValue(renderer, depth);
        } else if (which == WorldLayer::FadeLeaves) {
            // The mirror of the leaves test: this layer fades out towards the camera, so items
            // wholly nearer than the limit are skipped.
            if (depth + radius < kFadeLeavesLimit * k)
                continue;
            SetDepthValue(renderer, depth);
        } else if (which == WorldLayer::Meshes) {
            // Placed meshes are drawn by the objects instantiated for them, not by the layer.
            continue;
        } else if (which == WorldLayer::Sky || which == WorldLayer::SkySun) {
            if (which == WorldLayer::Sky) {
                // Sky items choose their own material here, while SkySun keeps the one set for the
                // whole layer.
                const uint16_t material = static_cast<uint16_t>(item.ownerWords[0] & kNoItemMaterial);
                renderer.SetMaterial(material == kNoItemMaterial ? nullptr : DrawResourceMaterial(material));
            }
            renderer.SetObjectMatrix(item.transform, nullptr);
        }
        if (IsLeafLayer(which)) {
            // Trees and bushes: the species' own material, by its preload draw resource; their
            // vertices are in world space (the primitive's transform is the identity).
            if (item.materialKey != currentMaterial) {
                currentMaterial = item.materialKey;
                renderer.SetMaterial(PreloadMaterial(item.materialKey));
            }
            renderer.SetObjectMatrix(item.transform, nullptr);
        }
        // A primitive without its device buffers (no room in the pools) is left out this frame.
        if (store.UploadPrimitive(renderer, index))
            renderer.BeginDrawRecord(&item.record, 0);
    }
}

// Detaches the packets and detail textures of the last layer, so that whatever is drawn next does
// not pick up terrain constants or pictures.
void GenWorldTerrain_Z::ResetLayerRenderState(Renderer_Z& renderer)
{
    DrawState& drawState = renderer.GetDrawState();
    drawState.renderStateMask = kResetRenderFlags;
    drawState.packets.Set(PacketType::Ground, nullptr);
    drawState.packets.Set(PacketType::Water, nullptr);
    for (int32_t stage : kDetailStages)
        renderer.SetTexture(nullptr, stage);
}
