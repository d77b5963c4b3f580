/*
 * Executes one draw record through a hand-built set of three passes on a back end that records
 * device calls as text, then counts the draws and reads the blend states. SetUp files the set in
 * the shader tree under the keys that the record from LitRecord leads to, so the two must be
 * changed together.
 */
#include "tests/platform/device/ShaderProgramTest.h"

#include "engine/render/PrimitiveRecord.h"

#include <string>
#include <vector>

namespace {

// A tree holding one three-pass set under the key path of a multi-light record without material:
// lighting mode 1, geometry class 0, mode 3, material type 0, features 1.
class DevicePasses : public ShaderProgramTest<NullShaderBackend> {
protected:
    PrimitiveRecord mesh;

    void SetUp() override
    {
        ShaderProgramTest<NullShaderBackend>::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be asked for here before the renderer is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ShaderSetTree& tree = renderer->GetShaderSets();
        tree.Clear();
        ShaderSetNode* node = tree.FindTopNode(1);
        // Each step goes one level down from the node before it, so the order of the keys is the
        // path itself.
        for (int32_t key : {0, 3, 0, 1})
            node = tree.FindChildNode(key, *node);
        ShaderSet* set = tree.AttachShaderSet(*node);
        set->passCount = 3;
        for (int p = 0; p < 3; ++p) {
            set->pixelPrograms[p] = renderer->DeclarePixelShader("plain.phl", "ph_plain");
            set->vertexPrograms[p] = renderer->DeclareVertexShader("mesh.vhl", "vh_base");
        }
        mesh.declaration = 0;
        mesh.vertexBuffer = renderer->CreateVertexBuffer(256, 0);
        mesh.stride = 32;
        mesh.vertexCount = 4;
        mesh.primitiveCount = 2;
        mesh.primitiveType = PrimitiveRecord::kTriangleStrip;
        renderer->BeginRender();
    }

    DrawRecord LitRecord(uint16_t lights)
    {
        // Copies the current draw state, so the renderer's own record stays unchanged; the copy
        // points at the fixture's mesh.
        DrawRecord record = renderer->GetDrawState();
        record.primitive = &mesh;
        record.drawOption = 0;
        record.lightingMode = 1;
        record.packets.lightCount = lights;
        return record;
    }
};

} // namespace

TEST_F(DevicePasses, MultiLightRecordsRunTwoPassesForThreeLightsAndOneForSix)
{
    renderer->ApplyStateBits(0x008F);
    renderer->ApplyMaterialBlend(0);
    // Forgets the calls that set the starting states, so the blend lines collected below come from
    // the record's passes.
    recorder.ClearLines();
    EXPECT_TRUE(renderer->ExecuteDrawRecord(LitRecord(3)));
    EXPECT_EQ(LinesStarting("DrawPrimitive").size(), 2u);
    // The second pass adds its light: blending on with ADD, SRCALPHA, ONE, then the bits come back.
    std::vector<std::string> blend;
    for (const std::string& line : LinesStarting("SetRenderState"))
        if (line.find("Blend") != std::string::npos)
            blend.push_back(line.substr(0, line.find(" -> ")));
    EXPECT_EQ(blend, (std::vector<std::string>{
                         "SetRenderState AlphaBlendEnable 1", "SetRenderState BlendOp 1", "SetRenderState SrcBlend 5",
                         "SetRenderState DestBlend 2", "SetRenderState AlphaBlendEnable 0", "SetRenderState BlendOp 1",
                         "SetRenderState SrcBlend 5", "SetRenderState DestBlend 6"}));
    EXPECT_EQ(renderer->GetAppliedStateBits(), 0x008F);
    recorder.ClearLines();
    EXPECT_TRUE(renderer->ExecuteDrawRecord(LitRecord(6)));
    EXPECT_EQ(LinesStarting("DrawPrimitive").size(), 1u);
    EXPECT_TRUE(LinesStarting("SetRenderState AlphaBlendEnable").empty());
}
