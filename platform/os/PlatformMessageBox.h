#pragma once

#include <cstdint>

/// The platform's message box, installed as the kernel's message-box hook: an SDL box with one OK
/// button when a display exists and the command line has no "-Headless"; otherwise, or when SDL
/// cannot show one, the caption and the text as one line on stderr, so that a headless run never
/// waits. The style's icon bits (0x10 error, 0x30 warning, 0x40 information) choose the box's kind.
/// Answers 1 (OK). Main thread.
int PlatformMessageBox(uint32_t style, const char* caption, const char* text);
