#pragma once

#include "engine/kernel/DebugMenuTree.h"

/// The platform's debug menu: the engine's menu, which the right mouse button also opens (shown
/// while it is held, as with menu key 16); nothing at all while the device runs full screen. The
/// console makes it. Main thread.
class WinPopupMenu_Z : public DebugMenuTree {
public:
    static constexpr uint32_t kDisplayFlagFullScreen = 0x1u;
    static constexpr int kRightMouseButton = 1;

    void Update(float dt) override;
};
