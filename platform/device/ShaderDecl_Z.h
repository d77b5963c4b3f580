#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "platform/device/PixelShaderRegisters.h"
#include "platform/device/ShaderDependency.h"
#include "platform/host/gfx/GfxProgram.h"

#include <cstdint>
#include <memory>
#include <mutex>

/// One shader program variant: a source file of the shader folder, an entry point in it and a set
/// of feature flags. Declared once per distinct variant (no device program, not failed), then
/// loaded from its cache file or compiled (device program, dependency list, profile) or failed;
/// a release makes it declared again. The device program also answers the by-name lookups of its
/// samplers and constants. Records live in the renderer's paged registries and never move.
/// A load holds `loadLock`, so one program is loaded by one thread at a time (the draw path on
/// the main thread, the batch compilation on the compile thread).
class ShaderDecl_Z {
public:
    static constexpr uint32_t kFlagTextBytes = 196;
    static constexpr uint32_t kEntryPointBytes = 24;
    static constexpr uint32_t kSourceNameBytes = 20;
    static constexpr uint32_t kProfileBytes = 16;
    static constexpr uint32_t kCacheNameBytes = 64;
    /// Compiler options, kept with each compiled program; our GLSL compilation has no such switches,
    /// so they change nothing in the program.
    static constexpr uint32_t kOptionLegacyCompiler = 0x10000;
    static constexpr uint32_t kOptionPartialPrecision = 0x20;

    explicit ShaderDecl_Z(host::GfxProgramStage stage) : stage(stage) {}
    virtual ~ShaderDecl_Z();
    ShaderDecl_Z(const ShaderDecl_Z&) = delete;
    ShaderDecl_Z& operator=(const ShaderDecl_Z&) = delete;

    /// Drops the device program, empties the dependency list (keeping its storage) and clears failed.
    virtual void Release();
    /// Called after every successful load, once the device program exists.
    virtual void BindConstants();

    host::GfxProgramStage Stage() const { return stage; }
    bool IsLoaded() const { return deviceShader != nullptr; }
    /// Back to a fresh record: released, every text empty, counts 0.
    void Reset();

    char flagText[kFlagTextBytes] = {};     ///< each flag followed by "#", case-insensitive order
    char entryPoint[kEntryPointBytes] = {};
    char sourceName[kSourceNameBytes] = {};
    DynArray_Z<ShaderDependency, 8> dependencies;
    char profile[kProfileBytes] = {};
    char cacheName[kCacheNameBytes] = {};
    uint32_t variantKey = 0;
    int32_t useCount = 0;
    bool failed = false;
    uint32_t compileOptions = 0;            ///< of the last compilation from source
    std::unique_ptr<host::GfxProgram> deviceShader;
    std::mutex loadLock;

private:
    host::GfxProgramStage stage;
};

/// A vertex program: its constants live at the fixed registers the render packets upload, so it
/// binds nothing by name.
class VShaderDecl_Z final : public ShaderDecl_Z {
public:
    VShaderDecl_Z() : ShaderDecl_Z(host::GfxProgramStage::Vertex) {}
};

/// A pixel program with its register table of named samplers and constants.
class PShaderDecl_Z final : public ShaderDecl_Z {
public:
    PShaderDecl_Z() : ShaderDecl_Z(host::GfxProgramStage::Pixel) {}
    /// Also sets the whole register table to -1.
    void Release() override;
    void BindConstants() override;

    PixelShaderRegisters registers;
};

/// The compiler options of a program with this flag text: the legacy-compiler option always, partial
/// precision for pixel programs unless a flag contains "bNoPartialPrecision".
uint32_t ShaderCompileOptions(host::GfxProgramStage stage, const char* flagText);
