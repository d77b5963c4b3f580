// Arbitrary text as the weather tool's parameter script: a refused script names its line and leaves
// the entries as they were; an accepted one sets only entries inside the table.

#include "tools/worldtool/ScriptParameters.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ScriptParameters parameters;
    std::string error;
    if (!parameters.ReadScript("PutParameter 7 2.5\n", error) || parameters.Get(7) != 2.5f)
        std::abort();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!parameters.ReadScript(text, error)) {
        if (error.rfind("line ", 0) != 0 || parameters.Get(7) != 2.5f)
            std::abort();
        return 0;
    }
    if (parameters.Get(-1) != 0.0f || parameters.Get(ScriptParameters::kEntries) != 0.0f)
        std::abort();
    return 0;
}
