#pragma once

#include <cstdint>

class DrawContext;
class Node_Z;
class SeadHandle_Z;
class World_Z;

/// What a world draw asks of the decor's visibility services: the collection of the display
/// grid's candidates around the camera, and the light-buffer pass after the scene. This form
/// collects the grid's own nodes; the decor adds its generated objects when it comes. Main thread.

/// Object flag bit of an Omni_Z light that the gathering sets up for the view.
inline constexpr uint32_t kObjectFlagGatheredLight = 0x400000u;
/// Render switch bit (gData.debugFlags) that keeps the gathered lights out of every view.
inline constexpr uint32_t kDebugFlagNoGatheredLights = 0x1000000u;

/// Gathers the nodes registered in the grid cells that cover the square around the camera
/// position of half-size the camera's culling far distance (at most VisibleList::kMaxCandidates,
/// each node once however many cells it spans), skipping the nodes with a bit of objectMask.
/// An Omni_Z node (Node_Z::kOmni) is a light, never drawn: unless the render switch bit is set,
/// one whose object carries kObjectFlagGatheredLight and whose sphere passes the view's clip
/// takes the next record of the context's light table (the 65th and later overwrite the 64th).
/// Every other node goes onto the frame visible list. Returns the list's count.
int32_t Sead_CollectVisible(SeadHandle_Z& grid, DrawContext& context, uint32_t objectMask);

/// After the scene: the light-buffer pass of the point lights collected in the context when the
/// viewport has the light-buffer flag, then the renderer's debug overlays. The deferred lights
/// and the overlays come with the decor; this form draws nothing.
void DrawLightBufferPass(DrawContext& context, World_Z& world);
