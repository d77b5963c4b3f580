/*
 * Takes a shader record from loaded back to declared or blank, and derives compile options from
 * stage and flag text. A pixel program's register table follows its device program: bound after a
 * load, cleared on release.
 */
#include "platform/device/ShaderDecl_Z.h"

#include <cstring>

ShaderDecl_Z::~ShaderDecl_Z()
{
    deviceShader.reset();
    dependencies.Realloc(0);
}

void ShaderDecl_Z::Release()
{
    dependencies.Clear();
    failed = false;
    deviceShader.reset();
}

void ShaderDecl_Z::BindConstants()
{
}

void ShaderDecl_Z::Reset()
{
    // This call is virtual, so resetting a pixel record clears its register table too.
    Release();
    flagText[0] = entryPoint[0] = sourceName[0] = profile[0] = cacheName[0] = '\0';
    variantKey = 0;
    useCount = 0;
    compileOptions = 0;
}

void PShaderDecl_Z::Release()
{
    ShaderDecl_Z::Release();
    registers.Clear();
}

void PShaderDecl_Z::BindConstants()
{
    if (deviceShader != nullptr)
        registers.Bind(*deviceShader);
}

uint32_t ShaderCompileOptions(host::GfxProgramStage stage, const char* flagText)
{
    uint32_t options = ShaderDecl_Z::kOptionLegacyCompiler;
    if (stage == host::GfxProgramStage::Pixel && std::strstr(flagText, "bNoPartialPrecision") == nullptr)
        options |= ShaderDecl_Z::kOptionPartialPrecision;
    return options;
}
