#pragma once

#include <cstdint>

namespace host {

/// The game's key code (the classic keyboard scan-code set: 1 Esc, 28 Return, 200 Up ...) of an SDL
/// scancode, 0 for a key the game does not know. One table in both directions.
int32_t KeyCodeOfScancode(int32_t scancode);
/// The SDL scancode of a key code, 0 for none.
int32_t ScancodeOfKeyCode(int32_t keyCode);
/// SDL's name of the key with that key code; empty for none.
const char* KeyCodeName(int32_t keyCode);

} // namespace host
