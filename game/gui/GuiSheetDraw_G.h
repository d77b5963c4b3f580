#pragma once

#include "engine/scene/ManipulatorDraw_Z.h"
#include "game/gui/DrawList2D.h"

/// The sheet of every 2-D primitive that "ShowGuiSheet primitives" shows on viewport 4, a test
/// aid of ours: a draw manipulator named "GuiSheet" made by the class manager and kept by the game
/// module, with its own draw context over the renderer. Main thread.
class GuiSheetDraw_G : public ManipulatorDraw_Z {
public:
    static constexpr const char* kObjectName = "GuiSheet";

    void Draw(Viewport_Z& viewport) override;

private:
    DrawList2D context;
};
