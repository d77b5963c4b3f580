#pragma once

#include "engine/scene/Manipulator_Z.h"

#include <cstdint>

class Viewport_Z;

/// A manipulator that draws into one renderer viewport: the viewport calls it from its draw
/// list, in ascending order of the update groups of the list. Main thread.
class ManipulatorDraw_Z : public Manipulator_Z {
public:
    static constexpr int32_t kDefaultViewport = 4;

    ManipulatorDraw_Z() : Manipulator_Z(kGroupDraw) {}
    void Update(float dt) override;
    /// Draws into the viewport; nothing here.
    virtual void Draw(Viewport_Z& viewport);

    /// The renderer viewport whose draw list holds it.
    int32_t viewportIndex = kDefaultViewport;
};
