#pragma once

#include "game/weather/SpecialEffectsRibbonTrail_G.h"

/// A chain of points that follows its head like a rope: point 0 sits on the particle's position and
/// every next point is pulled to one segment length of the one before whenever it strays farther
/// than the squared threshold. The effects manager turns the points into a strip; a ribbon never
/// fills the trail vertex list. Main thread; metres.
struct SpecialEffectsRibbon_G : SpecialEffectsRibbonTrail_G {
    /// Ribbon flags of the manager's drawing (the emitter's draw flags): u along the length, the
    /// width tapering to the end, the ribbon keeping its own normal instead of facing the camera.
    static constexpr uint32_t kUByLength = 0x1;
    static constexpr uint32_t kTaper = 0x4;
    static constexpr uint32_t kOwnNormal = 0x20;

    /// Segment length 0.029 (threshold 0.000841) and four points at the position.
    SpecialEffectsRibbon_G();

    /// The particle's update, then the chain pulled after its head.
    void Update(float dt) override;
    /// Every point to the position.
    void ResetPoints();
};
