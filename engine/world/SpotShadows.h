#pragma once

#include <cstdint>

class Console_Z;
class DrawContext;
class Renderer_Z;
class World_Z;

/// World flag bit (World_Z::flags) that lets the gathered spot lights draw their shadow maps.
inline constexpr uint32_t kWorldFlagSpotShadows = 0x80000u;
/// The render target slot and the two passes of the spot-light shadow maps.
inline constexpr int32_t kSpotShadowTarget = 31;
inline constexpr uint8_t kSpotShadowClearPass = 30;
inline constexpr uint8_t kSpotShadowPass = 31;
/// Renderer debug switches (Renderer_Z::debugWord bits 7 and 8) that show the shadow maps.
inline constexpr uint32_t kDebugWordSpotShadowMaps = 0x180u;

/// After the gathering, once per view: switches to target 31, clears the view's rectangle on
/// pass 30 (depth 1, stencil 0), and on pass 31, when the world carries kWorldFlagSpotShadows,
/// lets each spot light that the view shines (ShineSpotLight) draw its shadow map into its own
/// column of the view's rectangle; then restores the renderer's pass, draw state and projection.
/// With a debug switch it shows the target as three screen quads from (16, 16) down: an eighth of
/// its size, then a quarter, then a quarter again. The draws that follow are lit by those spot
/// lights as ShineSpotLight says, each reading its own column of the map (texture stage
/// kSpotShadowStage) when it drew one, so that the lit programs leave out its light where its
/// casters hide a surface from it. Main thread; needs gData.renderer.
void RenderSpotShadows(World_Z& world, DrawContext& context);

/// After the gathering, once per view of a world without spot shadows: the first three spot
/// lights (Omni_Z) of the context's light table shine per pixel. The draws that follow carry the
/// packet of their light (PacketType::SpotShadow: each cone's projection from the eye, range,
/// colour and position), with which the lit programs and the ground add their light within their
/// cones; no map. Their records carry kLightRecordShinesPerPixel, so that the objects leave them
/// out of their omni lights; further spot lights reach the objects through their omni lights
/// only, within their cones. Without a spot light the draws carry no packet.
/// Main thread; needs gData.renderer.
void ShineSpotLight(DrawContext& context);

/// The draws that follow carry no spot light and no spot shadow map.
void ForgetSpotShadows(Renderer_Z& renderer);

/// Registers "SetSpotShadows world 0|1", a command of ours: sets or clears kWorldFlagSpotShadows
/// of the named world. Refused for a name that names no world and for any other form.
void RegisterSpotShadowCommands(Console_Z& console);
