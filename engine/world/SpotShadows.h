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
/// lets every spot light of the context's light table draw its shadow map; then restores the
/// renderer's pass, draw state and projection. With a debug switch it shows the target as three
/// screen quads from (16, 16) down: an eighth of its size, then a quarter, then a quarter again.
/// When a spot light drew, the draws that follow carry its map (texture stage kSpotShadowStage)
/// and the packet that looks it up (PacketType::SpotShadow), so that the lit programs darken what
/// its casters hide from it; otherwise they carry neither. With several spot lights the map is
/// the last one's, which the others' casters share. Main thread; needs gData.renderer.
void RenderSpotShadows(World_Z& world, DrawContext& context);

/// The draws that follow carry no spot shadow map (a world without spot shadows).
void ForgetSpotShadows(Renderer_Z& renderer);

/// Registers "SetSpotShadows world 0|1", a command of ours: sets or clears kWorldFlagSpotShadows
/// of the named world. Refused for a name that names no world and for any other form.
void RegisterSpotShadowCommands(Console_Z& console);
