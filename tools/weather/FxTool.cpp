#include "tools/weather/FxTool.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "game/agents/LocalPlayerSource.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsRibbonTrail_G.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "platform/device/NullAdapterSource.h"
#include "platform/host/gfx/NullRecorder.h"
#include "tools/weather/FxScene.h"

#include <cstdarg>
#include <cstdio>
#include <fstream>
#include <locale>
#include <map>
#include <sstream>
#include <utility>

namespace {

constexpr float kFrameTime = 1.0f / 30.0f;
constexpr int32_t kShotWidth = 160;
constexpr int32_t kShotHeight = 120;

[[gnu::format(printf, 2, 3)]] void Line(std::string& out, const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    out += buffer;
    out += '\n';
}

int Fail(std::string& error, const std::string& what, bool withUsage)
{
    error += ">? fxtool: " + what + "\n";
    if (withUsage)
        error += FxToolUsage();
    return kFxToolBadLine;
}

bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

/// A record as the renderer took it, with the draw state it copied.
struct SeenRecord {
    const PrimitiveRecord* primitive;
    uint8_t layer, drawKind, passValue, subKind;
    uint16_t flags;
    float depth;
};

/// The device renderer, remembering every record it is given.
class SeeingRenderer : public D3D_Renderer_Z {
public:
    int32_t BeginDrawRecord(PrimitiveRecord* primitive, uint8_t option) override
    {
        const DrawState& s = GetDrawState();
        seen.push_back({primitive, option, s.drawKind, s.passValue, s.subKind, s.renderStateMask, s.depthKey});
        return D3D_Renderer_Z::BeginDrawRecord(primitive, option);
    }
    std::vector<SeenRecord> seen;
};

/// The local player of a scene: only a camera node.
class SceneCamera : public LocalPlayerSource {
public:
    SceneCamera() { Install(this); }
    ~SceneCamera() override { Install(nullptr); }
    bool HasPlayer() override { return true; }
    Node_Z* GetModelNode() override { return nullptr; }
    const ControlRecord* GetControlState() override { return nullptr; }
    BoostGauge* GetBoostGauge() override { return nullptr; }
    uint8_t GetGameplaySuspended() override { return 0; }
    IT_Dyn_VehicleMove_G* GetVehicleMove() override { return nullptr; }
    bool ReadVehicle(LocalVehicleReading&) override { return false; }
    bool ReadVehicleState(LocalVehicleStateRecord&) override { return false; }
    float GetVehicleFloat(int32_t) override { return 0.0f; }
    bool GetWheelCompression(int32_t, float&) override { return false; }
    Handle_Z GetVehicleHandle() override { return Handle_Z(); }
    bool ReadVehicleAgent(LocalVehicleAgentReading&) override { return false; }
    Manipulator_Z* GetCameraManipulator() override { return nullptr; }
    Camera_Z* GetCameraObject() override { return nullptr; }
    Node_Z* GetCameraNode() override { return &node; }

