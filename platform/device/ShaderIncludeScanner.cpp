#include "platform/device/ShaderIncludeScanner.h"

#include "platform/host/gfx/GfxShaderPreprocessor.h"

// The device's preprocessor reads include lines by the same rule, so that the files a program is
// compiled from are the files its cache entry depends on.
void ShaderIncludeScanner::ScanLine(std::string_view line, std::vector<std::string>& names)
{
    host::GfxShaderPreprocessor::IncludeNames(line, names);
}

void ShaderIncludeScanner::ScanText(std::string_view text, std::vector<std::string>& names)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        ScanLine(line, names);
        start = end + 1;
    }
}
