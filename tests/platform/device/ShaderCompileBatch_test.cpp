#include "engine/kernel/Globals.h"
#include "platform/os/PosixThread.h"
#include "tests/platform/device/ShaderProgramTest.h"

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

/// A device renderer on the null back end whose shader set tree holds only the test's sets: each
/// set one pass of two programs of their own variant, under a group (lighting mode) key.
class ShaderCompileBatch : public ShaderProgramTest<NullShaderBackend> {
protected:
    void SetUp() override
    {
        // Only programs are loaded beside the main thread here, one at a time.
        recorder.programsOnAnyThread = true;
        ShaderProgramTest<NullShaderBackend>::SetUp();
        previousStarter = SetPlatformThreadStarter(&PosixThread::StartForEngine);
        renderer->GetShaderSets().Clear();
    }

    void TearDown() override
    {
        ShaderProgramTest<NullShaderBackend>::TearDown();
        SetPlatformThreadStarter(previousStarter);
    }

    /// count sets under the group, their variants named from the running set number.
    std::vector<ShaderSet*> AddSets(int32_t group, int count, const char* pixelSource = "plain.phl")
    {
        ShaderSetTree& tree = renderer->GetShaderSets();
        ShaderSetNode* top = tree.FindTopNode(group);
        std::vector<ShaderSet*> made;
        for (int i = 0; i < count; ++i) {
            const std::string flag = "bSet" + std::to_string(nextSet++);
            ShaderSet* set = tree.AttachShaderSet(*tree.FindChildNode(i, *top));
            set->pixelPrograms[0] = renderer->DeclarePixelShader(pixelSource, "ph_plain", {flag.c_str()});
            set->vertexPrograms[0] = renderer->DeclareVertexShader("mesh.vhl", "vh_base", {flag.c_str()});
            made.push_back(set);
        }
        return made;
    }

    static bool Loaded(const ShaderSet& set)
    {
        return set.pixelPrograms[0]->deviceShader != nullptr && set.vertexPrograms[0]->deviceShader != nullptr;
    }

    static int LoadedCount(const std::vector<ShaderSet*>& sets)
    {
        int loaded = 0;
        for (const ShaderSet* set : sets)
            loaded += Loaded(*set) ? 1 : 0;
        return loaded;
    }

    /// Drops the device programs (the cache files stay), as a new run of the program would have.
    static void Unload(const std::vector<ShaderSet*>& sets)
    {
        for (ShaderSet* set : sets) {
            set->pixelPrograms[0]->deviceShader.reset();
            set->vertexPrograms[0]->deviceShader.reset();
        }
    }

    /// Waits (up to 10 s) for the compile thread's last progress: 1 or more, or below 0.
    float WaitForEnd()
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        float progress = renderer->GetCompileProgress();
        while (progress >= 0.0f && progress < 1.0f && std::chrono::steady_clock::now() < limit) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            progress = renderer->GetCompileProgress();
        }
        return progress;
    }

    int nextSet = 0;
    PlatformThreadStarter previousStarter = nullptr;
};

TEST_F(ShaderCompileBatch, AnEmptyMaskCompletesAtOnce)
{
    AddSets(0, 3);
    const int calls = CreateProgramCalls();
    EXPECT_FLOAT_EQ(renderer->CompileShaderBatch(0), 1.0f);
    // Bits above 7 select no group.
    EXPECT_FLOAT_EQ(renderer->CompileShaderBatch(0xFF00), 1.0f);
    EXPECT_EQ(CreateProgramCalls(), calls);
}

TEST_F(ShaderCompileBatch, SetsThatAreLoadedCostNothing)
{
    const std::vector<ShaderSet*> sets = AddSets(3, 4);
    EXPECT_FLOAT_EQ(renderer->CompileShaderBatch(1u << 3), 1.0f);
    EXPECT_EQ(LoadedCount(sets), 4);
    const int calls = CreateProgramCalls();
    EXPECT_FLOAT_EQ(renderer->CompileShaderBatch(1u << 3), 1.0f);
    EXPECT_EQ(CreateProgramCalls(), calls);
}

TEST_F(ShaderCompileBatch, StepsCountCompilationsAndCacheLoads)
{
    const std::vector<ShaderSet*> sets = AddSets(6, 250);
    // A set reached from two groups is loaded once.
    ShaderSetTree& tree = renderer->GetShaderSets();
    tree.FindChildNode(0, *tree.FindTopNode(7))->value = sets[0];

    EXPECT_NEAR(renderer->CompileShaderBatch(200), 4.0f / 250.0f, 1e-6f);   // 0.016
    EXPECT_EQ(LoadedCount(sets), 5);
    float progress = 0.0f;
    for (int step = 0; step < 60 && progress < 1.0f; ++step)
        progress = renderer->CompileShaderBatch(200);
    EXPECT_FLOAT_EQ(progress, 1.0f);
    EXPECT_EQ(LoadedCount(sets), 250);

    Unload(sets);
    const int calls = CreateProgramCalls();
    EXPECT_NEAR(renderer->CompileShaderBatch(200), 99.0f / 250.0f, 1e-6f);  // 0.396
    EXPECT_EQ(LoadedCount(sets), 100);
    EXPECT_EQ(CreateProgramCalls(), calls + 200);
}

