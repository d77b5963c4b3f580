#pragma once

#include "platform/host/gfx/GfxDevice.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A scene that runs on any device: an 8x8 texture drawn through indexed buffers, tinted by a
/// named pixel constant, into an 8x8 render target; the target then drawn from the caller's
/// memory into the middle of a 16x16 back buffer; both read back. Every call is checked and the
/// first failure ends the scene with its result.
struct GfxTestScene {
    static constexpr uint32_t kScreen = 16;
    static constexpr uint32_t kTarget = 8;
    static constexpr uint32_t kOffset = 4;
    static constexpr host::GfxColor kTargetClear = 0xFF00FF00;
    static constexpr host::GfxColor kScreenClear = 0xFF102030;

    struct Result {
        host::GfxResult result = host::GfxResult::Ok;
        std::string failedStep;
        std::unique_ptr<host::GfxSurface> target;   ///< read-back copy of the render target
        std::unique_ptr<host::GfxSurface> screen;   ///< read-back copy of the back buffer
    };

    static Result Run(host::GfxDevice& device);

    /// Texel (x, y) of the source texture as 0xAARRGGBB.
    static uint32_t SourceTexel(uint32_t x, uint32_t y);
    static uint32_t ExpectedTarget(uint32_t x, uint32_t y);
    static uint32_t ExpectedScreen(uint32_t x, uint32_t y);
    /// Pixel (x, y) of a read-back A8R8G8B8 surface as 0xAARRGGBB.
    static uint32_t PixelAt(const host::GfxSurface& surface, uint32_t x, uint32_t y);

    /// Preprocesses one of the scene's sources and creates the program.
    static host::GfxResult MakeProgram(host::GfxDevice& device, host::GfxProgramStage stage, const std::string& file,
                                       const std::string& entry, const std::vector<std::string>& flags,
                                       std::unique_ptr<host::GfxProgram>& out, std::string& log);

    /// Four vertices {x, y, z, u, v} of a quad whose edges lie on the pixel edges of a viewport of
    /// width x height pixels: top-left, top-right, bottom-left, bottom-right.
    static std::vector<float> QuadVertices(uint32_t width, uint32_t height, float z = 0.5f);
};
