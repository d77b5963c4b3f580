#pragma once

#include "engine/render/DrawInfo.h"

#include <cstdint>

class DrawContext;
class Node_Z;
class Object_Z;
class Renderer_Z;

/// Bit of a light record's caller flag (LightRecord::flag) that marks the spot light that the view
/// shines per pixel, with its cone and its shadow map: the objects leave it out of their omni
/// lights, which would add its light a second time.
inline constexpr uint8_t kLightRecordShinesPerPixel = 0x01u;

/// The draw information of the context's node: its rotation and scale, the context's light
/// environment, the object's flags, the drawing alpha and the lights selected for the object (at
/// most three), but for a light that the view shines per pixel (kLightRecordShinesPerPixel).
DrawInfo MakeObjectDrawInfo(const DrawContext& context, uint32_t objectFlags);

/// Queues the lighting of the context's object on the renderer, lit from the context's camera:
/// its omni lights and, when the context carries a light environment, its light and fog packets.
/// True when the object is fading (its drawing alpha is below 1).
bool PrepareObjectLighting(DrawContext& context, Renderer_Z& renderer, uint32_t objectFlags);

/// Gathers the context's lights for the object on its node (SelectObjectLights): the node's
/// inverse world matrix, rotation and scale, and the oriented box of the object's block in its
/// own space; only the lights of groupMask count.
void SelectObjectLights(DrawContext& context, const Node_Z& node, const Object_Z& object, uint32_t groupMask);
