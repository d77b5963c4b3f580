#pragma once

#include <string>
#include <string_view>
#include <vector>

/// Finds the files a shader source includes, the way the cache's dependency walk reads them. Only
/// the first "#" of a line is examined; when the seven characters after it are "include" (any case)
/// every name the rest of the line opens with a double quote or "<" counts, up to its closing quote,
/// ">" or the end of the line, so one line may give several names. "# include" (with a blank) is no
/// include here. Empty names are skipped.
class ShaderIncludeScanner {
public:
    /// Appends the names of one line (without its line end) to `names`.
    static void ScanLine(std::string_view line, std::vector<std::string>& names);
    /// Appends the names of every line of a text, in line order.
    static void ScanText(std::string_view text, std::vector<std::string>& names);
};
