/*
 * Sets up the drawing device for a tool scene and makes plain bitmaps for it. Open chooses the
 * null or the OpenGL adapters, hands them to the renderer in an environment, and only then creates
 * the device, links the scene and shapes viewport 0. Look may follow at any time, since it only
 * writes the link's camera, which the viewports read. The destructor undoes Open.
 */
#include "tools/weather/FxSceneDevice.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/PlatformFile.h"
#include "tools/bigfile/BigFileManifest.h"

#include <string>

FxSceneDevice::~FxSceneDevice()
{
    // Closing comes first, so the renderer still works with the files Open installed. A null
    // previousFiles means there is nothing to put back.
    renderer.Close();
    if (previousFiles != nullptr)
        SetPlatformFile(previousFiles);
}

bool FxSceneDevice::Open(bool gl, int32_t width, int32_t height)
{
    gData.ParseCommandLine("-W");
    D3D_Renderer_Z::Environment env;
    env.wait = [](uint32_t) {};
    env.adapters = &nullAdapters;
    if (gl) {
        previousFiles = SetPlatformFile(&files);
        env.adapters = &glAdapters;
        env.shaderFolder = FXTOOL_SHADER_FOLDER;
        // Without the high dynamic range's exposure the colours come out as they are drawn.
        uint8_t bytes[Options::kFileBytes] = {};
        options.ReadFileBytes(bytes, sizeof bytes);
        env.options = &options;
    }
    renderer.SetEnvironment(env);
    if (!renderer.CreateDevice(width, height, 0, true))
        return false;
    renderer.SetSceneObjectLink(&link);
    Viewport_Z& viewport = renderer.GetViewport(0);
    viewport.SetRect(0, 0, width, height);
    viewport.projection[Viewport_Z::kScreenScaleX] = 1.0f;
    viewport.projection[Viewport_Z::kScreenScaleY] = 0.75f;
    return true;
}

void FxSceneDevice::Look(const Vec3f& eye, float farPlane)
{
    link.camera.eye = eye;
    link.camera.cameraMatrix.SetTranslation(eye);
    link.camera.worldMatrix.SetTranslation(eye);
    link.camera.farPlane = farPlane;
}

Handle_Z MakeFilledBitmap(ClassManager_Z& classes, const char* fill)
{
    BigFileManifest manifest;
    std::string error;
    // With fill "1 1 1 1" the object's line ends in "8 8 fill 1 1 1 1".
    if (!manifest.Parse(std::string("block\nobject Bitmap_Z FILLED\n    bitmap BM_8888 8 8 fill ") + fill + "\n", error))
        return Handle_Z();
    const BigFileManifest::Object& texture = manifest.blocks[0].objects[0];
    Handle_Z made = classes.NewObjectAutoName("Bitmap_Z");
    auto* bitmap = dynamic_cast<Bitmap_Z*>(made.Get());
    ByteReader key(texture.key.data(), texture.key.size());
    ByteReader payload(texture.payload.data(), texture.payload.size());
    if (bitmap == nullptr || !bitmap->ReadKey(key) || !bitmap->Load(payload)) {
        // An object that failed to load is deleted, so the caller gets either a loaded bitmap or a
        // null handle.
        if (!made.IsNull())
            classes.Delete(made, false);
        return Handle_Z();
    }
    return made;
}
