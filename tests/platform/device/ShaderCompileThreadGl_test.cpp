#include "platform/os/PosixThread.h"
#include "tests/platform/device/BackBufferPixels.h"
#include "tests/platform/device/ShaderProgramTest.h"

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

/// The device renderer on OpenGL with a shader set tree of the test's own sets, each one pass of the
/// plain pixel program and the mesh vertex program in a variant of its own, under group 6.
class ShaderCompileThreadGl : public ShaderProgramTest<GlShaderBackend> {
protected:
    void SetUp() override
    {
        ShaderProgramTest<GlShaderBackend>::SetUp();
        if (IsSkipped())
            return;
        previousStarter = SetPlatformThreadStarter(&PosixThread::StartForEngine);
        renderer->GetShaderSets().Clear();
        ShaderSetTree& tree = renderer->GetShaderSets();
        ShaderSetNode* top = tree.FindTopNode(6);
        for (int i = 0; i < 6; ++i) {
            const std::string flag = "bThreadSet" + std::to_string(i);
            ShaderSet* set = tree.AttachShaderSet(*tree.FindChildNode(i, *top));
            set->pixelPrograms[0] = renderer->DeclarePixelShader("plain.phl", "ph_plain", {flag.c_str()});
            set->vertexPrograms[0] = renderer->DeclareVertexShader("mesh.vhl", "vh_base", {flag.c_str()});
            sets.push_back(set);
        }
    }

    void TearDown() override
    {
        ShaderProgramTest<GlShaderBackend>::TearDown();
        if (previousStarter != nullptr)
            SetPlatformThreadStarter(previousStarter);
    }

    /// Waits (up to 20 s) for the compile thread's last progress, loading other programs on this
    /// thread meanwhile as the draw path would.
    float WaitForEndWhileLoading(const std::vector<PShaderDecl_Z*>& drawn)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        size_t next = 0;
        float progress = renderer->GetCompileProgress();
        while (progress >= 0.0f && progress < 1.0f && std::chrono::steady_clock::now() < limit) {
            if (next < drawn.size())
                EXPECT_EQ(renderer->GetLoadedPixelShader(drawn[next]), drawn[next]);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ++next;
            progress = renderer->GetCompileProgress();
        }
        return progress;
    }

    /// The back buffer's pixel at (x, y) as 0xAARRGGBB.
    uint32_t BackBufferPixel(uint32_t x, uint32_t y)
    {
        host::GfxDevice& device = *renderer->GetDevice();
        const host::GfxSurfaceDesc& desc = device.GetBackBuffer()->Desc();
        const std::vector<uint32_t> pixels = ReadBackBuffer(device, desc.width, desc.height);
        return pixels.empty() ? 0 : pixels[static_cast<size_t>(y) * desc.width + x];
    }

    std::vector<ShaderSet*> sets;
    PlatformThreadStarter previousStarter = nullptr;
};

TEST_F(ShaderCompileThreadGl, TheThreadCompilesInTheWorkerContextAndTheDrawPathUsesItsPrograms)
{
    host::GfxDevice& device = *renderer->GetDevice();
    ASSERT_TRUE(device.CreatesProgramsOnAnyThread());
    std::vector<PShaderDecl_Z*> drawn;
    for (int i = 0; i < 4; ++i)
        drawn.push_back(renderer->DeclarePixelShader("mesh.phl", "ph_base", {("bDraw" + std::to_string(i)).c_str()}));

    ASSERT_TRUE(renderer->StartShaderCompilation(1u << 6));
    // No frame steps the batch here: only the thread can bring it to its end.
    EXPECT_FLOAT_EQ(WaitForEndWhileLoading(drawn), 1.0f);
    renderer->StopShaderCompilation();
    for (const ShaderSet* set : sets)
        ASSERT_TRUE(set->pixelPrograms[0]->deviceShader != nullptr && set->vertexPrograms[0]->deviceShader != nullptr);

    // The device's own context links and draws the pair that the worker context compiled.
    const ShaderSet& set = *sets.back();
    host::GfxProgram& pixel = *set.pixelPrograms[0]->deviceShader;
    const int32_t material = pixel.FindConstant("gMaterial");
    ASSERT_GE(material, 0);
    std::unique_ptr<host::GfxVertexDecl> decl;
    const host::GfxVertexElement elements[] = {{0, 0, host::GfxDeclType::Float3, host::GfxDeclUsage::Position, 0}};
    ASSERT_EQ(device.CreateVertexDecl(elements, decl), host::GfxResult::Ok);
    device.SetVertexDecl(decl.get());
    device.SetVertexProgram(set.vertexPrograms[0]->deviceShader.get());
    device.SetPixelProgram(&pixel);
    device.SetRenderState(host::GfxRenderState::CullMode, static_cast<uint32_t>(host::GfxCull::None));
    device.SetRenderState(host::GfxRenderState::ZEnable, 0);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    device.SetPixelConstants(static_cast<uint32_t>(material), green, 1);
    ASSERT_EQ(device.Clear({}, host::kGfxClearTarget, 0xFF000000, 1.0f, 0), host::GfxResult::Ok);
    const float quad[] = {-1, -1, 0.5f, -1, 1, 0.5f, 1, -1, 0.5f, 1, -1, 0.5f, -1, 1, 0.5f, 1, 1, 0.5f};
    ASSERT_EQ(device.DrawPrimitiveUp(host::GfxPrimitive::TriangleList, 2, quad, 12), host::GfxResult::Ok);
    EXPECT_EQ(BackBufferPixel(10, 10), 0xFF00FF00u);
}

} // namespace
