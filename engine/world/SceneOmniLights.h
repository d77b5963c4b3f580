#pragma once

#include <cstdint>

class DrawContext;
class Node_Z;
class Renderer_Z;
class World_Z;

/// The omni lights of a world's scene: the visibility gathering takes the grid's light nodes into
/// the draw context's light records instead of its visible list, and the light-buffer pass draws
/// the gathered omni lights with the deferred omni draw. Main thread.

/// Renderer flag bit 24: the scene gathering takes no light.
inline constexpr uint32_t kRendererFlagNoSceneLights = 0x1000000u;

/// Whether a grid node is a light node: its flag bit 31 (Node_Z::kOmni, which carrying a light
/// object sets) or its object of the light type. Such a node never enters the visible list.
bool IsSceneOmni(const Node_Z& node);

/// Takes a light node into the context's next light record (the 65th of a view overwrites the
/// 64th) when it has an object and the object carries the gathered-light flag (0x400000), the renderer's flags have no
/// bit 24, and the light's sphere, through its node's world matrix and the view's matrix and
/// scaled by the node's scale, passes the view's frustum clip. Returns whether it was taken.
bool GatherSceneOmni(DrawContext& context, Node_Z& node, uint32_t rendererFlags);

/// Draws each gathered light of the context that is not a spot light through the deferred omni
/// draw, with the world's quad and the system data's light material, in the after-scene pass
/// (pass value 60, which the draw state keeps, as after the advanced pipeline's scene); the draw
/// kind and render states are put back. Returns how many drew.
int32_t DrawSceneOmniLights(DrawContext& context, World_Z& world, Renderer_Z& renderer);
