// Arbitrary text as a creature scene: a refused text leaves the scene as it was with a ">?" error;
// an accepted one has timed lines in time order, each naming one of its creatures, with slots in
// range, message keys below 1024, positive frame times and parameter lines that are "PutParameter"
// lines. The same text as a camera scene: refused with a ">?" error and the scene as it was, or
// accepted with timed commands in time order, foci that name its objects and parameter entries
// within the vehicle's block.

#include "tools/player/CameraScene.h"
#include "tools/player/CreatureScene.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void CheckCameraScene(const std::string& text)
{
    CameraScene scene;
    scene.frameCount = -7;
    std::string error;
    if (!CameraScene::Parse(text, scene, error)) {
        if (scene.frameCount != -7 || error.rfind(">?", 0) != 0)
            std::abort();
        return;
    }
    float last = 0.0f;
    for (const CameraScene::Timed& t : scene.timed) {
        for (const std::string* name : {&t.focusA, &t.focusB})
            if (!name->empty() && std::none_of(scene.objects.begin(), scene.objects.end(),
                                               [&](const CameraScene::Object& o) { return o.name == *name; }))
                std::abort();
        if (t.time < last || t.code < 0 || t.code > 99)
            std::abort();
        last = t.time;
    }
    for (const CameraScene::Param& p : scene.params)
        if (p.entry < 0 || p.entry >= 677)
            std::abort();
    CameraScene::ParseTrace(text, scene, error);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CheckCameraScene(std::string(reinterpret_cast<const char*>(data), size));
    CreatureScene scene;
    scene.frameCount = -7;
    std::string error;
    if (!CreatureScene::Parse(std::string(reinterpret_cast<const char*>(data), size), scene, error)) {
        if (scene.frameCount != -7 || error.rfind(">?", 0) != 0)
            std::abort();
        return 0;
    }
    if (scene.frameTime <= 0.0f || scene.frameCount < 1)
        std::abort();
    float last = 0.0f;
    for (const CreatureScene::Timed& t : scene.timed) {
        const bool named = std::any_of(scene.creatures.begin(), scene.creatures.end(),
                                       [&](const CreatureScene::Creature& c) { return c.name == t.creature; });
        if (!named || t.time < last || t.slot < 0 || t.slot >= 20 || t.key < 0 || t.key >= 1024)
            std::abort();
        last = t.time;
    }
    for (const std::string& line : scene.parameterLines)
        if (line.rfind("PutParameter ", 0) != 0)
            std::abort();
    return 0;
}
