#include "tools/weather/FxTool.h"

#include "engine/kernel/AppendFormat.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/LightData_Z.h"
#include "game/agents/Game_SoundMgr.h"
#include "game/agents/LocalPlayerSource.h"
#include "game/weather/FxColour.h"
#include "game/weather/FxTankReport.h"
#include "game/weather/FxTankSupport.h"
#include "game/weather/FXParticlesDraw_G.h"
#include "game/weather/FxVertexWriters.h"
#include "game/weather/SpecialEffectsParticle_G.h"
#include "game/weather/RoutePath.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsRibbonTrail_G.h"
#include "game/weather/WeatherManager_G.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "tools/weather/FxEmitterRun.h"
#include "tools/weather/FxEmitterScripts.h"
#include "tools/weather/FxKeywordLines.h"
#include "tools/weather/FxParameters.h"
#include "tools/weather/FxScene.h"
#include "tools/weather/FxSceneDevice.h"
#include "tools/weather/FxSceneEmitters.h"
#include "tools/weather/FxStormRun.h"
#include "tools/weather/FxWheelRun.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <locale>
#include <map>
#include <memory>
#include <sstream>
#include <utility>

namespace {

// The fixed step of the frame command, in seconds. The longest run allowed, 1000 frames, therefore
// covers about 33.3 seconds of effect time.
constexpr float kFrameTime = 1.0f / 30.0f;
constexpr int32_t kShotWidth = 160;
constexpr int32_t kShotHeight = 120;

// Appends to error rather than replacing it, and returns kFxToolBadLine so that callers can write
// "return Fail(...)". Callers pass withUsage for a wrongly shaped command line, and leave it out
// when a file or a single value is at fault, where the usage text would bury the message.
int Fail(std::string& error, const std::string& what, bool withUsage)
{
    error += ">? fxtool: " + what + "\n";
    if (withUsage)
        error += FxToolUsage();
    return kFxToolBadLine;
}

// Leaves text untouched when the file cannot be opened. An empty file counts as read and gives an
// empty string, so it is up to the caller's parser to accept or refuse it.
bool ReadFile(const std::string& path, std::string& text)
{
    // Binary mode keeps the bytes as they are, so a file with CR LF line ends reaches the parsers
    // with its CRs on every platform.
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
    // Only the pointer is kept, not a copy of the primitive. RunFrames therefore prints the
    // records straight after the draw that made them and clears the list before the next one.
    const PrimitiveRecord* primitive;
    uint8_t layer, drawKind, passValue, subKind;
    uint16_t flags;
    float depth;
};

/// The device renderer, remembering every record it is given.
class SeeingRenderer : public D3D_Renderer_Z {
public:
    // The state is read before the base class takes the record, so the entry shows what the caller
    // had set. The initialiser follows the field order of SeenRecord: option becomes layer,
    // renderStateMask becomes flags and depthKey becomes depth. Forwarding to the base keeps real
    // drawing working for the --gl image.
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
    // The constructor body runs once pool and node exist, and the destructor body runs before
    // either goes, so the installed player has a usable camera node for as long as it can be
    // reached.
    SceneCamera() { Install(this); }
    ~SceneCamera() override { Install(nullptr); }
    bool HasPlayer() override { return true; }
    // Hands out the address of a member, so the node belongs to this object and callers must not
    // keep it beyond the scene.
    Node_Z* GetCameraNode() override { return &node; }
    /// The vehicle stands still under the camera.
    bool ReadVehicle(LocalVehicleReading& out) override
    {
        // The reset clears whatever the caller's struct held, so that only the origin differs from
        // a default reading.
        out = LocalVehicleReading{};
        out.origin = node.GetWorldMatrix().Translation();
        return true;
    }

    /// The node matrix pool of the scene, in its slot until the node has gone.
    struct Pool {
        // Member order carries the lifetime rule. matrices is built before its address goes into
        // the global slot, and pool is declared before node, so node is destroyed first and the
        // slot gets its earlier value back only afterwards.
        Mat4x4Buffer_Z matrices;
        Mat4x4Buffer_Z* previous = std::exchange(gData.matrixBuffer1, &matrices);
        ~Pool() { gData.matrixBuffer1 = previous; }
    } pool;
    Node_Z node;
};

/// The scene's parameter table ("param" lines) and flat ground at height 0, in place while it lives.
class SceneWeather : public FxTankGround {
public:
    // Fills the parameter table before installing itself, so the effects built later find the
    // scene's values from their first read. Lines are applied in script order, and the parameter
    // index is the first number cut to an integer.
    explicit SceneWeather(const FxScene& scene)
    {
        for (const FxSceneLine& line : scene.lines)
            if (line.keyword == "param")
                parameters.Set(static_cast<int32_t>(line.numbers[0]), line.numbers[1]);
        FxTankGround::Install(this);
        sounds.MakeCurrent();
    }
    // Clears the slot instead of restoring an earlier ground, so two of these objects should not
    // overlap in time.
    ~SceneWeather() override { FxTankGround::Install(nullptr); }
    float Altitude(float, float) override { return 0.0f; }
    float BaseFractal(float, float) override { return 0.0f; }

