#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "game/weather/FxVertex.h"
#include "game/weather/SpecialEffectsRibbon_G.h"

/// A ribbon of a wheel track with its ready-made 56-byte vertices (least form): while registered
/// its vertices stand in the effects manager's geometry pages under its geometry id; otherwise the
/// manager copies them into stream B each rebuild. Owns its vertex array.
class SpecialEffectsRibbonTrail_G : public SpecialEffectsRibbon_G {
public:
    ~SpecialEffectsRibbonTrail_G() { vertices.Free(); }
    int32_t VertexCount() const { return static_cast<int32_t>(vertices.GetCount()); }

    uint8_t registered = 0;
    int32_t geometryId = -1;
    DynArray_Z<FxTrailVertex, 8> vertices;
};
