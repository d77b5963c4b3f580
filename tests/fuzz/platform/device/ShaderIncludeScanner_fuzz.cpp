#include "platform/device/ShaderIncludeScanner.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

// The bytes are a shader source; every name found is a non-empty part of one of its lines.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> names;
    ShaderIncludeScanner::ScanText(text, names);
    for (const std::string& name : names) {
        if (name.empty() || name.find('\n') != std::string::npos || text.find(name) == std::string_view::npos)
            std::abort();
    }
    return 0;
}
