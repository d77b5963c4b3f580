/*
 * Each case declares programs on the fixture's renderer, asks for them through
 * GetLoadedVertexShader or GetLoadedPixelShader, and judges the outcome by CompiledFromSource, the
 * bytes of the cache file and the state left in the declaration. A declaration outlives its load:
 * Unload drops the loaded program but leaves the cache file, so the next request has to choose
 * between that file and the sources. The fixture stamps its source files with a fixed time, so
 * stamps and cache keys can be computed here and a change is made by moving a stamp.
 */
#pragma once

// Program loading, the disk cache and reloading, run on both back ends: each test executable
// instantiates the suite for its own (INSTANTIATE_TYPED_TEST_SUITE_P).

#include "tests/platform/device/ShaderProgramTest.h"

#include <cstring>

// The suite has its own name but adds nothing to the fixture. As the base class depends on
// Backend, the cases must reach its members through this->.
template <class Backend>
class ShaderLoad : public ShaderProgramTest<Backend> {};

TYPED_TEST_SUITE_P(ShaderLoad);

TYPED_TEST_P(ShaderLoad, FirstLoadCompilesAndWritesTheCacheFileFieldByField)
{
    D3D_Renderer_Z& r = *this->renderer;
    // The two flags arrive in one string joined by '+', and in the reverse of the order in which
    // the byte code defines them below.
    VShaderDecl_Z* program = r.DeclareVertexShader("mesh.vhl", "vh_base", {"bSpecular+bEnvmap"});
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(r.GetLoadedVertexShader(program), program);
    EXPECT_TRUE(r.GetShaders().CompiledFromSource());
    EXPECT_STREQ(program->profile, "vs_3_0");

    const std::string bytes = this->CacheBytes(*program);
    ByteReader in(bytes.data(), bytes.size());
    // The first word is the format version; a file that says 61 is rejected in the outdated-file
    // case.
    EXPECT_EQ(in.ReadU32(), 62u);
    // The key is read here but can be checked only at the end, once the stamps of the dependencies
    // have been summed.
    const uint32_t key = in.ReadU32();
    const uint32_t codeSize = in.ReadU32();
    const std::string code(reinterpret_cast<const char*>(in.ReadSpan(codeSize)), codeSize);
    // The byte code is the preprocessed text: the flags in their order, then "_PC", then the source.
    EXPECT_EQ(code.rfind("#define bEnvmap true\n#define bSpecular true\n#define _PC true\n", 0), 0u) << code;
    EXPECT_NE(code.find("void vh_base()"), std::string::npos);
    // Stored strings count their terminating zero: "vs_3_0" has six characters and takes 7 bytes.
    EXPECT_EQ(in.ReadU32(), 7u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(in.ReadSpan(7)), 7), std::string("vs_3_0", 7));
    // Three entries, although common.fxh is reached twice, directly and through light.fxh: a file
    // is listed once, and the program's own source is listed too.
    ASSERT_EQ(in.ReadU32(), 3u);
    // Last entry of the list first: the list is sorted by name without case.
    uint32_t sum = 0;
    for (const char* name : {"mesh.vhl", "light.fxh", "common.fxh"}) {
        const ShaderStamp stamp = this->StampOf();
        EXPECT_EQ(in.ReadU32(), stamp.low) << name;
        EXPECT_EQ(in.ReadU32(), stamp.high) << name;
        const uint32_t length = in.ReadU32();
        // "mesh.vhl" has 8 characters, so its stored length is 9.
        EXPECT_EQ(length, std::strlen(name) + 1);
        EXPECT_STREQ(reinterpret_cast<const char*>(in.ReadSpan(length)), name);
        // Each file adds the exclusive or of its two stamp halves. The sum is a 32-bit word that
        // may wrap, and the key wraps with it.
        sum += stamp.low ^ stamp.high;
    }
    // Together these two checks pin the layout: no read went past the end, and no byte follows the
    // last dependency.
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(key, this->AdapterKey() + sum);
    // In memory the list runs upwards by name, the opposite of the order in the file.
    ASSERT_EQ(program->dependencies.GetCount(), 3u);
    EXPECT_STREQ(program->dependencies[0].name, "common.fxh");
    EXPECT_STREQ(program->dependencies[2].name, "mesh.vhl");
}

