#pragma once

#include <cstdint>

class DrawContext;
class Node_Z;
class SeadHandle_Z;
class World_Z;

/// What a world draw asks of the decor's visibility services: the collection of the display
/// grid's candidates around the camera, and the light-buffer pass after the scene. This form
/// collects the grid's own nodes; the decor adds its generated objects when it comes. Main thread.

/// Gathers the nodes registered in the grid cells that cover the square around the camera
/// position of half-size the camera's culling far distance (at most VisibleList::kMaxCandidates),
/// skips the nodes with a bit of objectMask, takes the light nodes (node flag bit 31, or a light
/// object) into the context's light records (GatherSceneOmni; a light never enters the list) and
/// pushes every other node onto the frame visible list. Returns the list's count. The occluder
/// table is left as it is: no grid node sets it up yet.
int32_t Sead_CollectVisible(SeadHandle_Z& grid, Node_Z** occluders, int32_t& occluderCount, DrawContext& context,
                            uint32_t objectMask);

/// After the scene, when the viewport has the light-buffer flag: the deferred omni lights
/// collected in the context (DrawSceneOmniLights). The renderer's debug overlays come with the
/// decor.
void DrawLightBufferPass(DrawContext& context, World_Z& world);
