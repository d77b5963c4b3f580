#pragma once

#include "engine/kernel/ErrorTexts.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/device/NullAdapterSource.h"
#include "platform/host/gfx/NullRecorder.h"
#include "platform/os/Options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

/// A message box as the renderer showed it: caption and text, without the box's line ending.
struct ShownMessage {
    std::string caption;
    std::string text;
};

/// Collects the messages of one test (the kernel's message-box hook is a plain function).
inline std::vector<ShownMessage>& ShownMessages()
{
    static std::vector<ShownMessage> messages;
    return messages;
}

inline int CaptureMessageBox(uint32_t, const char* caption, const char* text)
{
    std::string line = text != nullptr ? text : "";
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    ShownMessages().push_back({caption != nullptr ? caption : "", line});
    return 1;
}

/// A device renderer on the recording null back end: waits are counted, never slept; messages are
/// collected; the command line, the display flags and the message box are restored afterwards.
class NullDeviceRendererTest : public ::testing::Test {
protected:
    host::NullRecorder recorder;
    NullAdapterSource source{recorder};
    Options options;
    bool useOptions = false;
    std::vector<uint32_t> waits;
    std::unique_ptr<D3D_Renderer_Z> renderer = std::make_unique<D3D_Renderer_Z>();
    std::vector<bool> windowModes;     ///< the presentation mode of each window placement (true: windowed)

    void SetUp() override
    {
        FillErrorTexts();
        std::memcpy(savedArguments, gData.arguments, sizeof savedArguments);
        savedDisplayFlags = gData.debugFlags[0];
        previousHook = SetMessageBoxHook(&CaptureMessageBox);
        ShownMessages().clear();
        SetCommandLine("-W");
    }

    void TearDown() override
    {
        renderer->Close();
        renderer.reset();
        SetMessageBoxHook(previousHook);
        std::memcpy(gData.arguments, savedArguments, sizeof savedArguments);
        gData.debugFlags[0] = savedDisplayFlags;
    }

    void SetCommandLine(const char* line) { gData.ParseCommandLine(line); }

    /// Whether the machine gives a headless OpenGL 3.3 context (the GL tests skip without one).
    static bool HeadlessGlAvailable(GlAdapterSource& adapters)
    {
        std::unique_ptr<host::GfxAdapter> probe;
        return adapters.Open(probe) == host::GfxResult::Ok;
    }

    /// The renderer's environment on those adapters, its waits recorded.
    D3D_Renderer_Z::Environment GlEnvironment(GlAdapterSource& adapters)
    {
        D3D_Renderer_Z::Environment env;
        env.adapters = &adapters;
        env.wait = [this](uint32_t milliseconds) { waits.push_back(milliseconds); };
        return env;
    }

    /// The renderer on a headless OpenGL context; false when the machine has none.
    bool UseHeadlessGl(GlAdapterSource& adapters)
    {
        if (!HeadlessGlAvailable(adapters))
            return false;
        renderer->SetEnvironment(GlEnvironment(adapters));
        return true;
    }

    /// The options file with these settings (every other one 0).
    void SetOptionsFile(std::initializer_list<std::pair<const char*, uint32_t>> values)
    {
        uint8_t bytes[Options::kFileBytes] = {};
        for (const auto& [name, value] : values) {
            for (int i = 0; i < Options::kSettingCount; ++i) {
                if (std::strcmp(Options::kSettingNames[i], name) != 0)
                    continue;
                for (int b = 0; b < 4; ++b)
                    bytes[4 * i + b] = static_cast<uint8_t>(value >> (8 * b));
            }
        }
        ASSERT_TRUE(options.ReadFileBytes(bytes, sizeof bytes));
        useOptions = true;
    }

    bool Create(int32_t width = 64, int32_t height = 48, bool allowHardware = true)
    {
        D3D_Renderer_Z::Environment env;
        env.adapters = &source;
        env.options = useOptions ? &options : nullptr;
        env.wait = [this](uint32_t milliseconds) { waits.push_back(milliseconds); };
        env.applyWindowMode = [this](bool windowed, int32_t, int32_t) { windowModes.push_back(windowed); };
        env.applicationTitle = "ridgerun";
        renderer->SetEnvironment(env);
        return renderer->CreateDevice(width, height, 0, allowHardware);
    }

    /// The recorded lines that start with `prefix`.
    std::vector<std::string> LinesStarting(const std::string& prefix) const
    {
        std::vector<std::string> out;
        for (const std::string& line : recorder.Lines())
            if (line.rfind(prefix, 0) == 0)
                out.push_back(line);
        return out;
    }

    bool HasLine(const std::string& line) const
    {
        for (const std::string& l : recorder.Lines())
            if (l == line)
                return true;
        return false;
    }

private:
    char savedArguments[Globals::kArgumentCount][Globals::kArgumentBytes] = {};
    uint32_t savedDisplayFlags = 0;
    MessageBoxHook previousHook = nullptr;
};