TEST_F(ShaderCompileBatch, AFailingSetFailsEveryStepAgain)
{
    AddSets(1, 2);
    AddSets(2, 1, "missing.phl");
    EXPECT_FLOAT_EQ(renderer->CompileShaderBatch(0x6), -1.0f);
    EXPECT_FLOAT_EQ(renderer->CompileShaderBatch(0x6), -1.0f);

    ASSERT_TRUE(renderer->StartShaderCompilation(0x6));
    EXPECT_FLOAT_EQ(WaitForEnd(), -1.0f);
    ASSERT_TRUE(renderer->StartShaderCompilation(0x6));
    EXPECT_FLOAT_EQ(WaitForEnd(), -1.0f);
}

TEST_F(ShaderCompileBatch, TheThreadLoadsWhileTheDrawPathLoadsToo)
{
    const std::vector<ShaderSet*> sets = AddSets(6, 40);
    std::vector<PShaderDecl_Z*> drawn;
    for (int i = 0; i < 20; ++i)
        drawn.push_back(renderer->DeclarePixelShader("mesh.phl", "ph_base", {("bDraw" + std::to_string(i)).c_str()}));

    ASSERT_TRUE(renderer->StartShaderCompilation(1u << 6));
    // A start while the thread runs changes nothing, not even the mask.
    EXPECT_TRUE(renderer->StartShaderCompilation(1u << 5));
    for (PShaderDecl_Z* program : drawn)
        EXPECT_EQ(renderer->GetLoadedPixelShader(program), program);
    for (ShaderSet* set : sets)   // the draw path meets the thread's own programs too
        EXPECT_EQ(renderer->GetLoadedPixelShader(set->pixelPrograms[0]), set->pixelPrograms[0]);
    EXPECT_FLOAT_EQ(WaitForEnd(), 1.0f);
    renderer->StopShaderCompilation();
    EXPECT_EQ(LoadedCount(sets), 40);
}

TEST_F(ShaderCompileBatch, ADeviceThatCreatesProgramsOnItsOwnThreadGetsTheStepsFromTheFrames)
{
    recorder.programsOnAnyThread = false;
    const std::vector<ShaderSet*> sets = AddSets(3, 12);
    ASSERT_TRUE(renderer->StartShaderCompilation(1u << 3));
    EXPECT_TRUE(renderer->IsCompilingShaders());
    EXPECT_EQ(LoadedCount(sets), 0);
    for (int frame = 0; frame < 3; ++frame) {
        renderer->BeginRender();
        renderer->EndRender(0.02f);
    }
    EXPECT_FALSE(renderer->IsCompilingShaders());
    EXPECT_FLOAT_EQ(renderer->GetCompileProgress(), 1.0f);
    EXPECT_EQ(LoadedCount(sets), 12);
}

TEST_F(ShaderCompileBatch, AResetStopsTheBatchBeforeTheSetsGoAndStartsItAgainOnTheNewOnes)
{
    AddSets(6, 200);
    ASSERT_TRUE(renderer->StartShaderCompilation(1u << 6));
    // The reset frees the test's sets and declares the variant table's anew.
    ASSERT_TRUE(renderer->SetFullScreen());
    EXPECT_TRUE(renderer->IsCompilingShaders());
    const float progress = WaitForEnd();
    EXPECT_TRUE(progress == 1.0f || progress == -1.0f) << progress;
    // The thread walked the new sets: a step of its own now ends where the thread did.
    EXPECT_FLOAT_EQ(renderer->CompileShaderBatch(1u << 6), progress);
}

TEST_F(ShaderCompileBatch, ACompilationThatEndedBeforeAResetStaysEnded)
{
    AddSets(3, 4);
    ASSERT_TRUE(renderer->StartShaderCompilation(1u << 3));
    ASSERT_FLOAT_EQ(WaitForEnd(), 1.0f);
    ASSERT_TRUE(renderer->SetFullScreen());
    EXPECT_FALSE(renderer->IsCompilingShaders());
    // The variant table, declared anew, starts the progress again from 0.
    EXPECT_FLOAT_EQ(renderer->GetCompileProgress(), 0.0f);
}

TEST_F(ShaderCompileBatch, ResetsBetweenFramesKeepTheFramesStepsOnTheNewSets)
{
    recorder.programsOnAnyThread = false;
    AddSets(3, 12);
    ASSERT_TRUE(renderer->StartShaderCompilation(1u << 3));
    ASSERT_TRUE(renderer->SetFullScreen());
    EXPECT_TRUE(renderer->IsCompilingShaders());
    for (int frame = 0; frame < 20 && renderer->IsCompilingShaders(); ++frame) {
        renderer->BeginRender();
        renderer->EndRender(0.02f);
    }
    EXPECT_FALSE(renderer->IsCompilingShaders());
    const float progress = renderer->GetCompileProgress();
    EXPECT_FLOAT_EQ(renderer->CompileShaderBatch(1u << 3), progress);
}

TEST_F(ShaderCompileBatch, CloseStopsAndJoinsTheThread)
{
    AddSets(6, 200);
    ASSERT_TRUE(renderer->StartShaderCompilation(1u << 6));
    renderer->Close();
    EXPECT_FALSE(renderer->IsCompilingShaders());
    const float progress = renderer->GetCompileProgress();
    EXPECT_TRUE(progress >= 0.0f && progress <= 1.0f);

    // The batch went with the sets: a device made again starts a new one on its own sets.
    ASSERT_TRUE(renderer->CreateDevice(64, 48, 0, true));
    renderer->GetShaderSets().Clear();
    const std::vector<ShaderSet*> sets = AddSets(6, 3);
    EXPECT_FLOAT_EQ(renderer->CompileShaderBatch(1u << 6), 1.0f);
    EXPECT_EQ(LoadedCount(sets), 3);
}

} // namespace
