/*
 * Shows a modal box through SDL once a display is known to exist, and reports failure instead of
 * trying without one.
 */
#include "platform/host/window/SdlMessageBox.h"

#include "platform/host/window/SdlWindow.h"

#include <SDL.h>

namespace host {

namespace {

Uint32 FlagsOfKind(MessageBoxKind kind)
{
    switch (kind) {
    case MessageBoxKind::Error: return SDL_MESSAGEBOX_ERROR;
    case MessageBoxKind::Warning: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

} // namespace

bool SdlMessageBox::Show(MessageBoxKind kind, const char* caption, const char* text)
{
    if (!SdlWindow::DisplayAvailable())
        return false;
    // Null strings become empty ones; the box has no parent window.
    return SDL_ShowSimpleMessageBox(FlagsOfKind(kind), caption ? caption : "", text ? text : "", nullptr) == 0;
}

} // namespace host
