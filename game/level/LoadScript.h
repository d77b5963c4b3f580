#pragma once

#include <string_view>
#include <vector>

/// The console lines of a world reference's load script: its ";"-separated fields in order
/// (stored ";" may have become line ends when the text was loaded, so both separate), blank
/// fields left out. The views point into text.
std::vector<std::string_view> SplitLoadScript(std::string_view text);
