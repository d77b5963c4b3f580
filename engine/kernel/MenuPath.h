#pragma once

#include <string_view>
#include <vector>

/// Splits a menu or tweak path ("Tweak/Example/Gain") at each "/"; empty pieces (doubled, leading or
/// trailing slashes) are skipped. The pieces view into path, which must outlive them.
std::vector<std::string_view> SplitMenuPath(std::string_view path);
