#pragma once

#include <cstdint>

namespace host {

/// What happened to the window, reduced to the few kinds that the program reacts to.
enum class WindowEventKind : uint8_t {
    Other,          ///< anything else (input, mouse motion, ...): taken from the queue, no effect here
    Quit,           ///< the application was asked to quit (last window closed, session ending)
    Close,          ///< the window's close box or the window manager asked the window to go
    FocusGained,
    FocusLost,
    Minimized,
    Restored,
    Maximized,
    Exposed,        ///< part of the window must be painted again
    DisplayChanged, ///< the window moved to another display or the display mode changed
};

struct WindowEvent {
    WindowEventKind kind = WindowEventKind::Other;
};

} // namespace host
