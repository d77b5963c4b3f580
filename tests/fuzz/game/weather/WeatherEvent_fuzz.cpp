#include "game/weather/WeatherEvent.h"

#include "engine/geometry/Spline_Z.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/UserDefine_Z.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

template <class T>
BaseObject_Z* MakeWeatherFuzzObject()
{
    return new T;
}

// A weather volume and a path node, made once: the volume shows a one-box collision volume and the
// path a spline of three knots; each input gives both their parameter texts.
struct WeatherFuzzScene {
    Mat4x4Buffer_Z matrices;
    ClassManager_Z classes;
    Node_Z* volume = nullptr;
    Node_Z* path = nullptr;
    UserDefine_Z* volumeText = nullptr;
    UserDefine_Z* pathText = nullptr;

    WeatherFuzzScene()
    {
        gData.matrixBuffer1 = &matrices;
        classes.Init();
        gData.classManager = &classes;
        classes.RegisterClass(nullptr, "Node_Z", &MakeWeatherFuzzObject<Node_Z>);
        classes.RegisterClass(nullptr, "UserDefine_Z", &MakeWeatherFuzzObject<UserDefine_Z>);
        classes.RegisterClass(nullptr, "CollisionVol_Z", &MakeWeatherFuzzObject<CollisionVol_Z>);
        classes.RegisterClass(nullptr, "Spline_Z", &MakeWeatherFuzzObject<Spline_Z>);
        auto* box = static_cast<CollisionVol_Z*>(classes.NewObjectAutoName("CollisionVol_Z").Get());
        box->GetData().boxes.push_back({Mat4x4::Identity(), Mat4x4::Identity()});
        auto* spline = static_cast<Spline_Z*>(classes.NewObjectAutoName("Spline_Z").Get());
        const Vec3f knots[] = {{0.0f, 0.0f, 0.0f}, {50.0f, 0.0f, 10.0f}, {100.0f, 5.0f, 0.0f}};
        spline->BuildFromPoints(knots, 3);
        volume = static_cast<Node_Z*>(classes.NewObjectAutoName("Node_Z").Get());
        volume->SetObject(box);
        path = static_cast<Node_Z*>(classes.NewObjectAutoName("Node_Z").Get());
        path->SetObject(spline);
        volumeText = static_cast<UserDefine_Z*>(classes.NewObjectAutoName("UserDefine_Z").Get());
        pathText = static_cast<UserDefine_Z*>(classes.NewObjectAutoName("UserDefine_Z").Get());
        volume->linkedObject = volumeText;
        path->linkedObject = pathText;
    }
};

} // namespace

// Arbitrary parameter texts for the volume and its path, split at the first 0x01 byte; the event is
// set up and aged over its whole path: its place stays a finite point.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static WeatherFuzzScene scene;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const size_t cut = all.find('\x01');
    scene.volumeText->SetText(all.substr(0, cut));
    scene.pathText->SetText(cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1));
    scene.volume->flags &= ~Node_Z::kHidden;
    WeatherEvent event;
    event.Setup(PathReference::FromNode(scene.path->GetHandle()), scene.volume->GetHandle(), nullptr);
    for (const float dt : {0.0f, 1.0f, 1000.0f, 1e30f}) {
        event.Update(dt, nullptr);
        if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y) || !std::isfinite(event.position.z))
            __builtin_trap();
    }
    float matrix[4][4];
    if (!event.GetMatrix(matrix))
        __builtin_trap();
    return 0;
}
