/*
 * Tests how UploadPixelPacketConstants turns the packets of a state block into pixel-constant
 * registers. The first fixture fills packets by hand, uploads them through a capturing device and
 * reads the floats back by register, using a table in which each placed name has registers of its
 * own. A change mask and a program-changed flag decide what is sent, so the tests vary these along
 * with the packets. The last test goes through the renderer and counts the device calls that
 * remain when a draw repeats its program and packets.
 */
#include "platform/device/PixelPacketConstants.h"

#include "platform/device/PacketManager.h"
#include "tests/platform/device/NullDeviceRendererTest.h"
#include "tests/platform/device/PixelConstantCaptureDevice.h"

#include <cmath>
#include <vector>

namespace {

// A register table as a compiled program would give it, every name at its own register and as
// long as the renderer's values for it.
PixelShaderRegisters FullTable()
{
    PixelShaderRegisters p;
    int32_t next = 0;
    // Gives a name the next free register, notes its length under that register and moves past it.
    // The four single omni names take 0 to 3, omniProjection takes 4 to 7 and material starts at
    // 8. Without overlap, an upload found at a register belongs to one name only.
    const auto place = [&p, &next](int32_t& reg, uint8_t count) {
        reg = next;
        p.registerCounts[next] = count;
        next += count;
    };
    for (int32_t* reg : {&p.omniPosition, &p.omniDirection, &p.omniValue, &p.omniColour})
        place(*reg, 1);
    place(p.omniProjection, 4);
    place(p.material, 5);
    place(p.directionalLight, 3);
    for (int32_t* reg : {&p.localToWorldNormal, &p.viewRotation})
        place(*reg, 3);
    for (int32_t* reg : {&p.projection, &p.inverseProjection})
        place(*reg, 4);
    for (int32_t& reg : p.omni)
        place(reg, 4);
    place(p.shadowMatrices, 17);
    place(p.water, 4);
    place(p.sampleOffsetWeight, 16);
    // viewportScaleOffset2 gets no register here; the viewport test builds a table of its own for
    // it.
    for (int32_t* reg : {&p.camera, &p.skyDirection, &p.skyColour, &p.skyAmbient, &p.sunColour, &p.refraction, &p.time,
                         &p.shadowSliceDistances, &p.shadowMapSettings, &p.toneMapping, &p.hdrSettings, &p.bloom, &p.blueShift,
                         &p.tintLerp, &p.globalWetness, &p.gouraudDefault, &p.motionBlurSettings0,
                         &p.motionBlurSettings1, &p.viewportScaleOffset})
        place(*reg, 1);
    return p;
}

class PixelConstants : public ::testing::Test {
protected:
    PacketManager manager;
    PacketStateBlock block;
    PacketStateBlock applied;
    PixelConstantCaptureDevice device;
    // A copy for each test, which may change it before uploading.
    PixelShaderRegisters table = FullTable();

    // The reset puts default, fog, light and material packets in the block, so tests can reach the
    // light and material ones through Slot without allocating them.
    void SetUp() override { manager.ResetFrame(block, applied, 0.02f, 3.0f); }

    template <class T>
    T& Put(PacketType type)
    {
        // The cast is unchecked: T must be the packet class that belongs to the type, or writes go
        // to the wrong fields.
        auto* packet = static_cast<T*>(manager.Alloc(type));
        block.Set(type, packet);
        return *packet;
    }

    void Upload(uint64_t mask, bool programChanged, const PixelShaderRegisters* program)
    {
        PixelPacketInputs in;
        in.applied = &block;
        in.changedMask = mask;
        in.programChanged = programChanged;
        in.program = program;
        in.manager = &manager;
        // Fixed times, which come back as the first two components of the time constant.
        in.frameTime = 0.02f;
        in.gameTime = 3.0f;
        in.shadowSliceDistances = {17.5f, 77.5f, 315.0f, 1600.0f};
        UploadPixelPacketConstants(device, in);
    }

    // The one is 64 bits wide because packet indices go beyond 31.
    static uint64_t Bit(PacketType type) { return uint64_t{1} << PacketIndex(type); }

    // Returns the last upload that starts at the register, or an empty vector if there was none,
    // so tests check the size before they index.
    std::vector<float> Values(int32_t reg) const
    {
        const auto uploads = device.To(static_cast<uint32_t>(reg));
        return uploads.empty() ? std::vector<float>{} : uploads.back()->values;
    }
};

} // namespace

TEST_F(PixelConstants, NothingIsWrittenWithoutAPixelProgram)
{
    // Every change bit and the program flag are set, which leaves the null program as the only
    // reason to send nothing.
    Upload(~uint64_t{0}, true, nullptr);
    EXPECT_TRUE(device.uploads.empty());
}

TEST_F(PixelConstants, AProgramWithoutOmniNamesNeverReceivesOmniLights)
{
    // The mark in element 0 speaks for the whole array: omni[1] still has a register and its slot
    // a packet, yet nothing may reach it.
    table.omni[0] = PixelShaderRegisters::kNoArray;
    const int32_t second = table.omni[1];
    Put<OmniConstant_Z>(PacketType::Omni0);
    Put<OmniConstant_Z>(PacketType::Omni1);
    Upload(Bit(PacketType::Omni0), true, &table);
    EXPECT_TRUE(device.To(static_cast<uint32_t>(second)).empty());
}

