#pragma once

class DrawContext;
class Renderer_Z;
struct MeshAdSurface;

/// The in-game advertising that mesh drawing reports to, which sits above the renderer: the side
/// that owns the advertising cells sets one on the renderer at start-up. Main thread.
class AdImpressionLink {
public:
    virtual ~AdImpressionLink() = default;
    /// Measures how the advertising surface (in the drawn object's space) shows in the context's
    /// viewport; true when it set texture override 1 to the advertisement, which the caller
    /// clears after its draw.
    virtual bool MeasureImpression(Renderer_Z& renderer, const DrawContext& context, const MeshAdSurface& surface) = 0;
};