    /// The node matrix pool of the scene, in its slot until the node has gone.
    struct Pool {
        Mat4x4Buffer_Z matrices;
        Mat4x4Buffer_Z* previous = std::exchange(gData.matrixBuffer1, &matrices);
        ~Pool() { gData.matrixBuffer1 = previous; }
    } pool;
    Node_Z node;
};

int PassOf(const SeenRecord& r)
{
    if (r.drawKind == SpecialEffectsManager_G::kTrackPass)
        return 1;
    if (r.drawKind == SpecialEffectsManager_G::kProjectionPass)
        return 4;
    return r.subKind == 3 ? 3 : 2;
}

void PrintPasses(const std::vector<SeenRecord>& seen, std::string& out)
{
    for (int pass = 1; pass <= 4; ++pass) {
        int32_t count = 0;
        for (const SeenRecord& r : seen)
            count += PassOf(r) == pass ? 1 : 0;
        Line(out, "  pass %d records %d", pass, count);
        for (const SeenRecord& r : seen) {
            if (PassOf(r) != pass)
                continue;
            const PrimitiveRecord& p = *r.primitive;
            Line(out, "   kind %u state %u layer %u flags 0x%x depth %g %s start %u vertices %u triangles %u stride %u",
                 r.drawKind, r.passValue, r.layer, r.flags, static_cast<double>(r.depth),
                 p.primitiveType == PrimitiveRecord::kTriangleStrip ? "strip" : "list", p.vertexStart, p.vertexCount,
                 p.primitiveCount, p.stride);
        }
    }
}

/// The world objects a scene needs: class manager, console, materials.
struct SceneWorld {
    ClassManager_Z classes;
    Console_Z console;
    SceneWorld()
    {
        classes.Init();
        gData.classManager = &classes;
        console.Init();
        gData.console = &console;
        classes.RegisterClass(nullptr, "Material_Z", &Construct<Material_Z>);
    }
    ~SceneWorld()
    {
        gData.console = nullptr;
        gData.classManager = nullptr;
    }
};

int RunFrames(const FxScene& scene, int32_t frames, const std::string& glOut, std::string& out, std::string& error)
{
    if (!glOut.empty())
        return Fail(error, "--gl: the headless device frame is not built yet", false);
    SceneWorld world;
    host::NullRecorder recorder;
    NullAdapterSource adapters(recorder);
    SeeingRenderer renderer;
    gData.ParseCommandLine("-W");
    D3D_Renderer_Z::Environment env;
    env.adapters = &adapters;
    env.wait = [](uint32_t) {};
    renderer.SetEnvironment(env);
    if (!renderer.CreateDevice(kShotWidth, kShotHeight, 0, true)) {
        error += ">? fxtool: the null device could not be made\n";
        return kFxToolFailed;
    }
    gData.renderer = &renderer;
    int32_t viewports = 1;
    Vec3f camera;
    for (const FxSceneLine& line : scene.lines) {
        if (line.keyword == "viewports")
            viewports = static_cast<int32_t>(std::fmin(std::fmax(line.numbers[0], 1.0f), 4.0f));
        if (line.keyword == "camera")
            camera = Vec3f(line.numbers[0], line.numbers[1], line.numbers[2]);
    }
    int result = kFxToolOk;
    {
        SceneCamera player;
        Mat4x4 at = Mat4x4::Identity();
        at.SetTranslation(camera);
        player.node.SetWorldMatrix(at);
        SpecialEffectsManager_G manager;
        manager.Init();
        for (const FxSceneLine& line : scene.lines)
            if (line.keyword == "material")
                manager.fxMaterials.push_back(
                    {world.classes.NewObjectAutoName("Material_Z"),
                     {line.numbers[0], line.numbers[1], line.numbers[2], line.numbers[3]}});
        BuildFxScene(scene, manager);
        for (int32_t frame = 0; frame < frames; ++frame) {
            for (const FxSceneLine& line : scene.lines)
                if (line.keyword == "console" && static_cast<int32_t>(line.numbers[0]) == frame)
                    Line(out, "console %s %s", line.text.c_str(), world.console.ExecLine(line.text.c_str()) ? "true" : "false");
            renderer.BeginRender();
            manager.Update(kFrameTime);
            Line(out, "frame %d clock %.4f", frame, static_cast<double>(manager.fxClock));
            for (int32_t v = 0; v < viewports; ++v) {
                DrawContext view;
                view.viewportIndex = v;
                view.viewMatrix.SetTranslation(-camera);
                renderer.seen.clear();
                manager.Draw(view);
                Line(out, " viewport %d", v);
                PrintPasses(renderer.seen, out);
            }
            renderer.seen.clear();
            renderer.EndRender(kFrameTime);
        }
        for (const FxMaterialEntry& entry : manager.fxMaterials)
            world.classes.Delete(entry.material, false);
    }
    renderer.Close();
    gData.renderer = nullptr;
    return result;
}

int RunPages(const std::string& text, std::string& out, std::string& error)
{
    Renderer_Z renderer;
    Renderer_Z* previous = std::exchange(gData.renderer, &renderer);
    std::string failure;
    {
        SpecialEffectsManager_G manager;
        manager.Init();
        std::map<std::string, std::unique_ptr<SpecialEffectsRibbonTrail_G>> records;
        std::istringstream in(text);
        std::string raw;
        int32_t number = 0;
        while (failure.empty() && std::getline(in, raw)) {
            ++number;
            if (const size_t comment = raw.find("//"); comment != std::string::npos)
                raw.erase(comment);
            std::istringstream words(raw);
            std::string keyword;
            std::string name;
            if (!(words >> keyword))
                continue;
            int32_t vertices = 0;
            std::string extra;
            if (keyword == "place" && words >> name >> vertices && !(words >> extra) && vertices > 0 &&
                vertices <= 100000 && records.count(name) == 0) {
                auto record = std::make_unique<SpecialEffectsRibbonTrail_G>();
                record->vertices.SetCount(static_cast<uint32_t>(vertices), false, FxTrailVertex{});
                const bool kept = manager.RegisterGeometry(*record);
                Line(out, "place %s %d %s", name.c_str(), vertices, kept ? "kept" : "refused");
                records[name] = std::move(record);
            } else if (keyword == "release" && words >> name && !(words >> extra) && records.count(name) != 0) {
                manager.UnregisterGeometry(*records[name]);
                Line(out, "release %s", name.c_str());
            } else {
                failure = "line " + std::to_string(number) + ": expected \"place NAME VERTICES\" (a new name) or "
                          "\"release NAME\"";
            }
        }
        if (failure.empty()) {
            manager.BuildPageStrips();
            for (size_t p = 0; p < manager.geometryPages.size(); ++p) {
                Line(out, "page %zu", p);
                for (const FxGeometryRange& r : manager.geometryPages[p].ranges)
                    Line(out, " range %d %d id %d", r.start, r.start + r.count, r.id);
                for (const FxDrawRecord& r : manager.setB[manager.frameSlot])
                    if (r.primitive.vertexBuffer == manager.geometryPages[p].buffer)
                        Line(out, " strip start %u vertices %u", r.primitive.vertexStart, r.primitive.vertexCount);
            }
        }
    }
    gData.renderer = previous;
    if (!failure.empty()) {
        out.clear();
        return Fail(error, failure, false);
    }
    return kFxToolOk;
}

} // namespace

