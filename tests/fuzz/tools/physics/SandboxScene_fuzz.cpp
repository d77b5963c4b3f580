// Arbitrary text as a physics sandbox scene: a refused text leaves the scene as it was and names
// its line; an accepted one has a frame line and bodies of at least one part, with sizes above 0 and
// modes 0 to 7.

#include "tools/physics/PhysSandbox.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SandboxScene scene;
    scene.frameCount = -7;
    std::string error;
    if (!SandboxScene::Parse(std::string(reinterpret_cast<const char*>(data), size), scene, error)) {
        if (scene.frameCount != -7 || !scene.bodies.empty() || error.empty())
            std::abort();
        return 0;
    }
    if (scene.frameCount < 1 || !(scene.frameTime > 0.0f))
        std::abort();
    for (const SandboxBodyDesc& body : scene.bodies) {
        if (body.parts.empty() || body.mode < 0 || body.mode > 7)
            std::abort();
        for (const SandboxPart& part : body.parts)
            if (!(part.size.x > 0.0f))
                std::abort();
    }
    return 0;
}
