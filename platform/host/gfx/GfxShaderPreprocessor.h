#pragma once

#include "platform/host/gfx/GfxTypes.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace host {

/// Turns a program source into the text the device compiles: a preamble defining each flag as
/// "true", then the source with its include lines replaced by the named files (nested, each
/// entered file announced by a `#line 1 n` whose n is its index in `files`, so compiler messages
/// name the file). An include of a file already being included is refused. An include line is
/// read exactly as the shader cache's dependency walk reads it (IncludeNames), so that every file
/// compiled in is one whose change makes the program compile again: a directive line whose "#" is
/// followed by "include" includes each name of the line in turn, and "# include" with a blank is
/// refused rather than read differently from the walk.
class GfxShaderPreprocessor {
public:
    /// Reads a source file by name; false when there is no such file.
    using Loader = std::function<bool(const std::string& name, std::string& text)>;

    struct Output {
        std::string text;
        std::vector<std::string> files;     ///< the source first, then each included file once
        std::string error;                  ///< set when the result is not Ok
    };

    /// InvalidCall for a flag that is not an identifier, NotAvailable for a missing file,
    /// CompileError for a malformed include line, an include cycle or nesting past kMaxDepth.
    static GfxResult Run(const std::string& sourceName, std::span<const std::string> flags, const Loader& loader,
                         Output& out);

    /// The names of one line (without its line end) as the dependency walk reads them: only the
    /// first "#" of the line counts; when the seven characters after it are "include" in any case,
    /// every name the rest of the line opens with a double quote or "<" counts, up to its closing
    /// quote, ">" or the end of the line. Empty names are skipped. False when it is no include line.
    static bool IncludeNames(std::string_view line, std::vector<std::string>& names);

    static constexpr uint32_t kMaxDepth = 32;
};

} // namespace host