const char* FxToolUsage()
{
    return "usage: fxtool frame SCENE FRAMES [--gl OUT.tga]   runs a scene of test effects for FRAMES frames\n"
           "       fxtool pages SCRIPT                        replays \"place NAME VERTICES\" and \"release NAME\"\n"
           "       fxtool --help | -h\n";
}

int RunFxTool(const std::vector<std::string>& args, std::string& out, std::string& error)
{
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out += FxToolUsage();
        return kFxToolOk;
    }
    if (args.empty())
        return Fail(error, "no command", true);
    std::string text;
    if (args[0] == "pages") {
        if (args.size() != 2)
            return Fail(error, "pages takes a script", true);
        if (!ReadFile(args[1], text))
            return Fail(error, "cannot read " + args[1], false);
        return RunPages(text, out, error);
    }
    if (args[0] != "frame")
        return Fail(error, "unknown command " + args[0], true);
    if (args.size() != 3 && !(args.size() == 5 && args[3] == "--gl"))
        return Fail(error, "frame takes SCENE FRAMES [--gl OUT.tga]", true);
    if (!ReadFile(args[1], text))
        return Fail(error, "cannot read " + args[1], false);
    char* end = nullptr;
    const long frames = std::strtol(args[2].c_str(), &end, 10);
    if (end == args[2].c_str() || *end != '\0' || frames < 1 || frames > 1000)
        return Fail(error, "FRAMES is a count from 1 to 1000: " + args[2], false);
    FxScene scene;
    std::string what;
    if (!scene.Read(text, what))
        return Fail(error, args[1] + " " + what, false);
    return RunFrames(scene, static_cast<int32_t>(frames), args.size() == 5 ? args[4] : std::string(), out, error);
}
