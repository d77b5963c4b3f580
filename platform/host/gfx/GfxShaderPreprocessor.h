#pragma once

#include "platform/host/gfx/GfxTypes.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace host {

/// Turns a program source into the text the device compiles: a preamble defining each flag as
/// "true", then the source with its `#include "name"` lines replaced by the named files (nested,
/// each entered file announced by a `#line 1 n` whose n is its index in `files`, so compiler
/// messages name the file). An include of a file already being included is refused.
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

    static constexpr uint32_t kMaxDepth = 32;
};

} // namespace host
