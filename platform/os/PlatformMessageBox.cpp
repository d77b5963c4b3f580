#include "platform/os/PlatformMessageBox.h"

#include "engine/kernel/Globals.h"
#include "platform/host/window/SdlMessageBox.h"

#include <cstdio>
#include <string>

namespace {

constexpr uint32_t kIconMask = 0x70u;
constexpr uint32_t kIconError = 0x10u;
constexpr uint32_t kIconWarning = 0x30u;
constexpr uint32_t kIconQuestion = 0x20u;
constexpr int kButtonOk = 1;

host::MessageBoxKind KindOfStyle(uint32_t style)
{
    switch (style & kIconMask) {
    case kIconError: return host::MessageBoxKind::Error;
    case kIconWarning:
    case kIconQuestion: return host::MessageBoxKind::Warning;
    default: return host::MessageBoxKind::Information;
    }
}

} // namespace

int PlatformMessageBox(uint32_t style, const char* caption, const char* text)
{
    // The fatal texts end with "\r\n" for the system box; one line on a terminal needs neither.
    std::string line = text ? text : "";
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    // A run told to be headless shows no box on the display it may have.
    if (!gData.FindArgument("-Headless") && host::SdlMessageBox::Show(KindOfStyle(style), caption, line.c_str()))
        return kButtonOk;
    std::fprintf(stderr, "%s: %s\n", caption ? caption : "", line.c_str());
    std::fflush(stderr);
    return kButtonOk;
}
