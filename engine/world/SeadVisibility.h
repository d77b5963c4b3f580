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
/// position of half-size the camera's culling far distance (at most VisibleList::kMaxCandidates,
/// each node once however many cells it spans), skipping the nodes with a bit of objectMask. A
/// light node (node flag bit 31, or a light object) is never drawn: it takes the next record of
/// the context's light table when it passes GatherSceneOmni's tests (the 65th and later overwrite
/// the 64th). Every other node goes onto the frame visible list. Returns the list's count.
int32_t Sead_CollectVisible(SeadHandle_Z& grid, DrawContext& context, uint32_t objectMask);

/// After the scene, when the viewport has the light-buffer flag: the deferred omni lights
/// collected in the context (DrawSceneOmniLights). The renderer's debug overlays come with the
/// decor.
void DrawLightBufferPass(DrawContext& context, World_Z& world);
