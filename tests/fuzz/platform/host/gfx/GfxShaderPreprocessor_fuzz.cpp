/*
 * Runs the preprocessor from file "0" over files held in memory, which may include themselves or
 * one another; the result is ignored.
 */
#include "platform/host/gfx/GfxShaderPreprocessor.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The input is split at NUL bytes into files named "0", "1", ...; includes name them by number.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<std::string> files(1);
    // The fifteenth NUL opens file "15" and ends the loop, so that file stays empty and later
    // bytes go unused.
    for (size_t i = 0; i < size && files.size() < 16; ++i) {
        if (data[i] == 0)
            files.emplace_back();
        else
            files.back() += static_cast<char>(data[i]);
    }
    const auto loader = [&files](const std::string& name, std::string& text) {
        for (size_t i = 0; i < files.size(); ++i) {
            if (name == std::to_string(i)) {
                text = files[i];
                return true;
            }
        }
        return false;
    };
    host::GfxShaderPreprocessor::Output out;
    host::GfxShaderPreprocessor::Run("0", {}, loader, out);
    return 0;
}
