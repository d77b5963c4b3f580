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

    using Manipulator_Z::Activate;
    /// Shows it on a renderer viewport: the index is kept, it joins that viewport's draw list and
    /// the active manipulators; nothing when it is shown already.
    void Activate(int32_t viewport);
    /// Shows it again on the viewport it last had.
    void Reactivate();
    /// Hides it: out of its viewport's draw list and out of the active manipulators; nothing when
    /// it is hidden.
    void Deactivate();
    /// Adds its handle to (removes it from) the draw list of renderer viewport viewportIndex.
    void AddToViewport();
    void RemoveFromViewport();
    bool IsShown() const { return shown != 0; }

    /// The renderer viewport whose draw list holds it.
    int32_t viewportIndex = kDefaultViewport;

private:
    Viewport_Z* GetViewport() const;

    uint8_t shown = 0;
};
