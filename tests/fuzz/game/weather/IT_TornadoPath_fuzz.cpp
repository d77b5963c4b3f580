#include "game/weather/IT_TornadoPath.h"
#include "game/weather/IT_TornadoPathMove.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

template <class T>
BaseObject_Z* MakeTornadoPathFuzzObject()
{
    return new T;
}

// A path node and one point node, made once; each input gives both their parameter texts.
struct TornadoPathFuzzScene {
    Mat4x4Buffer_Z matrices;
    ClassManager_Z classes;
    Node_Z* path = nullptr;
    Node_Z* point = nullptr;
    UserDefine_Z* pathText = nullptr;
    UserDefine_Z* pointText = nullptr;

    TornadoPathFuzzScene()
    {
        gData.matrixBuffer1 = &matrices;
        classes.Init();
        gData.classManager = &classes;
        classes.RegisterClass(nullptr, "Node_Z", &MakeTornadoPathFuzzObject<Node_Z>);
        classes.RegisterClass(nullptr, "UserDefine_Z", &MakeTornadoPathFuzzObject<UserDefine_Z>);
        path = static_cast<Node_Z*>(classes.NewObjectAutoName("Node_Z").Get());
        point = static_cast<Node_Z*>(classes.NewObjectAutoName("Node_Z").Get());
        pathText = static_cast<UserDefine_Z*>(classes.NewObjectAutoName("UserDefine_Z").Get());
        pointText = static_cast<UserDefine_Z*>(classes.NewObjectAutoName("UserDefine_Z").Get());
        path->linkedObject = pathText;
        point->linkedObject = pointText;
        point->SetPosition(Vec3f(10.0f, 0.0f, 20.0f));
        point->Update();
    }
};

} // namespace

// Arbitrary parameter texts for a tornado path and one of its points, split at the first 0x01 byte:
// the path's distance and speed and the point's speed are read, the point keeps its position.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TornadoPathFuzzScene scene;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t cut = all.find('\x01');
    scene.pathText->SetText(all.substr(0, cut));
    scene.pointText->SetText(cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1));
    float playerDistance = 0.0f;
    float speed = 0.0f;
    IT_TornadoPath::ReadParameters(scene.path, playerDistance, speed);
    const IT_TornadoPathMove::PathPoint p = IT_TornadoPathMove::PointOf(*scene.point);
    if (p.x != 10.0f || p.z != 20.0f)
        __builtin_trap();
    return 0;
}
