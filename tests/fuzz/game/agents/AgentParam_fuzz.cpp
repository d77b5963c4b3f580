#include "game/agents/AgentParam.h"

#include "engine/scene/UserDefine_Z.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// Arbitrary parameter text: the first byte picks the occurrence, the rest is split between the
// node's own text and its object's text at the first 0x01 byte.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int32_t occurrence = static_cast<int8_t>(data[0]) % 4;
    const std::string_view all(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t cut = all.find('\x01');
    UserDefine_Z own;
    UserDefine_Z object;
    own.SetText(all.substr(0, cut));
    object.SetText(cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1));

    ParamLine line;
    SplitParamLine(all, line);
    const char* keywords[] = {"SPEED", "delay", "", line.words[0], line.words[4]};
    for (const char* keyword : keywords) {
        // One guard byte past each buffer must survive; a found value is terminated inside it.
        char values[3][kParamWordBytes + 1];
        std::memset(values, 0x55, sizeof(values));
        const bool found = GetAgentParam(&own, &object, keyword, values[0], occurrence, values[1], values[2]);
        for (const auto& value : values) {
            if (static_cast<uint8_t>(value[kParamWordBytes]) != 0x55)
                __builtin_trap();
        }
        if (found && std::memchr(values[0], 0, kParamWordBytes) == nullptr)
            __builtin_trap();
    }
    return 0;
}
