/*
 * Stands in for a graphics device in tests that need to see which pixel constants were sent.
 * SetPixelConstants copies each upload into a list, and To picks out the ones that start at a
 * given register. The other calls keep no state: they report Ok, return null surfaces or leave
 * their output arguments as they were. The device never empties the list, so uploads from several
 * draws add up until the test clears it or the device goes away.
 */
#pragma once

#include "platform/host/gfx/GfxDevice.h"

#include <cstdint>
#include <vector>

/// A device that keeps the values of every pixel-constant upload, so that tests can read what a
/// named constant received; every other call succeeds and does nothing.
class PixelConstantCaptureDevice final : public host::GfxDevice {
public:
    // One SetPixelConstants call; the number of registers it covered is values.size() / 4.
    struct Upload {
        uint32_t firstRegister = 0;
        std::vector<float> values;      ///< four per register
    };
    // Kept in call order, which lets a test take the last entry for a register as the value in
    // force.
    std::vector<Upload> uploads;

    /// The uploads to one register, in call order.
    std::vector<const Upload*> To(uint32_t reg) const
    {
        // The pointers refer to elements of uploads, so another SetPixelConstants call can
        // invalidate them when the vector grows. Only the first register is matched: an upload of
        // four registers at 8 is found under 8, not under 9.
        std::vector<const Upload*> out;
        for (const Upload& u : uploads)
            if (u.firstRegister == reg)
                out.push_back(&u);
        return out;
    }

