/*
 * Swaps process-wide state for a tool's own renderer, then loads the programs of its shader table
 * one by one and tallies the results. The constructor installs the host file layer and saves the
 * global arguments, Open changes those arguments and creates the device, and the destructor puts
 * both back. CompileShaderTable walks the table that device creation built, sharing one seen set
 * between vertex and pixel programs.
 */
#include "tools/shader/ShaderTableCompile.h"

#include "tools/shader/ShaderKeyVisit.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

GlShaderTable::GlShaderTable()
{
    previousFiles = SetPlatformFile(&files);
    std::memcpy(savedArguments, gData.arguments, sizeof savedArguments);
}

GlShaderTable::~GlShaderTable()
{
    // The renderer is destroyed here by hand: as a member it would otherwise outlive this body,
    // and with it the file layer and arguments put back below.
    renderer->Close();
    renderer.reset();
    SetPlatformFile(previousFiles);
    std::memcpy(gData.arguments, savedArguments, sizeof savedArguments);
}

bool GlShaderTable::Open(const std::string& shaderFolder, const std::string& cacheFolder, int32_t width, int32_t height)
{
    gData.ParseCommandLine("-W");
    D3D_Renderer_Z::Environment env;
    env.adapters = &adapters;
    env.wait = [](uint32_t) {};
    env.shaderFolder = shaderFolder;
    env.shaderCacheFolder = cacheFolder;
    if (!env.shaderCacheFolder.empty() && env.shaderCacheFolder.back() != '/')
        env.shaderCacheFolder += '/';
    renderer->SetEnvironment(env);
    return renderer->CreateDevice(width, height, 0, true);
}

namespace {

// Loads one program once; the cache tells whether the registry read it or compiled it.
template <class Decl, class Load>
void LoadShaderOfTable(Decl* program, std::unordered_set<const void*>& seen, ShaderRegistry& shaders,
                       ShaderCompileReport& report, uint32_t& count, Load&& load)
{
    // Sets can share a program; its first visit settles it, so a failed one is neither retried nor
    // listed twice.
    if (program == nullptr || !seen.insert(program).second)
        return;
    ++count;
    if (program->IsLoaded()) {
        ++report.loadedAtCreation;
        return;
    }
    if (!load(*program)) {
        report.failures.emplace_back(program->cacheName);
        return;
    }
    if (shaders.CompiledFromSource())
        ++report.compiled;
    else
        ++report.fromCache;
    // The table only checks and caches each program: dropping its device program at once keeps the
    // driver's memory flat over thousands of them, and each compile fast.
    program->Release();
}

} // namespace

ShaderCompileReport CompileShaderTable(D3D_Renderer_Z& renderer, const std::vector<int32_t>& modes)
{
    ShaderCompileReport report;
    ShaderRegistry& shaders = renderer.GetShaders();
    const ShaderTarget target = renderer.GetShaderTarget();
    std::unordered_set<const void*> seen;
    VisitShaderKeys(renderer.GetShaderSets().FirstTopNode(), [&](const std::vector<int32_t>& path, const ShaderSet& set) {
        // Takes full keys of five parts, whose first part is the lighting mode: with modes {2},
        // the path {2, 0, 1, 0, 3} passes and {1, 0, 1, 0, 3} does not.
        if (path.size() != 5 || (!modes.empty() && std::find(modes.begin(), modes.end(), path[0]) == modes.end()))
            return;
        for (int32_t pass = 0; pass < set.passCount; ++pass) {
            LoadShaderOfTable(set.vertexPrograms[pass], seen, shaders, report, report.vertexPrograms,
                              [&](VShaderDecl_Z& p) { return shaders.LoadVertexShader(target, p); });
            LoadShaderOfTable(set.pixelPrograms[pass], seen, shaders, report, report.pixelPrograms,
                              [&](PShaderDecl_Z& p) { return shaders.LoadPixelShader(target, p); });
        }
    });
    std::sort(report.failures.begin(), report.failures.end());
    return report;
}
