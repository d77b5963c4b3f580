/*
 * Loads the fixture's mesh.phl on OpenGL with different flags and checks the register table filled
 * from the names found in the compiled program. An entry of 0 or more is a register. In the bump
 * map and omni groups a missing name reads -1, but the first entry reads -2 when the whole group
 * is absent.
 */
#include "tests/platform/device/ShaderProgramTest.h"

using ShaderRegistersOnGl = ShaderProgramTest<GlShaderBackend>;

TEST_F(ShaderRegistersOnGl, SamplersAndConstantsOfACompiledProgramFillTheTable)
{
    PShaderDecl_Z* program = renderer->DeclarePixelShader("mesh.phl", "ph_base", {"bBump"});
    ASSERT_NE(renderer->GetLoadedPixelShader(program), nullptr);
    const PixelShaderRegisters& r = program->registers;
    // The source declares sNormal before sDiffuse, so the order here is the table's own. The bump
    // map is a third sampler but takes no slot in this list; it appears only in bumpMap.
    EXPECT_EQ(r.textureKind[0], 0);     // "sDiffuse" first, whatever the stages
    EXPECT_EQ(r.textureKind[1], 3);
    EXPECT_EQ(r.textureKind[2], -1);
    EXPECT_EQ(r.textureRegister[0], program->deviceShader->FindSampler("sDiffuse"));
    EXPECT_EQ(r.textureRegister[1], program->deviceShader->FindSampler("sNormal"));
    EXPECT_EQ(r.diffuse, r.textureRegister[0]);
    EXPECT_EQ(r.bumpMap[0], -1);
    EXPECT_GE(r.bumpMap[1], 0);
    EXPECT_EQ(r.omni[0], -2);
    EXPECT_EQ(r.omni[1], -1);
    EXPECT_EQ(r.omni[2], -1);

    PShaderDecl_Z* omni = renderer->DeclarePixelShader("mesh.phl", "ph_base", {"bOmni"});
    ASSERT_NE(renderer->GetLoadedPixelShader(omni), nullptr);
    EXPECT_GE(omni->registers.omni[0], 0);
    EXPECT_EQ(omni->registers.bumpMap[0], -2);
}

TEST_F(ShaderRegistersOnGl, AReloadWhoseByteCodeLacksANameReadsMinusOneAgain)
{
    PShaderDecl_Z* program = renderer->DeclarePixelShader("mesh.phl", "ph_base", {"bBump"});
    ASSERT_NE(renderer->GetLoadedPixelShader(program), nullptr);
    ASSERT_GE(program->registers.bumpMap[1], 0);
    // The source loses its bump map; the reload request finds the change and releases the program.
    std::string text = shader_fixture::kMeshPixel;
    // Both blocks must go, since using the sampler without its declaration wouldn't compile. The
    // search text runs into the next line to tell the blocks apart, while the 12 characters
    // replaced are just "#ifdef bBump".
    text.replace(text.find("#ifdef bBump\nuniform"), 12, "#ifdef bNever");
    text.replace(text.find("#ifdef bBump\n    colour"), 12, "#ifdef bNever");
    WriteShader("mesh.phl", text, 300);
    renderer->UpdateResource();
    // The release alone has already reset the entry, before any new load.
    EXPECT_EQ(program->registers.bumpMap[1], -1);
    ASSERT_NE(renderer->GetLoadedPixelShader(program), nullptr);
    EXPECT_EQ(program->registers.bumpMap[1], -1);
    // This -2 shows that the table was filled again; the remaining sampler is still found below.
    EXPECT_EQ(program->registers.bumpMap[0], -2);
    EXPECT_EQ(program->registers.textureKind[1], 3);
}
