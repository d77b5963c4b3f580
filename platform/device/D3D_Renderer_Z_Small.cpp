/*
 * Holds the renderer's small adapters: the gamma ramp, camera parameters in the device's vertical
 * direction, and mesh reordering. The gamma setters all end in one path that stores three values
 * and sends a ramp built from them.
 */
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/GammaRamp.h"
#include "platform/device/MeshOptimize.h"

void D3D_Renderer_Z::SetGammaRamp(float newBrightness, float newContrast, float newGamma)
{
    brightness = newBrightness;
    contrast = newContrast;
    gammaValue = newGamma;
    SendGammaRamp();
}

void D3D_Renderer_Z::SendGammaRamp()
{
    // Without a device the three values are still stored, so a later send with a device uses them.
    if (device)
        device->SetGammaRamp(BuildGammaRamp(brightness, contrast, gammaValue));
}

void D3D_Renderer_Z::SetBrightness(float value)
{
    // Passing the two stored values back keeps them unchanged while the ramp is rebuilt from all
    // three.
    SetGammaRamp(value, contrast, gammaValue);
}

void D3D_Renderer_Z::SetContrast(float value)
{
    SetGammaRamp(brightness, value, gammaValue);
}

void D3D_Renderer_Z::SetGamma(float value)
{
    SetGammaRamp(brightness, contrast, value);
}

// The device's vertical axis runs down the screen, the engine's up.
void D3D_Renderer_Z::GetCameraParams(CameraParams& out)
{
    Renderer_Z::GetCameraParams(out);
    out.values[1] = -out.values[1];
}

bool D3D_Renderer_Z::GetViewportCameraParams(int32_t index, CameraParams& out)
{
    // Each failed check returns before the first write, so on false the caller's values are
    // untouched.
    if (index < 0 || index >= kViewportCount || gData.classManager == nullptr)
        return false;
    const Viewport_Z& viewport = viewports[index];
    if (gData.classManager->Resolve(viewport.camera) == nullptr)
        return false;
    out.values[0] = viewport.projection[Viewport_Z::kScreenScaleX];
    // Negated for the same reason as in GetCameraParams, so both sources agree on the vertical
    // direction.
    out.values[1] = -viewport.projection[Viewport_Z::kScreenScaleY];
    out.values[2] = 1.0f;
    out.values[3] = viewport.centreX;
    out.values[4] = viewport.centreY;
    return true;
}

void D3D_Renderer_Z::OptimizeVertices(const uint16_t* faces, int32_t faceCount, int32_t vertexCount, bool indices32,
                                      uint32_t* remap)
{
    // Uses no renderer state, so it works without a device.
    OptimizeMeshVertices(faces, faceCount, vertexCount, indices32, remap);
}

void D3D_Renderer_Z::OptimizeFaces(const uint16_t* faces, int32_t faceCount, int32_t vertexCount, bool indices32,
                                   uint32_t* remap)
{
    OptimizeMeshFaces(faces, faceCount, vertexCount, indices32, remap);
}
