/*
 * Runs the shared load cases on the null device and adds two tests of its own. One has several
 * threads request the same program at once, and the other checks the folders that the platform
 * environment hands to the renderer.
 */
#include "tests/platform/device/ShaderLoadCases.h"

INSTANTIATE_TYPED_TEST_SUITE_P(NullDevice, ShaderLoad, NullShaderBackend);

#include <thread>

using ShaderLoadThreads = ShaderProgramTest<NullShaderBackend>;

TEST_F(ShaderLoadThreads, OneProgramIsLoadedByOneThreadAtATime)
{
    PShaderDecl_Z* program = renderer->DeclarePixelShader("mesh.phl", "ph_base");
    const int callsBefore = CreateProgramCalls();
    std::vector<std::thread> threads;
    std::vector<PShaderDecl_Z*> results(4, nullptr);
    // The vector has its full size before the first thread starts and each thread writes its own
    // slot, so the results need no lock.
    for (size_t i = 0; i < results.size(); ++i)
        threads.emplace_back([&, i] { results[i] = renderer->GetLoadedPixelShader(program); });
    for (std::thread& t : threads)
        t.join();
    for (PShaderDecl_Z* r : results)
        EXPECT_EQ(r, program);
    // Four requests make one device program: the threads that come late must find it loaded
    // instead of creating it again.
    EXPECT_EQ(CreateProgramCalls(), callsBefore + 1);
}

#include "platform/device/DeviceEnvironment.h"
#include "platform/os/WinGlobals.h"

TEST(ShaderFolders, ThePlatformEnvironmentPointsAtTheShaderFolderAndTheUserCache)
{
    WinGlobals globals;
    globals.aliasPath = "/games/ridge/";
    globals.folders.cache = "/home/u/.cache/ridgerun/";
    host::NullRecorder recorder;
    NullAdapterSource source{recorder};
    const D3D_Renderer_Z::Environment env = MakeDeviceEnvironment(globals, source);
    EXPECT_EQ(env.shaderFolder, "/games/ridge/Shaders/");
    EXPECT_EQ(env.shaderCacheFolder, "/home/u/.cache/ridgerun/cache/");
    // Without a user cache folder no cache file is written at all.
    globals.folders.cache.clear();
    EXPECT_EQ(MakeDeviceEnvironment(globals, source).shaderCacheFolder, "");
}
