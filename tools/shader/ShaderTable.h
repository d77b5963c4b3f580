#pragma once

#include "engine/kernel/Globals.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/NullAdapterSource.h"
#include "platform/host/gfx/NullRecorder.h"
#include "platform/os/WinFile_Z.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// Exit codes of shadertable.
inline constexpr int kShaderTableOk = 0;
inline constexpr int kShaderTableFailed = 1;
inline constexpr int kShaderTableBadLine = 2;

/// A device renderer on the recording null back end whose creation builds the shader variant table
/// from a shader folder (no cache folder: nothing is written). Installs the host file layer and a
/// windowed command line while it lives, and closes the renderer at the end.
class NullShaderTable {
public:
    NullShaderTable();
    ~NullShaderTable();
    NullShaderTable(const NullShaderTable&) = delete;
    NullShaderTable& operator=(const NullShaderTable&) = delete;

    /// Creates the device, which builds the table; false when the device could not be made.
    bool Open(const std::string& shaderFolder);
    D3D_Renderer_Z& Renderer() { return *renderer; }

private:
    host::NullRecorder recorder;
    NullAdapterSource adapters{recorder};
    WinFile_Z files{[](int) {}};
    PlatformFile* previousFiles = nullptr;
    char savedArguments[Globals::kArgumentCount][Globals::kArgumentBytes] = {};
    std::unique_ptr<D3D_Renderer_Z> renderer = std::make_unique<D3D_Renderer_Z>();
};

/// What `shadertable stats` counts in a built table.
struct ShaderTableStats {
    uint32_t keysByMode[8] = {};
    uint32_t keys = 0;
    uint32_t sets = 0;
    uint32_t setsByPassCount[4] = {};
    uint32_t vertexPrograms = 0;
    uint32_t pixelPrograms = 0;
    uint32_t declarations = 0;
    uint32_t compiledVertexPrograms = 0;
    uint32_t compiledPixelPrograms = 0;
    uint32_t pixelNameMapSlots = 0;
    uint32_t vertexNameMapSlots = 0;
    float compileProgress = 0.0f;
};

ShaderTableStats CountShaderTable(D3D_Renderer_Z& renderer);
/// The set found for the key with the draw path's fall-back rule, as `shadertable find` prints it.
std::string DescribeShaderKey(D3D_Renderer_Z& renderer, const int32_t (&key)[5]);
/// Every key of the table in tree order with its set's declaration and programs (source, entry
/// point, flag text), one line a key.
std::string DumpShaderTable(D3D_Renderer_Z& renderer);

/// Runs one shadertable command line (the words after the program name). Output goes to out; a wrong
/// line gets one ">?" line and the usage on error.
int RunShaderTable(const std::vector<std::string>& words, const std::string& defaultFolder, std::string& out,
                   std::string& error);
