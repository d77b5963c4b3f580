/*
 * Passes shader and vertex layout requests from the renderer to its registries. The shader calls
 * build a fresh target from the current device, adapter and profiles, so the registry is told on
 * every call what it works for. Layouts go to a separate registry that needs a live device.
 */
#include "platform/device/D3D_Renderer_Z.h"

#include <vector>

ShaderTarget D3D_Renderer_Z::GetShaderTarget() const
{
    ShaderTarget target;
    target.device = device.get();
    target.adapterKey = ShaderRegistry::AdapterKey(adapterIdentifier);
    // The target only borrows these profiles and the device, so it must not outlive the renderer.
    target.pixelProfiles = &pixelProfiles;
    target.vertexProfiles = &vertexProfiles;
    return target;
}

PShaderDecl_Z* D3D_Renderer_Z::DeclarePixelShader(const char* source, const char* entryPoint,
                                                  std::initializer_list<const char*> flags)
{
    // Copies the pointers, not the characters: this list is gone once the call returns.
    const std::vector<const char*> list(flags);
    return shaders.DeclarePixelShader(GetShaderTarget(), source, entryPoint, list);
}

VShaderDecl_Z* D3D_Renderer_Z::DeclareVertexShader(const char* source, const char* entryPoint,
                                                   std::initializer_list<const char*> flags)
{
    const std::vector<const char*> list(flags);
    return shaders.DeclareVertexShader(GetShaderTarget(), source, entryPoint, list);
}

VertexDeclRegistry::Entry* D3D_Renderer_Z::DeclareVertexDecl(std::span<const VertexElement9> list, const char* name)
{
    // The registry takes the device by reference, so a null one has to stop here.
    if (device == nullptr)
        return nullptr;
    return &vertexDecls.DeclareVertexDecl(*device, list, name);
}

PShaderDecl_Z* D3D_Renderer_Z::GetLoadedPixelShader(PShaderDecl_Z* program)
{
    return shaders.GetLoadedPixelShader(GetShaderTarget(), program);
}

VShaderDecl_Z* D3D_Renderer_Z::GetLoadedVertexShader(VShaderDecl_Z* program)
{
    return shaders.GetLoadedVertexShader(GetShaderTarget(), program);
}

void D3D_Renderer_Z::UpdateResource()
{
    // The mutex is handed over unlocked; nothing here holds it.
    shaders.UpdateResource(rendererLock);
}
