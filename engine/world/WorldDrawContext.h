#pragma once

#include <cstdint>

class Camera_Z;
class DrawContext;
class Renderer_Z;
class World_Z;

/// Small helpers shared by the world's draw files: what a draw context still lacks taken from
/// its viewport, and the masks the passes test. Main thread.
namespace world_draw {

/// Object flag bits read by the scene pass.
inline constexpr uint32_t kObjectDrawsItself = 0x20;
inline constexpr uint32_t kObjectBoxTest = 0x10;
/// Node flag bits: lit elsewhere (no light gathering), drawn this frame.
inline constexpr uint32_t kNodeLitElsewhere = 0x400;
inline constexpr uint32_t kNodeDrawnThisFrame = 0x2000000;
/// What each kind of pass leaves out of the visible list.
inline constexpr uint32_t kShadowExclusion = 0x80001000;
inline constexpr uint32_t kCubeExclusion = 0x80000008;

/// The viewport, its flags, its camera and its node, the view matrix and the world's view
/// counters, for a context whose viewport the viewport's draw has not filled in.
void PrepareContext(DrawContext& context, Renderer_Z& renderer, const World_Z& world);
/// The exclusion mask of the context's pass flags.
uint32_t ExclusionMask(uint32_t passFlags);
/// The matrix pools' current buffer (0 or 1).
int32_t CurrentBuffer();
/// 0x100000 << (views - 1) OR 0x40000: the node bits of the views that do not show a node.
uint32_t ObjectMask(const DrawContext& context);
/// (0x1000 << viewport index) OR 2: the display-record bits that hide it from this viewport.
uint32_t HiddenMask(const DrawContext& context);

} // namespace world_draw