TYPED_TEST_P(ShaderLoad, SecondLoadReadsTheCacheFileWithoutCompiling)
{
    D3D_Renderer_Z& r = *this->renderer;
    PShaderDecl_Z* program = r.DeclarePixelShader("mesh.phl", "ph_base", {"bBump"});
    ASSERT_NE(r.GetLoadedPixelShader(program), nullptr);
    const std::string written = this->CacheBytes(*program);
    this->Unload(*program);
    // A cached file that the compiler would have produced differently proves it was not compiled:
    // the sources change, yet the stamps (and with them the key) stay.
    this->WriteShader("mesh.phl", "this is not a shader\n");
    // The replaced source includes nothing, so the three dependencies found below can come only
    // from the cache file.
    ASSERT_EQ(r.GetLoadedPixelShader(program), program);
    EXPECT_FALSE(r.GetShaders().CompiledFromSource());
    EXPECT_TRUE(program->IsLoaded());
    EXPECT_STREQ(program->profile, "ps_3_0");
    EXPECT_EQ(program->dependencies.GetCount(), 3u);
    // A load from the cache must leave the file as it was. On the null device a compile would have
    // put the replaced text into it.
    EXPECT_EQ(this->CacheBytes(*program), written);
}

TYPED_TEST_P(ShaderLoad, OutdatedCacheFilesAreCompiledAgainAndOverwritten)
{
    // Each case makes a good cache file outdated in one way, either in the file itself or in a
    // source it depends on. The lambdas capture nothing, so they convert to plain function
    // pointers.
    struct Case {
        const char* what;
        void (*spoil)(ShaderProgramTest<TypeParam>& test, ShaderDecl_Z& program);
    };
    const Case cases[] = {
        {"version 61", [](ShaderProgramTest<TypeParam>& t, ShaderDecl_Z& p) { t.PatchCacheWord(p, 0, 61); }},
        {"another adapter's key",
         [](ShaderProgramTest<TypeParam>& t, ShaderDecl_Z& p) {
             // The key is the second word, at byte 4, behind the version. Adding to the value
             // found there guarantees a different key whatever adapter the test runs on.
             const std::string bytes = t.CacheBytes(p);
             ByteReader in(bytes.data(), bytes.size());
             in.ReadU32();
             t.PatchCacheWord(p, 4, in.ReadU32() + 0x1234);
         }},
        {"an include touched", [](ShaderProgramTest<TypeParam>& t, ShaderDecl_Z&) { t.Touch("common.fxh", 60); }},
    };
    // As after a reload request, every stamp comes from the file system.
    this->renderer->GetShaders().Files().SwitchCachesOff();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round starts with the include at its base stamp, so the touched include of one case
        // can't leak into another.
        this->Touch("common.fxh", 0);
        D3D_Renderer_Z& r = *this->renderer;
        VShaderDecl_Z* program = r.DeclareVertexShader("mesh.vhl", "vh_base");
        ASSERT_NE(r.GetLoadedVertexShader(program), nullptr);
        this->Unload(*program);
        c.spoil(*this, *program);
        ASSERT_NE(r.GetLoadedVertexShader(program), nullptr);
        EXPECT_TRUE(r.GetShaders().CompiledFromSource());
        ShaderCacheRecord record;
        const std::string bytes = this->CacheBytes(*program);
        // The overwritten file must parse, and its key must agree with the stamps it lists. After
        // the touched include this holds only if the new stamp was written as well.
        ASSERT_EQ(ParseShaderCache(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), record),
                  ShaderCacheStatus::Ok);
        EXPECT_EQ(record.key, this->AdapterKey() + SumShaderStamps(record.dependencies));
        // Written fresh, the file now loads without compiling.
        this->Unload(*program);
        ASSERT_NE(r.GetLoadedVertexShader(program), nullptr);
        EXPECT_FALSE(r.GetShaders().CompiledFromSource());
        // The next round declares the program again instead of using this pointer beyond the
        // release.
        r.GetShaders().ReleaseAll();
    }
}

