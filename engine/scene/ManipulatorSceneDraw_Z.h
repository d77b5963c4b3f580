#pragma once

#include "engine/scene/Manipulator_Z.h"

class DrawContext;

/// A manipulator that a viewport calls just before and just after it draws its world, when the
/// manipulator is active in the world's draw-hook list. Main thread.
class ManipulatorSceneDraw_Z : public Manipulator_Z {
public:
    ManipulatorSceneDraw_Z() : Manipulator_Z(kGroupSceneDraw) {}
    void Update(float dt) override;
    virtual void BeforeWorldDraw(DrawContext& context);
    virtual void AfterWorldDraw(DrawContext& context);
};