    host::GfxResult SetPixelConstants(uint32_t firstRegister, const float* data, uint32_t count) override
    {
        // The values are copied because the caller's array may be gone by the time a test reads
        // them. data must hold four floats per register, so a count of 3 reads 12 floats. A count
        // of zero is still recorded, with no values.
        uploads.push_back({firstRegister, std::vector<float>(data, data + 4 * count)});
        return host::GfxResult::Ok;
    }
    // Gives the default-constructed parameters throughout, since Reset ignores the ones it
    // receives.
    const host::GfxPresentParams& PresentParams() const override { return params; }
    void SetGammaRamp(const host::GfxGammaRamp&) override {}
    // The caller's ramp is left as it was passed in.
    void GetGammaRamp(host::GfxGammaRamp&) const override {}
    using GfxResult = host::GfxResult;
    // Always Ok, so a caller never sees a lost device through this call.
    GfxResult TestCooperativeLevel() override { return GfxResult::Ok; }
    GfxResult Reset(const host::GfxPresentParams&) override { return GfxResult::Ok; }
    GfxResult BeginScene() override { return GfxResult::Ok; }
    GfxResult EndScene() override { return GfxResult::Ok; }
    GfxResult Present() override { return GfxResult::Ok; }
    // Ok here does not mean that an object exists. This and the other Create calls leave the
    // output pointer untouched, so one that was null stays null and must not be dereferenced.
    GfxResult CreateTexture(uint32_t, uint32_t, uint32_t, uint32_t, host::GfxFormat, host::GfxPool, std::unique_ptr<host::GfxTexture>&) override { return GfxResult::Ok; }
    GfxResult CreateCubeTexture(uint32_t, uint32_t, uint32_t, host::GfxFormat, host::GfxPool, std::unique_ptr<host::GfxTexture>&) override { return GfxResult::Ok; }
    GfxResult CreateDepthStencilSurface(uint32_t, uint32_t, host::GfxFormat, std::unique_ptr<host::GfxSurface>&) override { return GfxResult::Ok; }
    GfxResult CreateOffscreenPlainSurface(uint32_t, uint32_t, host::GfxFormat, host::GfxPool, std::unique_ptr<host::GfxSurface>&) override { return GfxResult::Ok; }
    GfxResult CreateVertexBuffer(uint32_t, uint32_t, host::GfxPool, std::unique_ptr<host::GfxVertexBuffer>&) override { return GfxResult::Ok; }
    GfxResult CreateIndexBuffer(uint32_t, uint32_t, host::GfxPool, std::unique_ptr<host::GfxIndexBuffer>&) override { return GfxResult::Ok; }
    GfxResult CreateVertexDecl(std::span<const host::GfxVertexElement>, std::unique_ptr<host::GfxVertexDecl>&) override { return GfxResult::Ok; }
    GfxResult CreateProgram(const host::GfxProgramCode&, std::unique_ptr<host::GfxProgram>&, std::string&) override { return GfxResult::Ok; }
    GfxResult CreateQuery(host::GfxQueryType, std::unique_ptr<host::GfxQuery>&) override { return GfxResult::Ok; }
    // There is no back buffer or depth surface, so code that reads a size or format from one
    // cannot run on this device.
    host::GfxSurface* GetBackBuffer() override { return nullptr; }
    host::GfxSurface* GetDepthStencilSurface() override { return nullptr; }
    GfxResult SetRenderTarget(uint32_t, host::GfxSurface*) override { return GfxResult::Ok; }
    GfxResult SetDepthStencilSurface(host::GfxSurface*) override { return GfxResult::Ok; }
    GfxResult SetViewport(const host::GfxViewport&) override { return GfxResult::Ok; }
    GfxResult SetRenderState(host::GfxRenderState, uint32_t) override { return GfxResult::Ok; }
    GfxResult SetSamplerState(uint32_t, host::GfxSamplerState, uint32_t) override { return GfxResult::Ok; }
    GfxResult SetTexture(uint32_t, host::GfxTexture*) override { return GfxResult::Ok; }
    GfxResult SetTextureStageState(uint32_t, host::GfxTextureStageState, uint32_t) override { return GfxResult::Ok; }
    GfxResult SetClipPlane(uint32_t, const float*) override { return GfxResult::Ok; }
    GfxResult SetVertexDecl(host::GfxVertexDecl*) override { return GfxResult::Ok; }
    GfxResult SetStreamSource(uint32_t, host::GfxVertexBuffer*, uint32_t, uint32_t) override { return GfxResult::Ok; }
    GfxResult SetIndices(host::GfxIndexBuffer*) override { return GfxResult::Ok; }
    GfxResult SetVertexProgram(host::GfxProgram*) override { return GfxResult::Ok; }
    GfxResult SetPixelProgram(host::GfxProgram*) override { return GfxResult::Ok; }
    // Vertex constants are accepted but not kept; only the pixel side is recorded.
    GfxResult SetVertexConstants(uint32_t, const float*, uint32_t) override { return GfxResult::Ok; }
    GfxResult Clear(std::span<const host::GfxRect>, uint32_t, host::GfxColor, float, uint32_t) override { return GfxResult::Ok; }
    GfxResult DrawPrimitive(host::GfxPrimitive, uint32_t, uint32_t) override { return GfxResult::Ok; }
    GfxResult DrawIndexedPrimitive(host::GfxPrimitive, int32_t, uint32_t, uint32_t, uint32_t, uint32_t) override { return GfxResult::Ok; }
    GfxResult DrawPrimitiveUp(host::GfxPrimitive, uint32_t, const void*, uint32_t) override { return GfxResult::Ok; }
    GfxResult StretchRect(host::GfxSurface&, const host::GfxRect*, host::GfxSurface&, const host::GfxRect*, host::GfxTextureFilter) override { return GfxResult::Ok; }
    // No pixels are copied, so the destination keeps its earlier contents.
    GfxResult GetRenderTargetData(host::GfxSurface&, host::GfxSurface&) override { return GfxResult::Ok; }
    GfxResult ColorFill(host::GfxSurface&, const host::GfxRect*, host::GfxColor) override { return GfxResult::Ok; }
    GfxResult IssueQuery(host::GfxQuery&, host::GfxQueryIssue) override { return GfxResult::Ok; }
    // The result argument is not written, so the caller reads back whatever it had put there.
    GfxResult GetQueryData(host::GfxQuery&, uint32_t&, bool) override { return GfxResult::Ok; }

private:
    host::GfxPresentParams params;
};