TYPED_TEST_P(ShaderLoad, AnEmptyProfileListFailsProgramsWithoutCompiling)
{
    D3D_Renderer_Z& r = *this->renderer;
    // With no profile to try, the load has to fail before it reaches the device, which the
    // unchanged call count shows.
    r.GetPixelProfiles().Clear();
    const int callsBefore = this->CreateProgramCalls();
    PShaderDecl_Z* program = r.DeclarePixelShader("mesh.phl", "ph_base");
    EXPECT_EQ(r.GetLoadedPixelShader(program), nullptr);
    EXPECT_TRUE(program->failed);
    EXPECT_FALSE(this->HasCacheFile(*program));
    EXPECT_EQ(this->CreateProgramCalls(), callsBefore);
    // Failed stays failed until a release, even when a profile comes back.
    r.GetPixelProfiles().Add(ShaderProfile::Named("ps_3_0"));
    EXPECT_EQ(r.GetLoadedPixelShader(program), nullptr);
    // Release clears the failure mark, so the next request tries again and now finds the profile
    // added above.
    program->Release();
    EXPECT_EQ(r.GetLoadedPixelShader(program), program);
}

TYPED_TEST_P(ShaderLoad, AMissingSourceFailsEveryProfile)
{
    D3D_Renderer_Z& r = *this->renderer;
    // A second profile makes the load go on after the first has failed. The name left in the
    // declaration is the last one tried, which shows that the whole list was walked.
    r.GetPixelProfiles().Add(ShaderProfile::Named("ps_2_0"));
    PShaderDecl_Z* program = r.DeclarePixelShader("nothere.phl", "ph_base");
    // Declaring doesn't need the source file; its absence shows only when the program is loaded.
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(r.GetLoadedPixelShader(program), nullptr);
    EXPECT_TRUE(program->failed);
    EXPECT_STREQ(program->profile, "ps_2_0");
    EXPECT_FALSE(this->HasCacheFile(*program));
}

TYPED_TEST_P(ShaderLoad, CompileAtOnceLoadsAtDeclaration)
{
    D3D_Renderer_Z& r = *this->renderer;
    // The renderer may already hold pixel programs, so the positions below are counted from here.
    const uint32_t declaredByTable = r.GetShaders().PixelCount();
    PShaderDecl_Z* program = r.DeclarePixelShader("mesh.phl", "ph_base", {"bCompil+bOmni"});
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->IsLoaded());
    // bCompil only asks for the load at declaration and stays out of the flag text:
    // "bCompil+bOmni" leaves "bOmni#".
    EXPECT_STREQ(program->flagText, "bOmni#");
    // A failed load at declaration returns null, yet the declaration keeps its place in the list,
    // marked as failed. The count therefore grows by two and the failed entry is the second.
    EXPECT_EQ(r.DeclarePixelShader("nothere.phl", "ph_base", {"bCompil"}), nullptr);
    ASSERT_EQ(r.GetShaders().PixelCount(), declaredByTable + 2);
    EXPECT_TRUE(r.GetShaders().PixelAt(declaredByTable + 1).failed);
}

TYPED_TEST_P(ShaderLoad, NoPartialPrecisionConcernsPixelProgramsOnly)
{
    D3D_Renderer_Z& r = *this->renderer;
    PShaderDecl_Z* plain = r.DeclarePixelShader("plain.phl", "ph_plain");
    // The same source and entry point as the program above, so the flag alone accounts for the
    // different options.
    PShaderDecl_Z* full = r.DeclarePixelShader("plain.phl", "ph_plain", {"bNoPartialPrecision"});
    VShaderDecl_Z* vertex = r.DeclareVertexShader("mesh.vhl", "vh_base");
    ASSERT_NE(r.GetLoadedPixelShader(plain), nullptr);
    ASSERT_NE(r.GetLoadedPixelShader(full), nullptr);
    ASSERT_NE(r.GetLoadedVertexShader(vertex), nullptr);
    EXPECT_EQ(plain->compileOptions, ShaderDecl_Z::kOptionLegacyCompiler | ShaderDecl_Z::kOptionPartialPrecision);
    EXPECT_EQ(full->compileOptions, ShaderDecl_Z::kOptionLegacyCompiler);
    // The vertex program was declared without the flag and still has no partial precision option.
    EXPECT_EQ(vertex->compileOptions, ShaderDecl_Z::kOptionLegacyCompiler);
}

