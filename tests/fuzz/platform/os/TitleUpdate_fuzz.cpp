#include "platform/os/TitleUpdate.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

// The bytes are the executable's path, the command line and the name to start again, apart by NUL
// bytes (UTF-8). The restart line always ends within its 260 characters; a whole one is the command
// line with the name replaced.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::u16string parts[3];
    for (std::u16string& part : parts) {
        const size_t end = bytes.find('\0');
        part = WideText::FromUtf8(bytes.substr(0, end));
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(end + 1);
    }
    TitleUpdate::Process process;
    process.modulePath = [&](std::u16string& path) {
        path = parts[0];
        return path.size() < TitleUpdate::kModulePathChars ? kResultOk : kResultInsufficientBuffer;
    };
    process.commandLine = [&]() -> std::optional<std::u16string> { return parts[1]; };
    char16_t line[TitleUpdate::kChars];
    std::fill(std::begin(line), std::end(line), u'#');
    const HResult result = TitleUpdate::BuildRestartLine(process, parts[2], line);
    if (result == kResultOk || result == kResultInsufficientBuffer) {
        const std::u16string_view built(line);
        if (built.size() >= TitleUpdate::kChars)
            std::abort();
        const size_t slash = parts[0].rfind(u'/');
        const size_t name = parts[0].size() - slash - 1;
        if (result == kResultOk && built.size() != parts[1].size() - name + parts[2].size())
            std::abort();
    } else if (result != kResultPathNotFound) {
        std::abort();
    }
    return 0;
}
