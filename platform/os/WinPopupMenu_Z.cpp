#include "platform/os/WinPopupMenu_Z.h"

#include "engine/kernel/Globals.h"
#include "engine/kernel/InputPlatForm_Z.h"

void WinPopupMenu_Z::Update(float dt)
{
    if ((gData.debugFlags[0] & kDisplayFlagFullScreen) != 0 || (gData.debugFlags[0] & kDisplayFlagMenu) == 0)
        return;
    MenuKeys keys = ReadMenuKeys();
    // The right button stands for the system popup menu at the cursor: the same menu, on screen.
    if (const InputPlatForm_Z* input = gData.inputManager)
        keys.shown = keys.shown || input->mouseButtons[kRightMouseButton] != 0;
    Navigate(keys, dt);
}