TYPED_TEST_P(ShaderLoad, UpdateResourceReleasesExactlyTheChangedProgramsAndTheyCompileAgain)
{
    D3D_Renderer_Z& r = *this->renderer;
    VShaderDecl_Z* mesh = r.DeclareVertexShader("mesh.vhl", "vh_base");
    PShaderDecl_Z* meshPixel = r.DeclarePixelShader("mesh.phl", "ph_base");
    PShaderDecl_Z* plain = r.DeclarePixelShader("plain.phl", "ph_plain");
    ASSERT_NE(r.GetLoadedVertexShader(mesh), nullptr);
    ASSERT_NE(r.GetLoadedPixelShader(meshPixel), nullptr);
    ASSERT_NE(r.GetLoadedPixelShader(plain), nullptr);
    // Nothing has changed on disk, so this request releases nothing. It does switch the file
    // caches off, and from then on a changed stamp can be seen.
    r.UpdateResource();
    EXPECT_TRUE(mesh->IsLoaded() && meshPixel->IsLoaded() && plain->IsLoaded());
    EXPECT_FALSE(r.GetShaders().Files().CachesOn());

    this->Touch("common.fxh", 120);     // reached by both mesh programs, through light.fxh too
    r.UpdateResource();
    EXPECT_FALSE(mesh->IsLoaded());
    EXPECT_FALSE(meshPixel->IsLoaded());
    // plain.phl includes nothing, so a change to common.fxh can't reach it.
    EXPECT_TRUE(plain->IsLoaded());
    // Releasing also empties the register table; no register of the old program may survive into
    // the next load.
    EXPECT_EQ(meshPixel->registers.textureKind[0], -1);
    ASSERT_NE(r.GetLoadedPixelShader(meshPixel), nullptr);
    // The cache file still exists, but its key was made from the old stamp of common.fxh, so the
    // program has to be compiled.
    EXPECT_TRUE(r.GetShaders().CompiledFromSource());
    ASSERT_NE(r.GetLoadedVertexShader(mesh), nullptr);
    EXPECT_TRUE(r.GetShaders().CompiledFromSource());
    // The programs now carry the new stamp, so a further request finds no difference. Without that
    // update each request would release them again.
    r.UpdateResource();
    EXPECT_TRUE(mesh->IsLoaded() && meshPixel->IsLoaded() && plain->IsLoaded());
}

TYPED_TEST_P(ShaderLoad, CloseReleasesEveryProgramAndSwitchesTheCachesOff)
{
    D3D_Renderer_Z& r = *this->renderer;
    PShaderDecl_Z* program = r.DeclarePixelShader("plain.phl", "ph_plain");
    ASSERT_NE(r.GetLoadedPixelShader(program), nullptr);
    r.Close();
    // Close empties the list of declarations, so the test asks the renderer and no longer touches
    // the pointer it got before.
    EXPECT_EQ(r.GetShaders().PixelCount(), 0u);
    EXPECT_FALSE(r.GetShaders().Files().CachesOn());
}

// GoogleTest needs each case of the suite named here; one left out is reported as an error when
// the test program runs.
REGISTER_TYPED_TEST_SUITE_P(ShaderLoad, FirstLoadCompilesAndWritesTheCacheFileFieldByField,
                            SecondLoadReadsTheCacheFileWithoutCompiling,
                            OutdatedCacheFilesAreCompiledAgainAndOverwritten,
                            AnEmptyProfileListFailsProgramsWithoutCompiling, AMissingSourceFailsEveryProfile,
                            CompileAtOnceLoadsAtDeclaration, NoPartialPrecisionConcernsPixelProgramsOnly,
                            UpdateResourceReleasesExactlyTheChangedProgramsAndTheyCompileAgain,
                            CloseReleasesEveryProgramAndSwitchesTheCachesOff);
