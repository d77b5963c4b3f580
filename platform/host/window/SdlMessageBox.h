#pragma once

#include <cstdint>

namespace host {

/// Kind of message box, from the icon bits of the box style.
enum class MessageBoxKind : uint8_t { Information, Warning, Error };

/// Modal message boxes over SDL2. Main thread.
class SdlMessageBox {
public:
    /// Shows a box with one OK button and waits for it when a display exists (SdlWindow's rule);
    /// false without a display or when SDL cannot show one, so the caller writes the text elsewhere.
    static bool Show(MessageBoxKind kind, const char* caption, const char* text);
};

} // namespace host
