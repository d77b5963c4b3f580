#pragma once

/// The progress trace of race and route generation: formats the message into a 512-byte buffer
/// of its own, cut to fit whatever the arguments, and discards it. Nothing is printed or stored.
[[gnu::format(printf, 1, 2)]] void FormatGenerationMessage(const char* format, ...);