    FxParameters parameters;
    Game_SoundMgr sounds;
};

// Sorts a record into one of the four printed passes. The draw kind is tested first, so subKind
// matters only for records that are neither tracks nor projections: 3 gives pass 3 and any other
// value gives pass 2. As every record gets exactly one pass, the four counts add up to the number
// seen.
int PassOf(const SeenRecord& r)
{
    if (r.drawKind == SpecialEffectsManager_G::kTrackPass)
        return 1;
    if (r.drawKind == SpecialEffectsManager_G::kProjectionPass)
        return 4;
    return r.subKind == 3 ? 3 : 2;
}

// Walks the list once to count and once to print for each pass, which groups records by pass but
// keeps their submission order inside it. A pass with no records still prints its header with 0,
// so the output has the same frame for every viewport.
void PrintPasses(const std::vector<SeenRecord>& seen, std::string& out)
{
    for (int pass = 1; pass <= 4; ++pass) {
        int32_t count = 0;
        for (const SeenRecord& r : seen)
            count += PassOf(r) == pass ? 1 : 0;
        AppendFormatLine(out, "  pass %d records %d", pass, count);
        for (const SeenRecord& r : seen) {
            if (PassOf(r) != pass)
                continue;
            const PrimitiveRecord& p = *r.primitive;
            AppendFormatLine(
                out, "   kind %u state %u layer %u flags 0x%x depth %g %s start %u vertices %u triangles %u stride %u",
                r.drawKind, r.passValue, r.layer, r.flags, static_cast<double>(r.depth),
                p.primitiveType == PrimitiveRecord::kTriangleStrip ? "strip" : "list", p.vertexStart, p.vertexCount,
                p.primitiveCount, p.stride);
        }
    }
}

/// The world objects a scene needs: class manager, console, materials.
struct SceneWorld {
    // Declared before console and so destroyed after it. The constructor initialises each object
    // before publishing it in gData, and the destructor takes both pointers out before the members
    // go.
    ClassManager_Z classes;
    Console_Z console;
    SceneWorld()
    {
        classes.Init();
        gData.classManager = &classes;
        console.Init();
        gData.console = &console;
        // NewObjectAutoName makes objects by class name, so a class has to be registered here
        // before a scene can create one.
        classes.RegisterClass(nullptr, "Material_Z", &Construct<Material_Z>);
        classes.RegisterClass(nullptr, "Bitmap_Z", &Construct<Bitmap_Z>);
    }
    /// A white 8 x 8 texture that every scene material paints with, so that the effects show
    /// their vertex colours.
    Handle_Z WhiteBitmap()
    {
        // Made on first use and then shared, so a scene with no "material" line creates no bitmap.
        // That is why RunFrames tests the handle before deleting it.
        if (white.IsNull())
            white = MakeFilledBitmap(classes, "1 1 1 1");
        return white;
    }
    /// A normal map that leans nowhere, in both of its layouts, for the bumped programs (the
    /// tyre tracks' strip).
    Handle_Z FlatNormalMap()
    {
        // With the usual c * 2 - 1 decoding, 0.5 becomes about 0 and 1 becomes 1, so red, green
        // and blue give the normal (0, 0, 1). Alpha is 0.5 as well, so a layout that takes one of
        // the sideways components from alpha also reads no lean.
        if (flatNormal.IsNull())
            flatNormal = MakeFilledBitmap(classes, "0.5 0.5 1 0.5");
        return flatNormal;
    }
    Handle_Z flatNormal;
    Handle_Z white;
    ~SceneWorld()
    {
        gData.console = nullptr;
        gData.classManager = nullptr;
    }
};

// Reads the scene-wide settings first, because the device view needs the camera, then builds the
// effects in an inner block and steps them. Returns kFxToolFailed when the device cannot be opened
// and kFxToolOk otherwise; the scene text itself was checked by the caller.
int RunFrames(const FxScene& scene, int32_t frames, const std::string& glOut, std::string& out, std::string& error)
{
    SceneWorld world;
    SceneWeather weather(scene);
    int32_t viewports = 1;
    Vec3f camera;
    // -1 means that the scene has no "lighting" line, in which case the renderer keeps its own
    // lightingType.
    int32_t lighting = -1;
    // When a setting is repeated, the last line wins. Values are clamped and then cut to integers:
    // "viewports 9" gives 4, "viewports 2.7" gives 2 and "lighting -3" gives 0.
    for (const FxSceneLine& line : scene.lines) {
        if (line.keyword == "lighting")
            lighting = static_cast<int32_t>(std::fmin(std::fmax(line.numbers[0], 0.0f), 7.0f));
        if (line.keyword == "viewports")
            viewports = static_cast<int32_t>(std::fmin(std::fmax(line.numbers[0], 1.0f), 4.0f));
        if (line.keyword == "camera")
            camera = Vec3f(line.numbers[0], line.numbers[1], line.numbers[2]);
    }
    const bool gl = !glOut.empty();
    SeeingRenderer renderer;
    FxSceneDevice device(renderer);
    // This is tested before the renderer goes into gData, so the early return has no global
    // renderer to take out again. The destructors of world and weather clear their own slots.
    if (!device.Open(gl, kShotWidth, kShotHeight)) {
        error += gl ? ">? fxtool: no headless OpenGL 3.3 device\n" : ">? fxtool: the null device could not be made\n";
        return kFxToolFailed;
    }
    device.Look(camera, 200.0f);
    gData.renderer = &renderer;
    if (lighting >= 0)
        renderer.lightingType = static_cast<uint8_t>(lighting);
    int result = kFxToolOk;
    {
        // From here to the end of the block live the objects that depend on the renderer. They are
        // destroyed while gData.renderer is still set; clearing it inside the block would leave
        // their destructors without one.
        SceneCamera player;
        LightData_Z sceneLight;
        Mat4x4 at = Mat4x4::Identity();
        at.SetTranslation(camera);
        // The node is placed once and not moved afterwards, so every frame is seen from the
        // scene's camera position.
        player.node.SetWorldMatrix(at);
        SpecialEffectsManager_G manager;
        manager.Init();
        // Materials are pushed in the order of their lines, and before BuildFxScene creates the
        // effects, so the full list is there when the effects are set up.
        for (const FxSceneLine& line : scene.lines) {
            if (line.keyword != "material")
                continue;
            const Handle_Z material = world.classes.NewObjectAutoName("Material_Z");
            // If the cast gives null, the painting is skipped but the entry is still pushed, so
            // the positions of later materials in the list do not shift.
            if (auto* paint = dynamic_cast<Material_Z*>(material.Get())) {
                paint->colour[0] = paint->colour[1] = paint->colour[2] = 1.0f;
                paint->layers[0] = world.WhiteBitmap();
                // The order matters: the flags are updated while layer 3 has not been set yet.
                // Calling this after the normal map is bound would let that layer count towards
                // the material's features.
                paint->UpdateFlags();
                // Bound for the bumped programs only: the material keeps its plain features.
                paint->layers[3] = world.FlatNormalMap();
            }
            manager.fxMaterials.push_back({material, {line.numbers[0], line.numbers[1], line.numbers[2], line.numbers[3]}});
        }
        // The particle drawer of the scene's "particles" lines, drawn after the manager as the
        // game's world draws its hooks.
        FXParticlesDraw_G drawer;
        drawer.Init();
        // The manager and the drawer are linked in both directions before BuildFxScene, which
        // receives both of them.
        drawer.effects = &manager;
        manager.particlesDraw = &drawer;
        // Decides only whether the drawer is drawn and reported. It is updated every frame in any
        // case, so a scene without these lines merely lacks the "drawer" output.
        const bool drawerShown = std::any_of(scene.lines.begin(), scene.lines.end(), [](const FxSceneLine& line) {
            return line.keyword == "particles" || line.keyword == "wheel";
        });
        // The rain of a "weather" line, read by the wheels and the screen's drops.
        std::unique_ptr<WeatherManager_G> rain;
        // The last "weather" line decides the amount. Without one, rain stays null and no weather
        // manager exists during the run.
        for (const FxSceneLine& line : scene.lines) {
            if (line.keyword != "weather")
                continue;
            rain = std::make_unique<WeatherManager_G>();
            rain->rainAmount = line.numbers[0];
        }
        BuildFxScene(scene, manager, &drawer);
        // The order inside a frame is fixed: console lines, frame counter, BeginRender, updates,
        // reports, draws, EndRender. The reports thus show the state that the draws of the same
        // frame use.
        for (int32_t frame = 0; frame < frames; ++frame) {
            // Runs before the update, so a command given for frame 3 already shows in the report
            // of frame 3. Frames count from 0, so with FRAMES 10 a line for frame 10 does not run.
            for (const FxSceneLine& line : scene.lines)
                if (line.keyword == "console" && static_cast<int32_t>(line.numbers[0]) == frame)
                    AppendFormatLine(out, "console %s %s", line.text.c_str(), world.console.ExecLine(line.text.c_str()) ? "true" : "false");
            ++gData.frameCounter;
            renderer.BeginRender();
            if (gl)
                renderer.DrawViewport(0, 0.0f);
            // The manager steps before the drawer, and both take the same time step.
            manager.Update(kFrameTime);
            drawer.Update(kFrameTime);
            AppendFormatLine(out, "frame %d clock %.4f", frame, static_cast<double>(manager.fxClock));
            // Tanks are put at the camera after the update and before the report, so the printed
            // state and the draws below both have them there.
            for (SpecialEffectsTank_G* tank : manager.tanks)
                tank->SetPosition(camera);
            AppendFxTankReport(out, " ", manager, &weather.sounds);
            AppendFxSceneEmitters(out, manager);
            // The effects are updated once per frame but drawn once per viewport. All viewports
            // share the same camera and differ only in index, so differences between their
            // listings come from per-viewport handling.
            for (int32_t v = 0; v < viewports; ++v) {
                DrawContext view;
                view.viewportIndex = v;
                view.packetFrameIndex = renderer.GetPacketFrameIndex();
                // The camera node has only a translation, so the view uses the negated position: a
                // camera at (10, 5, -3) gives (-10, -5, 3), which brings a point at the camera to
                // the origin.
                view.viewMatrix.SetTranslation(-camera);
                view.lightObject = &sceneLight;
                // Cleared so that the passes printed below hold only what this one Draw call
                // submits.
                renderer.seen.clear();
                manager.Draw(view);
                AppendFormatLine(out, " viewport %d", v);
                PrintPasses(renderer.seen, out);
                if (drawerShown) {
                    // Cleared again, so the record and vertex totals belong to the drawer alone
                    // and leave out the manager's records already printed.
                    renderer.seen.clear();
                    drawer.Draw(view);
                    uint32_t vertices = 0;
                    for (const SeenRecord& r : renderer.seen)
                        vertices += r.primitive->vertexCount;
                    AppendFormatLine(out, "  drawer batches %d particles %d drawn %d records %zu vertices %u",
                                     drawer.UsedBatchCount(), drawer.ParticleCount(), drawer.DrawnBatchCount(),
                                     renderer.seen.size(), vertices);
                }
            }
            // Drops the pointers to this frame's primitives before the frame ends, so that none is
            // carried over into the next.
            renderer.seen.clear();
            // The capture is requested before the last EndRender, since no later frame would serve
            // it. With FRAMES 30 that is frame 29.
            if (gl && frame + 1 == frames)
                renderer.RequestCapture(glOut.c_str());
            renderer.EndRender(kFrameTime);
        }
        for (const FxMaterialEntry& entry : manager.fxMaterials)
            world.classes.Delete(entry.material, false);
        if (!world.white.IsNull())
            world.classes.Delete(world.white, false);
    }
    gData.renderer = nullptr;
    return result;
}

// Replays a script of page allocations and prints the final layout. Parsing and running go
// together, so a bad line is found after earlier lines have already acted and printed. The
// function then clears out, and the caller gets only the error.
int RunPages(const std::string& text, std::string& out, std::string& error)
{
    Renderer_Z renderer;
    // A plain renderer is enough here because nothing is drawn. The earlier pointer is put back
    // after the inner block, once the manager and the records have been destroyed.
    Renderer_Z* previous = std::exchange(gData.renderer, &renderer);
    std::string failure;
    {
        SpecialEffectsManager_G manager;
        manager.Init();
        // Registration takes the record by reference, and release must pass the same object again.
        // Holding each one through a unique_ptr keeps its address fixed when it moves into the
        // map.
        std::map<std::string, std::unique_ptr<SpecialEffectsRibbonTrail_G>> records;
        std::istringstream in(text);
        std::string raw;
        int32_t number = 0;
        while (failure.empty() && std::getline(in, raw)) {
            // Counts blank and comment lines too, so the number in an error message matches the
            // line in the script.
            ++number;
            // The comment is cut before the words are split, so "place a 10 // first" reads as
            // three words and a line holding only a comment is skipped as blank.
            if (const size_t comment = raw.find("//"); comment != std::string::npos)
                raw.erase(comment);
            std::istringstream words(raw);
            std::string keyword;
            std::string name;
            if (!(words >> keyword))
                continue;
            int32_t vertices = 0;
            std::string extra;
            // Reading extra has to fail, which is how surplus words are refused: "place a 10 x" is
            // an error, and so are "place a 0" and a count above 100000. A released record stays
            // in the map, so its name cannot be placed a second time.
            if (keyword == "place" && words >> name >> vertices && !(words >> extra) && vertices > 0 &&
                vertices <= 100000 && records.count(name) == 0) {
                auto record = std::make_unique<SpecialEffectsRibbonTrail_G>();
                record->vertices.SetCount(static_cast<uint32_t>(vertices), false, FxTrailVertex{});
                record->vertexCount = vertices;
                // A refused record is reported but still stored under its name, so a script can go
                // on after a page allocation fails.
                const bool kept = manager.RegisterGeometry(*record);
                AppendFormatLine(out, "place %s %d %s", name.c_str(), vertices, kept ? "kept" : "refused");
                records[name] = std::move(record);
            } else if (keyword == "release" && words >> name && !(words >> extra) && records.count(name) != 0) {
                manager.UnregisterGeometry(*records[name]);
                AppendFormatLine(out, "release %s", name.c_str());
            } else {
                failure = "line " + std::to_string(number) + ": expected \"place NAME VERTICES\" (a new name) or "
                          "\"release NAME\"";
            }
        }
        if (failure.empty()) {
            // Strips are built once, after the whole script, so the listing shows the final layout
            // and not the steps in between.
            manager.BuildPageStrips();
            for (size_t p = 0; p < manager.geometryPages.size(); ++p) {
                AppendFormatLine(out, "page %zu", p);
                // The second number printed is the end of the range, one past its last vertex:
                // start 100 with count 20 prints "100 120".
                for (const FxGeometryRange& r : manager.geometryPages[p].ranges)
                    AppendFormatLine(out, " range %d %d id %d", r.start, r.start + r.count, r.id);
                // The set for the current frame slot can hold strips of several pages, so each
                // strip is matched to its page by vertex buffer.
                for (const FxDrawRecord& r : manager.setB[manager.frameSlot])
                    if (r.primitive.vertexBuffer == manager.geometryPages[p].buffer)
                        AppendFormatLine(out, " strip start %u vertices %u", r.primitive.vertexStart, r.primitive.vertexCount);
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

int RunEmitterCommand(const std::vector<std::string>& args, std::string& out, std::string& error)
{
    // args[0] is the command name itself, so four arguments make a size of 5.
    if (args.size() != 5)
        return Fail(error, "emitter takes CONFIG PATH FRAMES DT", true);
    std::string configText;
    std::string pathText;
    if (!ReadFile(args[1], configText))
        return Fail(error, "cannot read " + args[1], false);
    if (!ReadFile(args[2], pathText))
        return Fail(error, "cannot read " + args[2], false);
    char* end = nullptr;
    // The two tests on end refuse text with no digits and text with something left over, such as
    // "12x". A number too large for long comes back as the type's limit and fails the range test.
    const long frames = std::strtol(args[3].c_str(), &end, 10);
    if (end == args[3].c_str() || *end != '\0' || frames < 1 || frames > 1000)
        return Fail(error, "FRAMES is a count from 1 to 1000: " + args[3], false);
    float dt = 0.0f;
    std::istringstream dtText(args[4]);
    // The classic locale fixes the decimal point as ".", whatever the global locale is.
    dtText.imbue(std::locale::classic());
    dtText >> dt;
    // Requiring the end of the text refuses "0.1s", which would otherwise read as 0.1. Writing the
    // range as a negated "inside" test also refuses NaN, for which both comparisons are false.
    if (dtText.fail() || !dtText.eof() || !(dt > 0.0f && dt <= 10.0f))
        return Fail(error, "DT is a time step above 0 and at most 10 seconds: " + args[4], false);
    FxEmitterConfig config;
    FxEmitterPath path;
    std::string what;
    if (!config.Read(configText, what))
        return Fail(error, args[1] + " " + what, false);
    if (!path.Read(pathText, what))
        return Fail(error, args[2] + " " + what, false);
    // Reached only after both files have parsed, so a mistake in either one produces no partial
    // output.
    RunEmitterFrames(config, path, static_cast<int32_t>(frames), dt, out);
    return kFxToolOk;
}

/// A number argument of the route sub-command: classic-locale text that reads whole as a finite float.
bool RouteNumber(const std::vector<std::string>& args, size_t at, float& value)
{
    // The bound is tested first, so callers may ask for a position past the end of args and get
    // false. RunRouteCommand relies on this for a question that is cut short.
    return at < args.size() && FxKeywordNumber(args[at], value);
}

// "hsv R G B" and "rgb H S V": the effects' hexcone conversions of one colour; every component lies
// in [0, 1], the hue in [0, 6].
int RunColourCommand(const std::vector<std::string>& args, std::string& out, std::string& error)
{
    const bool toHsv = args[0] == "hsv";
    float c[3] = {};
    for (size_t i = 0; i < 3; ++i) {
        // Only the hue of "rgb" may go up to 6, so "rgb 6 1 1" is accepted while "hsv 6 1 1" is
        // refused.
        const float high = !toHsv && i == 0 ? 6.0f : 1.0f;
        // The argument count is tested inside the loop, ahead of the access to args[i + 1], so a
        // short command fails on the first pass without reading past the end.
        if (args.size() != 4 || !FxKeywordNumber(args[i + 1], c[i]) || c[i] < 0.0f || c[i] > high)
            return Fail(error, toHsv ? "hsv takes R G B in [0, 1]" : "rgb takes H in [0, 6] and S V in [0, 1]", true);
    }
    const Float4 in{c[0], c[1], c[2], 1.0f};
    const Float4 result = toHsv ? RgbToHsv(in) : HsvToRgb(in);
    AppendFormatLine(out, "%s %.4f %.4f %.4f", toHsv ? "hsv" : "rgb", static_cast<double>(result.x),
                     static_cast<double>(result.y), static_cast<double>(result.z));
    return kFxToolOk;
}

// "curve CODE": the four-float selector that the drawer's vertex program reads from a 16-bit GPU
// curve code, given in decimal or as 0x hex.
int RunCurveCommand(const std::vector<std::string>& args, std::string& out, std::string& error)
{
    // A wrong number of arguments becomes an empty text, which fails the digit test below, so all
    // bad input ends in the same error.
    const std::string text = args.size() == 2 ? args[1] : std::string();
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    const std::string digits = hex ? text.substr(2) : text;
    // The limit of six digits keeps std::stoul from throwing on overflow, as even 0xFFFFFF fits in
    // 32 bits. A bare "0x" is too short to count as hex and is refused because x is not a decimal
    // digit.
    const bool allDigits = !digits.empty() && digits.size() <= 6 &&
                           digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") == std::string::npos;
    // 0x10000 is one above the largest valid code and marks unreadable text, so one comparison
    // catches both cases. "0x101" gives 257 and passes, while "65536" reads as digits but is still
    // refused.
    const unsigned long code = allDigits ? std::stoul(digits, nullptr, hex ? 16 : 10) : 0x10000ul;
    if (code > 0xFFFFul)
        return Fail(error, "curve takes a code from 0 to 65535, in decimal or 0x hex", true);
    float selector[4] = {};
    CurveSelector(static_cast<uint16_t>(code), selector);
    AppendFormatLine(out, "curve 0x%04lx selector %g %g %g %g", code, static_cast<double>(selector[0]),
                     static_cast<double>(selector[1]), static_cast<double>(selector[2]),
                     static_cast<double>(selector[3]));
    return kFxToolOk;
}

// "curves T": the nine life curves of the particles at t = age / life, each with the GPU curve code
// that goes with it (none for the curves the vertex program has no shape for).
int RunCurvesCommand(const std::vector<std::string>& args, std::string& out, std::string& error)
{
    struct LifeCurve {
        const char* name;
        int32_t code;
    };
    // A code of -1 marks a curve with no GPU code; its line is printed without the "code" part.
    static constexpr LifeCurve kLifeCurves[] = {
        {"One", 0},        {"FadeOut", 0x0101}, {"FadeOutSquare", 0x0301}, {"FadeOutSoft", -1}, {"RiseSqrt", 0x0401},
        {"Grow", 0x0003},  {"GrowSqrt", 0x0403}, {"Pulse", -1},            {"Bell", 5},
    };
    float t = 0.0f;
    if (args.size() != 2 || !FxKeywordNumber(args[1], t) || t < 0.0f || t > 1.0f)
        return Fail(error, "curves takes T in [0, 1]", true);
    SpecialEffectsParticle_G p;
    // With a life of 1, the age is equal to t, so the ratio the curves work on is the number given
    // by the user.
    p.life = 1.0f;
    p.age = t;
    for (const LifeCurve& c : kLifeCurves) {
        const ParticleCurve curve = FindParticleCurve(c.name);
        // A name that FindParticleCurve does not know prints 0.0000 instead of stopping the list.
        const double value = curve != nullptr ? static_cast<double>(curve(p)) : 0.0;
        if (c.code < 0)
            AppendFormatLine(out, "%s %.4f", c.name, value);
        else
            AppendFormatLine(out, "%s %.4f code 0x%04x", c.name, value, static_cast<unsigned>(c.code));
    }
    return kFxToolOk;
}

// "route POLYLINE [at D]... [project X Y Z]...": the path's points and length, then each question
// answered in the order asked.
int RunRouteCommand(const std::vector<std::string>& args, std::string& out, std::string& error)
{
    if (args.size() < 2)
        return Fail(error, "route takes POLYLINE [at D]... [project X Y Z]...", true);
    std::string text;
    if (!ReadFile(args[1], text))
        return Fail(error, "cannot read " + args[1], false);
    FxRoutePolyline polyline;
    std::string what;
    if (!polyline.Read(text, what))
        return Fail(error, args[1] + " " + what, false);
    // Every question is checked before any is answered, so a wrong one prints nothing.
    struct Question {
        // False means an "at" question, which keeps its distance in value.x and leaves the other
        // two components unused.
        bool project;
        Vec3f value;
    };
    std::vector<Question> questions;
    // The step depends on the kind of question, so the loop has no increment of its own. For "at 5
    // project 1 2 3" i goes 2, 4, 8, which ends it.
    for (size_t i = 2; i < args.size();) {
        // Any word other than "project" starts as an "at" question; the test below then refuses it
        // unless the word really is "at".
        Question q{args[i] == "project", {}};
        const bool ok = q.project ? RouteNumber(args, i + 1, q.value.x) && RouteNumber(args, i + 2, q.value.y) &&
                                        RouteNumber(args, i + 3, q.value.z)
                                  : args[i] == "at" && RouteNumber(args, i + 1, q.value.x);
        if (!ok)
            return Fail(error, "expected \"at D\" or \"project X Y Z\" with numbers at " + args[i], true);
        questions.push_back(q);
        i += q.project ? 4 : 2;
    }
    RoutePath path;
    for (const FxScriptLine& line : polyline.points)
        path.AddPoint(Vec3f(line.numbers[0], line.numbers[1], line.numbers[2]));
    AppendFormatLine(out, "route points %d length %.3f", path.GetCount(), static_cast<double>(path.GetLength()));
    for (int32_t i = 0; i < path.GetCount(); ++i) {
        const RoutePathPoint& p = path[i];
        AppendFormatLine(out, "point %d at %.3f %.3f %.3f distance %.3f segment %.3f", i,
                         static_cast<double>(p.position.x), static_cast<double>(p.position.y),
                         static_cast<double>(p.position.z), static_cast<double>(p.distance),
                         static_cast<double>(p.segmentLength));
    }
    for (const Question& q : questions) {
        Vec3f point;
        if (!q.project) {
            // A negative result means that the path has no point for this distance, so point is
            // not printed.
            const float d = path.PointAtDistance(q.value.x, point);
            if (d < 0.0f)
                AppendFormatLine(out, "at %.3f -> %.3f none", static_cast<double>(q.value.x), static_cast<double>(d));
            else
                AppendFormatLine(out, "at %.3f -> %.3f point %.3f %.3f %.3f", static_cast<double>(q.value.x),
                                 static_cast<double>(d), static_cast<double>(point.x), static_cast<double>(point.y),
                                 static_cast<double>(point.z));
            continue;
        }
        float along = 0.0f;
        const float distance = path.Project(q.value, along, point);
        // A result at or above kNoProjection means that no place on the path was found; along and
        // point are then left out of the output.
        if (distance >= RoutePath::kNoProjection)
            AppendFormatLine(out, "project %.3f %.3f %.3f -> none", static_cast<double>(q.value.x),
                             static_cast<double>(q.value.y), static_cast<double>(q.value.z));
        else
            AppendFormatLine(out, "project %.3f %.3f %.3f -> distance %.3f along %.3f point %.3f %.3f %.3f",
                             static_cast<double>(q.value.x), static_cast<double>(q.value.y),
                             static_cast<double>(q.value.z), static_cast<double>(distance), static_cast<double>(along),
                             static_cast<double>(point.x), static_cast<double>(point.y), static_cast<double>(point.z));
    }
    return kFxToolOk;
}

// "tornado SCRIPT [--world WORLD] [--gl OUT.tga]" and "sand ...": a storm scene.
int RunStormCommand(const std::vector<std::string>& args, std::string& out, std::string& error)
{
    std::string worldPath;
    std::string glOut;
    // Options come in pairs after the script, in either order, and a repeated option takes its
    // last value. "--gl" with nothing after it fails the bound test and is reported like an
    // unknown option.
    for (size_t i = 2; i < args.size(); i += 2) {
        const bool known = (args[i] == "--world" || args[i] == "--gl") && i + 1 < args.size();
        if (!known)
            return Fail(error, args[0] + " takes SCRIPT [--world WORLD] [--gl OUT.tga]", true);
        (args[i] == "--world" ? worldPath : glOut) = args[i + 1];
    }
    std::string text;
    // The size is tested first, so args[1] is not read when it is absent. The usage text is added
    // only in that case and not for a file that cannot be read.
    if (args.size() < 2 || !ReadFile(args[1], text))
        return Fail(error, args.size() < 2 ? args[0] + " takes a script" : "cannot read " + args[1], args.size() < 2);
    FxStormScript script;
    std::string what;
    if (!script.Read(text, what))
        return Fail(error, args[1] + " " + what, false);
    // Both commands share this path; the command name only sets the sand flag. An empty worldPath
    // or glOut means that the option was not given.
    return RunStormScene(script, args[0] == "sand", worldPath, glOut, out, error);
}

} // namespace

// Ends with a newline because Fail appends it directly after its message line. A command added to
// RunFxTool needs its entry here too, as this text is also what --help prints.
const char* FxToolUsage()
{
    return "usage: fxtool frame SCENE FRAMES [--gl OUT.tga]   runs a scene of test effects for FRAMES frames\n"
           "       fxtool pages SCRIPT                        replays \"place NAME VERTICES\" and \"release NAME\"\n"
           "       fxtool emitter CONFIG PATH FRAMES DT       steps a configured emitter along a path, printing\n"
           "                                                  its spawns and particles each frame\n"
           "       fxtool trail SCRIPT | ribbon SCRIPT        adds points to a trail or moves a ribbon's head,\n"
           "                                                  printing its vertices or points at each update\n"
           "       fxtool route POLYLINE [at D]... [project X Y Z]...\n"
           "                                                  reads \"point X Y Z\" lines as a route path, prints\n"
           "                                                  its points and length, the point at each distance\n"
           "                                                  and the projection of each position\n"
           "       fxtool hsv R G B | rgb H S V               converts a colour to hue (0 to 6), saturation\n"
           "                                                  and value, or back\n"
           "       fxtool curve CODE                          the drawer's four-float selector of a GPU curve\n"
           "                                                  code (decimal or 0x hex)\n"
           "       fxtool curves T                            the nine life curves at t = age / life\n"
           "       fxtool tornado SCRIPT | sand SCRIPT [--world WORLD] [--gl OUT.tga]\n"
           "                                                  runs tornadoes or sand storms along the script's\n"
           "                                                  paths, printing their state at each update\n"
           "       fxtool wheel SCRIPT                        feeds a wheel emitter (normal, simple or player\n"
           "                                                  mode) frame by frame, printing which sub-emitters\n"
           "                                                  run and their ranges, curves and emission modes\n"
           "       fxtool --help | -h\n";
}

// args starts with the command, without the program name. Commands with their own handler get the
// whole list and check its length themselves; the others are checked here. Output and errors are
// appended to the caller's strings.
int RunFxTool(const std::vector<std::string>& args, std::string& out, std::string& error)
{
    // Help counts only when it stands alone: "--help frame" falls through to the unknown command
    // error.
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
    if (args[0] == "emitter")
        return RunEmitterCommand(args, out, error);
    if (args[0] == "route")
        return RunRouteCommand(args, out, error);
    if (args[0] == "tornado" || args[0] == "sand")
        return RunStormCommand(args, out, error);
    if (args[0] == "hsv" || args[0] == "rgb")
        return RunColourCommand(args, out, error);
    if (args[0] == "curve")
        return RunCurveCommand(args, out, error);
    if (args[0] == "curves")
        return RunCurvesCommand(args, out, error);
    if (args[0] == "wheel") {
        if (args.size() != 2)
            return Fail(error, "wheel takes a script", true);
        if (!ReadFile(args[1], text))
            return Fail(error, "cannot read " + args[1], false);
        std::string what;
        // The wheel script is read and run in one call, unlike the trail and ribbon scripts below,
        // which are fully parsed before RunPointScript runs.
        if (!RunWheelScript(text, out, what))
            return Fail(error, args[1] + " " + what, false);
        return kFxToolOk;
    }
    if (args[0] == "trail" || args[0] == "ribbon") {
        if (args.size() != 2)
            return Fail(error, args[0] + " takes a script", true);
        if (!ReadFile(args[1], text))
            return Fail(error, "cannot read " + args[1], false);
        FxPointScript script;
        std::string what;
        // Both commands share one script type, and the flag tells the reader which of the two
        // forms to expect.
        if (!script.Read(text, args[0] == "ribbon", what))
            return Fail(error, args[1] + " " + what, false);
        RunPointScript(script, out);
        return kFxToolOk;
    }
    // The test for "frame" comes last, so any name not matched above ends here as unknown.
    if (args[0] != "frame")
        return Fail(error, "unknown command " + args[0], true);
    // Either no option or exactly "--gl" with a path is accepted, so the sizes are 3 and 5; a
    // "--gl" without its path makes 4 and is refused.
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
    // An empty path selects the null device in RunFrames, so a run without --gl needs no OpenGL
    // and still prints the same kind of report.
    return RunFrames(scene, static_cast<int32_t>(frames), args.size() == 5 ? args[4] : std::string(), out, error);
}
