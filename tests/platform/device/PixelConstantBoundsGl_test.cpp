#include "engine/render/RenderPackets.h"
#include "platform/device/PacketManager.h"
#include "platform/device/PixelPacketConstants.h"
#include "tests/platform/device/BackBufferPixels.h"
#include "tests/platform/device/ShaderProgramTest.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

using host::GfxResult;

// The GL driver sizes an array by the elements its program reads. Each case is a program that reads
// the first element of one array the renderer writes and the uniform "gAfter" declared after it,
// which the driver places in the registers just past the array's first element.
struct ArrayCase {
    const char* name;
    int elements;           ///< the renderer's own count of registers for the name
    const char* alsoRead;   ///< a name the renderer needs before it writes this one, or null
};

constexpr ArrayCase kArrays[] = {
    {"gSampleOffsetWeight", 16, nullptr},
    {"gShadowMatrices", 17, nullptr},
    {"gMaterial", 5, nullptr},
    {"gDLight", 3, nullptr},
    {"gOmni0", 4, nullptr},
    {"gDOmniProjMatrix", 4, "gDOmniPos"},
    {"gLocalToWorldNormalMatrix", 3, nullptr},
    {"gViewRotMatrix", 3, nullptr},
    {"gProjMatrix", 4, nullptr},
    {"gInvProjMatrix", 4, nullptr},
    {"gWater", 4, nullptr},
};

std::string ArrayProgram(const ArrayCase& c)
{
    std::string text = "uniform vec4 " + std::string(c.name) + "[" + std::to_string(c.elements) + "];\n" +
                       "uniform vec4 gAfter;\n";
    std::string condition = std::string(c.name) + "[0].w > 100.0";
    if (c.alsoRead != nullptr) {
        text += "uniform vec4 " + std::string(c.alsoRead) + ";\n";
        condition += " || " + std::string(c.alsoRead) + ".w > 100.0";
    }
    return text + "void ph_array()\n{\n    oColor0 = vec4(gAfter.rgb, 1.0);\n    if (" + condition +
           ")\n        oColor0 = vec4(0.0);\n}\n";
}

class PixelConstantBoundsOnGl : public ShaderProgramTest<GlShaderBackend> {
protected:
    PacketManager manager;
    PacketStateBlock block;
    PacketStateBlock applied;

    // Every packet the pixel constants are built from, each register 0.25 but the projection's.
    void FillPackets()
    {
        manager.ResetFrame(block, applied, 0.02f, 3.0f);
        for (PacketType type : {PacketType::Omni0, PacketType::Omni1, PacketType::Omni2, PacketType::Material,
                                PacketType::Light, PacketType::Scatter, PacketType::Viewport, PacketType::DeferredOmni,
                                PacketType::ShadowMatrices, PacketType::ObjectMatrix, PacketType::View,
                                PacketType::WorldMatrix, PacketType::ThreadViewport, PacketType::Water}) {
            ObjConstant_Z* packet = manager.Alloc(type);
            const float quarter = 0.25f;
            auto* bytes = reinterpret_cast<unsigned char*>(packet);
            for (uint32_t at = sizeof(ObjConstant_Z); at < kPacketClasses[PacketIndex(type)].size; at += 4)
                std::memcpy(bytes + at, &quarter, 4);
            block.Set(type, packet);
        }
        // A projection with an inverse, neither of whose second registers reads as green.
        auto& projection = *static_cast<MatConstant_Z*>(block.Slot(PacketType::WorldMatrix));
        projection.reg[0] = {2.0f, 0.0f, 0.0f, 0.0f};
        projection.reg[1] = {2.0f, 2.0f, 2.0f, 0.0f};
        projection.reg[2] = {0.0f, 0.0f, 2.0f, 0.0f};
        projection.reg[3] = {0.0f, 0.0f, 0.0f, 2.0f};
        for (Float4& r : manager.sampleOffsetWeight)
            r = {0.25f, 0.25f, 0.25f, 0.25f};
    }

    /// Draws the program over the whole back buffer after the renderer's upload and returns the
    /// middle pixel as 0xRRGGBB.
    uint32_t DrawWithUpload(PShaderDecl_Z& pixel, VShaderDecl_Z& vertex)
    {
        host::GfxDevice& device = *renderer->GetDevice();
        const host::GfxVertexElement elements[] = {{0, 0, host::GfxDeclType::Float3, host::GfxDeclUsage::Position, 0}};
        std::unique_ptr<host::GfxVertexDecl> decl;
        EXPECT_EQ(device.CreateVertexDecl(elements, decl), GfxResult::Ok);
        EXPECT_EQ(device.BeginScene(), GfxResult::Ok);
        device.SetRenderTarget(0, device.GetBackBuffer());
        device.SetRenderState(host::GfxRenderState::ZEnable, 0);
        device.SetRenderState(host::GfxRenderState::CullMode, host::GfxValue(host::GfxCull::None));
        device.Clear({}, host::kGfxClearTarget, 0xFF000000u, 1.0f, 0);
        device.SetVertexDecl(decl.get());
        device.SetVertexProgram(vertex.deviceShader.get());
        device.SetPixelProgram(pixel.deviceShader.get());
        const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
        device.SetPixelConstants(static_cast<uint32_t>(pixel.deviceShader->FindConstant("gAfter")), green, 1);

        PixelPacketInputs in;
        in.applied = &block;
        in.changedMask = ~uint64_t{0};
        in.programChanged = true;
        in.program = &pixel.registers;
        in.manager = &manager;
        UploadPixelPacketConstants(device, in);

        const float quad[] = {-1.0f, 1.0f, 0.5f, 1.0f, 1.0f, 0.5f, -1.0f, -1.0f, 0.5f, 1.0f, -1.0f, 0.5f};
        EXPECT_EQ(device.DrawPrimitiveUp(host::GfxPrimitive::TriangleStrip, 2, quad, 12), GfxResult::Ok);
        EXPECT_EQ(device.EndScene(), GfxResult::Ok);
        const std::vector<uint32_t> pixels = ReadBackBuffer(device, 64, 48);
        return pixels.empty() ? 0xDEADu : pixels[24 * 64 + 32] & 0xFFFFFFu;
    }
};

} // namespace

TEST_F(PixelConstantBoundsOnGl, ArraysReadInPartLeaveTheUniformAfterThemAlone)
{
    FillPackets();
    VShaderDecl_Z* vertex = renderer->DeclareVertexShader("mesh.vhl", "vh_base");
    ASSERT_NE(renderer->GetLoadedVertexShader(vertex), nullptr);
    int index = 0;
    for (const ArrayCase& c : kArrays) {
        SCOPED_TRACE(c.name);
        const std::string file = "a" + std::to_string(index++) + ".phl";
        WriteShader(file, ArrayProgram(c));
        PShaderDecl_Z* pixel = renderer->DeclarePixelShader(file.c_str(), "ph_array");
        ASSERT_NE(renderer->GetLoadedPixelShader(pixel), nullptr);
        const host::GfxProgram& program = *pixel->deviceShader;
        // The driver keeps one element of the array, and the next uniform right after it.
        ASSERT_GE(program.FindConstant(c.name), 0);
        ASSERT_EQ(program.FindConstant("gAfter"), program.FindConstant(c.name) + 1);
        EXPECT_EQ(DrawWithUpload(*pixel, *vertex), 0x00FF00u);
    }
}
