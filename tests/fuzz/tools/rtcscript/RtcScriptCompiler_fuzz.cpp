// Feeds arbitrary text to the cut-scene script compiler: it either compiles every line or refuses
// with one line naming where, leaving the records it was given alone.

#include "tools/rtcscript/RtcScriptCompiler.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RtcScriptCompiler compiler;
    std::vector<RtcScriptRecord> records(1);
    std::string error;
    const bool compiled = compiler.CompileText(std::string_view(reinterpret_cast<const char*>(data), size), records, error);
    if (!compiled && (records.size() != 1 || error.rfind(">? line ", 0) != 0))
        __builtin_trap();
    if (compiled && !error.empty())
        __builtin_trap();
    return 0;
}
