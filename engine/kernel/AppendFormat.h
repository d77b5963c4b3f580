#pragma once

#include <string>

/// Appends the printf-formatted text to text, whole however long it is (dumps, logs and scripts
/// built in memory).
[[gnu::format(printf, 2, 3)]] void AppendFormat(std::string& text, const char* format, ...);

/// AppendFormat, then a newline: one line of a tool's answer.
[[gnu::format(printf, 2, 3)]] void AppendFormatLine(std::string& text, const char* format, ...);