TEST_F(PixelConstants, OmniLightsStopAtTheFirstEmptySlot)
{
    auto& material = *static_cast<MtlConstant_Z*>(block.Slot(PacketType::Material));
    material.reg[2] = {0.5f, 2.0f, 1.0f, 7.0f};
    auto& first = Put<OmniConstant_Z>(PacketType::Omni0);
    first.reg[0] = {1, 2, 3, 40};
    first.reg[1] = {5, 6, 7, 8};
    first.reg[2] = {2, 2, 2, 9};
    first.reg[3] = {41, 42, 43, 44};
    Put<OmniConstant_Z>(PacketType::Omni1);
    // Only the Omni0 bit is set, but the light in the second slot is sent too. The third slot is
    // empty and ends the run.
    Upload(Bit(PacketType::Omni0), false, &table);
    EXPECT_EQ(device.To(table.omni[0]).size(), 1u);
    EXPECT_EQ(device.To(table.omni[1]).size(), 1u);
    EXPECT_TRUE(device.To(table.omni[2]).empty());
    // The registers are repacked from the packet: reg[0].xyz with reg[2].w (9), then reg[1], then
    // reg[0].w (40) with reg[3].xyz. The last is reg[2] times the material's reg[2], so 2 * 0.5 =
    // 1, 2 * 2 = 4 and 2 * 1 = 2, with 0 in w.
    EXPECT_EQ(Values(table.omni[0]), (std::vector<float>{1, 2, 3, 9, 5, 6, 7, 8, 40, 41, 42, 43, 1, 4, 2, 0}));
}

TEST_F(PixelConstants, ViewportPlacementInTheTargetAndInItsGrid)
{
    auto& viewport = Put<ViewportConstant_Z>(PacketType::Viewport);
    viewport.reg[0] = {320.0f, -180.0f, 1.0f / 1280.0f, 1.0f / 720.0f};
    // Offset 640, 360 and size 640, 360 put the viewport in column 640 / 640 = 1 and row 360 / 360
    // = 1 of a grid of such viewports.
    viewport.SetRectangle({640, 360, 640, 360});
    Upload(Bit(PacketType::Viewport), false, &table);
    const std::vector<float> grid = Values(table.viewportScaleOffset);
    ASSERT_EQ(grid.size(), 4u);
    EXPECT_FLOAT_EQ(grid[0], 1.0f / 1280.0f);
    EXPECT_FLOAT_EQ(grid[1], 1.0f);
    EXPECT_FLOAT_EQ(grid[2], 1.0f);
    EXPECT_FLOAT_EQ(grid[3], 1.0f / 720.0f);

    // A program that has only the second form of the constant, at register 3. It receives
    // fractions of the target: 640 / 1280 and 360 / 720 are both 0.5.
    PixelShaderRegisters second;
    second.viewportScaleOffset2 = 3;
    second.registerCounts[3] = 1;
    Upload(Bit(PacketType::Viewport), false, &second);
    const std::vector<float> fractions = Values(3);
    ASSERT_EQ(fractions.size(), 4u);
    for (float value : fractions)
        EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(PixelConstants, AZeroSizeViewportWritesColumnAndRowZero)
{
    auto& viewport = Put<ViewportConstant_Z>(PacketType::Viewport);
    viewport.reg[0] = {0.0f, 0.0f, 1.0f / 1280.0f, 1.0f / 720.0f};
    // With no width or height, dividing the offset by the size would give infinity; column and row
    // must be 0 instead.
    viewport.SetRectangle({640, 360, 0, 0});
    Upload(Bit(PacketType::Viewport), false, &table);
    const std::vector<float> grid = Values(table.viewportScaleOffset);
    ASSERT_EQ(grid.size(), 4u);
    for (float value : grid)
        EXPECT_TRUE(std::isfinite(value));
    EXPECT_EQ(grid[1], 0.0f);
    EXPECT_EQ(grid[2], 0.0f);
}

TEST_F(PixelConstants, EmptyViewportScatterAndPostProcessingSlotsSkipWhatTheyFeed)
{
    // No packet is marked as changed, but a new program asks for every constant again, so an empty
    // slot is the reason for each one missing below.
    Upload(0, true, &table);
    EXPECT_TRUE(device.To(table.camera).empty());
    EXPECT_TRUE(device.To(table.viewportScaleOffset).empty());
    EXPECT_TRUE(device.To(table.sunColour).empty());
    EXPECT_TRUE(device.To(table.toneMapping).empty());
    EXPECT_TRUE(device.To(table.globalWetness).empty());
    // Time comes from the upload's inputs and not from a packet, so it is sent even with these
    // slots empty.
    EXPECT_EQ(Values(table.time), (std::vector<float>{0.02f, 3.0f, 0.0f, 0.0f}));
    EXPECT_EQ(device.To(table.skyColour).size(), 1u);
}

TEST_F(PixelConstants, MaterialLightingAndSunFromTheirPackets)
{
    auto& light = *static_cast<LightConstant_Z*>(block.Slot(PacketType::Light));
    light.reg[0] = {0.1f, 0.2f, 0.3f, 0.5f};
    light.reg[1] = {1, 2, 3, 4};
    light.reg[3] = {2, 4, 6, 8};
    light.reg[5] = {0, 0, 0, 0.75f};
    auto& material = *static_cast<MtlConstant_Z*>(block.Slot(PacketType::Material));
    material.reg[2] = {1, 2, 3, 4};
    material.reg[3] = {10, 20, 30, 2};
    material.reg[5] = {9, 0, 0, 0};
    Put<ScatterConstant_Z>(PacketType::Scatter).reg[0] = {0, 0, 0.5f, 0};
    // Only the light bit is set, yet the material, refraction and sun constants are expected as
    // well, so a change of light has to resend them.
    Upload(Bit(PacketType::Light), false, &table);
    const std::vector<float> m = Values(table.material);
    ASSERT_EQ(m.size(), 20u);
    EXPECT_EQ((std::vector<float>(m.begin(), m.begin() + 8)), (std::vector<float>{1, 2, 3, 0.75f, 10, 20, 30, 1}));
    // The 9 in w is the x of the material's reg[5].
    EXPECT_EQ(Values(table.refraction), (std::vector<float>{11, 22, 33, 9}));
    const std::vector<float> d = Values(table.directionalLight);
    // The second register carries the light's reg[3].xyz, but its w is 1 and not the packet's 8.
    EXPECT_EQ((std::vector<float>(d.begin(), d.begin() + 8)), (std::vector<float>{1, 2, 3, 0, 2, 4, 6, 1}));
    EXPECT_EQ(Values(table.sunColour), (std::vector<float>{1, 2, 3, 1}));
}

TEST_F(PixelConstants, TheInverseProjectionUndoesTheProjection)
{
    auto& projection = Put<MatConstant_Z>(PacketType::WorldMatrix);
    Mat4x4 p;
    p.m[0][0] = 1.5f;
    p.m[1][1] = 2.0f;
    p.m[2][2] = 1.0f;
    p.m[2][3] = 1.0f;
    p.m[3][2] = -0.1f;
    projection.SetTransposed(p);
    Upload(Bit(PacketType::WorldMatrix), false, &table);
    const std::vector<float> inv = Values(table.inverseProjection);
    ASSERT_EQ(inv.size(), 16u);
    // Registers hold columns: register i of the inverse times column j of the projection.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // inv[4 * k + i] is component i of register k, which is row i, column k of the
            // inverse. The sum is therefore element (i, j) of inverse times projection and must
            // match the identity, within a small tolerance for rounding.
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += inv[4 * k + i] * p.m[k][j];
            EXPECT_NEAR(sum, i == j ? 1.0f : 0.0f, 1e-5f) << i << " " << j;
        }
}

