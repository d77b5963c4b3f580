#pragma once

#include "engine/render/AdImpressionLink.h"

/// Hands the advertising surfaces that meshes draw to the advertising manager of gData: the
/// drawn object's world-view matrix, the renderer's projection and the viewport's rectangle.
/// Holds nothing; start-up sets one on the renderer. Main thread.
class IGAImpressions : public AdImpressionLink {
public:
    bool MeasureImpression(Renderer_Z& renderer, const DrawContext& context, const MeshAdSurface& surface) override;
};
