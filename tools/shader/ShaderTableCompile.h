#pragma once

#include "engine/kernel/Globals.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/os/WinFile_Z.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A device renderer on OpenGL (a surfaceless EGL context) whose creation builds the shader variant
/// table from a shader folder and keeps compiled programs in a cache folder. Installs the host file
/// layer and a windowed command line while it lives, and closes the renderer at the end.
class GlShaderTable {
public:
    GlShaderTable();
    ~GlShaderTable();
    GlShaderTable(const GlShaderTable&) = delete;
    GlShaderTable& operator=(const GlShaderTable&) = delete;

    /// Creates the device with a back buffer of width x height, which builds the table; false when no
    /// OpenGL 3.3 context could be made.
    bool Open(const std::string& shaderFolder, const std::string& cacheFolder, int32_t width = 64, int32_t height = 48);
    D3D_Renderer_Z& Renderer() { return *renderer; }

private:
    GlAdapterSource adapters{nullptr};
    WinFile_Z files{[](int) {}};
    PlatformFile* previousFiles = nullptr;
    char savedArguments[Globals::kArgumentCount][Globals::kArgumentBytes] = {};
    std::unique_ptr<D3D_Renderer_Z> renderer = std::make_unique<D3D_Renderer_Z>();
};

/// What `shadertable compile` did: distinct programs of the chosen keys, how many were read from
/// their cache files, and the cache names of those that failed.
struct ShaderCompileReport {
    uint32_t vertexPrograms = 0;
    uint32_t pixelPrograms = 0;
    uint32_t fromCache = 0;
    uint32_t compiled = 0;
    uint32_t loadedAtCreation = 0;     ///< the "bCompil" programs, loaded while the device was made
    std::vector<std::string> failures;
};

/// Loads every distinct program of the table's keys whose lighting mode is in modes (every mode
/// when modes is empty): from its cache file when it is current, else compiled from source and
/// written to the cache.
ShaderCompileReport CompileShaderTable(D3D_Renderer_Z& renderer, const std::vector<int32_t>& modes);
