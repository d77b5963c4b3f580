#pragma once

#include <cstdint>

class Console_Z;
class DrawContext;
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
/// lets every spot light of the context's light table draw its shadow map; then restores the
/// renderer's pass, draw state and projection. With a debug switch it shows the target as three
/// screen quads from (16, 16) down: an eighth of its size, then a quarter, then a quarter again.
/// Main thread; needs gData.renderer.
void RenderSpotShadows(World_Z& world, DrawContext& context);

/// Registers "SetSpotShadows world 0|1", a command of ours: sets or clears kWorldFlagSpotShadows
/// of the named world. Refused for a name that names no world and for any other form.
void RegisterSpotShadowCommands(Console_Z& console);
