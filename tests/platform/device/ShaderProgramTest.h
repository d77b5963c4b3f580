#pragma once

#include "engine/kernel/ByteReader.h"
#include "platform/device/GlAdapterSource.h"
#include "platform/device/ShaderCacheFile.h"
#include "platform/device/ShaderSourceFiles.h"
#include "platform/os/WinFile_Z.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/support/TempFolder.h"

#include <filesystem>
#include <string>
#include <vector>

/// The back end a shader test runs on: the recording null device, which loads by preprocessing
/// alone, or OpenGL, which compiles and reports samplers and constants by name.
struct NullShaderBackend {
    static constexpr bool kGl = false;
};
struct GlShaderBackend {
    static constexpr bool kGl = true;
};

/// Shader sources of the tests. light.fxh includes common.fxh as mesh.vhl does, so mesh.vhl's walk
/// meets common.fxh twice; plain.phl includes nothing.
namespace shader_fixture {

inline const char* const kCommon = "#ifndef COMMON_FXH\n#define COMMON_FXH\n#define COMMON_SCALE 1.0\n#endif\n";
inline const char* const kLight = "#include \"common.fxh\"\n#ifndef LIGHT_FXH\n#define LIGHT_FXH\n"
                                  "vec4 LightColour() { return vec4(COMMON_SCALE); }\n#endif\n";
inline const char* const kMeshVertex = "#include \"common.fxh\"\n#include \"light.fxh\"\n"
                                       "in vec3 aPosition0;\n"
                                       "void vh_base()\n{\n"
                                       "    gl_Position = vec4(aPosition0 * COMMON_SCALE, 1.0) * LightColour().x;\n}\n";
inline const char* const kMeshPixel = "#include \"light.fxh\"\n"
                                      "uniform sampler2D sNormal;\nuniform sampler2D sDiffuse;\n"
                                      "#ifdef bBump\nuniform sampler2D sBumpMap1;\n#endif\n"
                                      "#ifdef bOmni\nuniform vec4 gOmni0;\n#endif\n"
                                      "void ph_base()\n{\n"
                                      "    vec4 colour = texture(sDiffuse, vec2(0.5)) + texture(sNormal, vec2(0.5)) * LightColour();\n"
                                      "#ifdef bBump\n    colour += texture(sBumpMap1, vec2(0.5));\n#endif\n"
                                      "#ifdef bOmni\n    colour += gOmni0;\n#endif\n"
                                      "    oColor0 = colour;\n}\n";
inline const char* const kPlainPixel = "uniform vec4 gMaterial;\nvoid ph_plain()\n{\n    oColor0 = gMaterial;\n}\n";

/// Seconds since 1970 that every fixture file is stamped with before a test.
constexpr uint64_t kBaseSeconds = 1700000000;

} // namespace shader_fixture

/// A device renderer on the given back end whose shader folder and cache folder are fresh
/// temporary folders (never the user's cache), with the real file layer installed.
template <class Backend>
class ShaderProgramTest : public NullDeviceRendererTest {
public:
    TempFolder temp;
    WinFile_Z files{[](int) {}};
    GlAdapterSource glAdapters{nullptr};

    void SetUp() override
    {
        NullDeviceRendererTest::SetUp();
        previousFiles = SetPlatformFile(&files);
        std::filesystem::create_directories(temp / "Shaders");
        WriteShader("common.fxh", shader_fixture::kCommon);
        WriteShader("light.fxh", shader_fixture::kLight);
        WriteShader("mesh.vhl", shader_fixture::kMeshVertex);
        WriteShader("mesh.phl", shader_fixture::kMeshPixel);
        WriteShader("plain.phl", shader_fixture::kPlainPixel);
        D3D_Renderer_Z::Environment env;
        env.adapters = Backend::kGl ? static_cast<AdapterSource*>(&glAdapters) : &source;
        env.wait = [this](uint32_t milliseconds) { waits.push_back(milliseconds); };
        env.shaderFolder = temp / "Shaders/";
        env.shaderCacheFolder = temp / "cache/";
        renderer->SetEnvironment(env);
        if (!renderer->CreateDevice(64, 48, 0, true)) {
            if (Backend::kGl)
                GTEST_SKIP() << "no headless OpenGL 3.3 context";
            FAIL() << "the null device was not made";
        }
    }

    void TearDown() override
    {
        NullDeviceRendererTest::TearDown();
        SetPlatformFile(previousFiles);
    }

    /// Writes a shader file stamped at the fixture's base time plus `seconds`.
    void WriteShader(const std::string& name, const std::string& text, uint64_t seconds = 0)
    {
        temp.Write("Shaders/" + name, text);
        Touch(name, seconds);
    }

    void Touch(const std::string& name, uint64_t seconds)
    {
        const std::string path = temp / ("Shaders/" + name);
        ASSERT_TRUE(files.SetFileTime(path.c_str(), (shader_fixture::kBaseSeconds + seconds) * 1000000000ull));
    }

    /// The stamp of a fixture file stamped at the base time plus `seconds`.
    static ShaderStamp StampOf(uint64_t seconds = 0)
    {
        return ShaderStampOfFileTime((shader_fixture::kBaseSeconds + seconds) * 1000000000ull);
    }

    std::string CachePath(const ShaderDecl_Z& program) const { return temp / ("cache/" + std::string(program.cacheName)); }

    std::string CacheBytes(const ShaderDecl_Z& program) const { return TempFolder::Read(CachePath(program)); }

    bool HasCacheFile(const ShaderDecl_Z& program) const { return std::filesystem::exists(CachePath(program)); }

    /// Rewrites the 32-bit word at offset of the program's cache file.
    void PatchCacheWord(const ShaderDecl_Z& program, size_t offset, uint32_t value)
    {
        std::string bytes = CacheBytes(program);
        ASSERT_GE(bytes.size(), offset + 4);
        for (int i = 0; i < 4; ++i)
            bytes[offset + i] = static_cast<char>(value >> (8 * i));
        temp.Write("cache/" + std::string(program.cacheName), bytes);
    }

    uint32_t AdapterKey() const { return renderer->GetShaderTarget().adapterKey; }

    /// Unloads a program the way a reload request does, so the next use loads it again.
    void Unload(ShaderDecl_Z& program) { program.Release(); }

    int CreateProgramCalls() const
    {
        int calls = 0;
        for (const std::string& line : recorder.Lines())
            calls += line.rfind("CreateProgram", 0) == 0 ? 1 : 0;
        return calls;
    }

private:
    PlatformFile* previousFiles = nullptr;
};