// Through the renderer: what a run of draws sends when nothing but the program settings repeat.
class PixelConstantsOnTheDevice : public NullDeviceRendererTest {};

TEST_F(PixelConstantsOnTheDevice, TheSameProgramAndPacketsWriteOnlyTheSampleOffsets)
{
    ASSERT_TRUE(Create());
    renderer->ResetPacketFrame();
    PShaderDecl_Z program;
    program.registers = FullTable();
    const PixelShaderRegisters& table = program.registers;
    auto& viewport = renderer->AllocPacketAs<ViewportConstant_Z>(PacketType::Viewport);
    viewport.SetRectangle({0, 0, 32, 16});
    renderer->AllocPacketAs<ScatterConstant_Z>(PacketType::Scatter);
    renderer->AllocPacketAs<ThreadViewportConstant_Z>(PacketType::ThreadViewport);
    // A copy of the template, so both calls below apply the same packets.
    const PacketStateBlock record = renderer->GetPacketTemplate();
    // With null as the previous program the program counts as changed, and the full set of
    // constants goes out.
    renderer->ApplyPacketState(record, &program, nullptr);
    EXPECT_GT(LinesStarting("SetPixelConstants").size(), 10u);
    recorder.ClearLines();
    renderer->ApplyPacketState(record, &program, &program);
    const std::string only = "SetPixelConstants " + std::to_string(table.sampleOffsetWeight) + " 16 -> Ok";
    // The whole recording is compared, so the second call may make no other device call of any
    // kind. The sample offsets go out again although nothing changed.
    EXPECT_EQ(recorder.Lines(), (std::vector<std::string>{only}));

    // A new object matrix adds its normal matrix, nothing else.
    recorder.ClearLines();
    renderer->AllocPacketAs<MatPosConstant_Z>(PacketType::ObjectMatrix);
    renderer->ApplyPacketState(renderer->GetPacketTemplate(), &program, &program);
    // One upload is the sample offsets, sent as before, and the other is the three registers of
    // the normal matrix.
    EXPECT_EQ(LinesStarting("SetPixelConstants").size(), 2u);
    EXPECT_TRUE(HasLine("SetPixelConstants " + std::to_string(table.localToWorldNormal) + " 3 -> Ok"));
}
