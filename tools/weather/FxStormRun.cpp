/*
 * Plays a scripted storm scene, tornadoes or sand walls, frame by frame and writes what the
 * effects did as report text. RunStormScene turns the script into camera and base paths, then
 * builds StormClasses and StormWorld, which put themselves where the effects look for managers,
 * ground and player. Each frame applies its script lines, updates the tornadoes and then the
 * manager, prints their state, draws, and lists the records that StormRenderer saw. The order of
 * the set-up matters, because the locals are destroyed in reverse and their destructors clear
 * those globals. Given a picture path, it also captures the last frame.
 */
#include "tools/weather/FxStormRun.h"

#include "engine/kernel/AppendFormat.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Mat4x4Buffer_Z.h"
#include "engine/scene/Bitmap_Z.h"
#include "engine/scene/Material_Z.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/scene/Node_Z.h"
#include "engine/world/LightData_Z.h"
#include "engine/world/MaterialObj_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "game/agents/LocalPlayerSource.h"
#include "game/weather/FxTankSupport.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsSandMesh_G.h"
#include "game/weather/SpecialEffectsSandTank_G.h"
#include "game/weather/SpecialEffectsTornadoDebris_G.h"
#include "game/weather/SpecialEffectsTornadoMesh_G.h"
#include "game/weather/SpecialEffectsTornado_G.h"
#include "game/weather/TornadoQueries.h"
#include "platform/device/D3D_Renderer_Z.h"
#include "tools/weather/FxEmitterScripts.h"
#include "tools/weather/FxParameters.h"
#include "tools/weather/FxSceneDevice.h"
#include "tools/weather/FxTool.h"
#include "tools/worldtool/LoadedWorld.h"
#include "tools/worldtool/WorldText.h"
#include "worldgen/decor/DecorLibraryMaker.h"
#include "worldgen/terrain/GenWorldTerrain_Z.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The picture is 4 to 3, which fits the fixed screen scales that FxSceneDevice::Open sets: 240 /
// 320 = 0.75 in y against 1 in x.
constexpr int32_t kStormShotWidth = 320;
constexpr int32_t kStormShotHeight = 240;
constexpr float kStormFarPlane = 30000.0f;

/// The device renderer, remembering every record it is given with its layer and depth key.
class StormRenderer : public D3D_Renderer_Z {
public:
    // One draw record as it was begun: the option byte it was given, the depth key then in the
    // draw state, and its primitive count.
    struct Seen {
        uint8_t layer;
        float depth;
        uint32_t triangles;
    };
    int32_t BeginDrawRecord(PrimitiveRecord* primitive, uint8_t option) override
    {
        // Noted before the base class runs, so the depth key is the one the effect set for this
        // draw. A null primitive is listed with 0 triangles instead of being dropped.
        seen.push_back({option, GetDrawState().depthKey, primitive != nullptr ? primitive->primitiveCount : 0u});
        return D3D_Renderer_Z::BeginDrawRecord(primitive, option);
    }
    // Grows with each record until it is cleared; RunStormScene clears it just before the manager
    // draws, so that the report holds that pass alone.
    std::vector<Seen> seen;
};

/// The script's parameters, its ground (flat at 0, or a generated world), its camera as the local
/// player and its tornadoes for the nearest-tornado queries, each in place while the scene lives.
class StormWorld : public FxTankGround, public LocalPlayerSource, public TornadoPositionSource {
public:
    explicit StormWorld(const FxStormScript& script)
    {
        // The parameters are set before the three installs, so nothing can reach this object
        // through them while it is half filled. When a parameter is given twice, the later line is
        // applied last.
        for (const FxScriptLine& line : script.lines)
            if (line.keyword == "param")
                parameters.Set(static_cast<int32_t>(line.numbers[0]), line.numbers[1]);
        FxTankGround::Install(this);
        LocalPlayerSource::Install(this);
        TornadoPositionSource::Install(this);
    }
    ~StormWorld() override
    {
        // The install points are set to null and not to an earlier owner, so two of these objects
        // must not live at the same time.
        TornadoPositionSource::Install(nullptr);
        LocalPlayerSource::Install(nullptr);
        FxTankGround::Install(nullptr);
    }
    // The height comes from x and z alone. Without a generated world the ground is flat at 0, so
    // scripts can give heights directly above it.
    float Altitude(float x, float z) override { return world != nullptr ? world->GetAltitude({x, 0.0f, z}) : 0.0f; }
    float BaseFractal(float x, float z) override
    {
        return world != nullptr ? world->GetBaseFractal({x, 0.0f, z}) : 0.0f;
    }
    bool GroundColour(float x, float z, Float4& out) override
    {
        // Flat ground has one fixed sandy colour. Both branches return true, so a caller is told
        // in either case that a colour was found.
        if (world == nullptr) {
            out = {0.75f, 0.6f, 0.4f, 1.0f};
            return true;
        }
        world->GetGroundColourA({x, 0.0f, z}, out);
        return true;
    }
    // Keeps only the last amount asked for. The frame loop sets it to -1 before the manager's
    // update, so -1 in the report means that no fog was requested in that frame.
    void RequestFog(float amount) override { fogRequest = amount; }
    bool HasPlayer() override { return true; }
    Node_Z* GetCameraNode() override { return &cameraNode; }
    bool ReadVehicle(LocalVehicleReading& reading) override
    {
        // The reading is reset first, so a caller's old values do not survive; only the origin is
        // then filled, with the camera's place standing for the vehicle's.
        reading = LocalVehicleReading{};
        reading.origin = cameraNode.GetWorldMatrix().Translation();
        return true;
    }
    int32_t TornadoCount() override { return static_cast<int32_t>(tornadoes.size()); }
    // The index is not checked here: it must lie from 0 to TornadoCount() - 1.
    Vec3f TornadoPosition(int32_t index) override { return tornadoes[static_cast<size_t>(index)]->base; }

    void PlaceCamera(const Vec3f& p)
    {
        // Starts from the identity, so the camera node is moved but never turned, in keeping with
        // a view that looks along +z.
        Mat4x4 at = Mat4x4::Identity();
        at.SetTranslation(p);
        cameraNode.SetWorldMatrix(at);
    }

    // Swaps this scene's matrix buffer into gData and puts the former one back at the end. It must
    // stay declared above cameraNode: members are built in order and destroyed in reverse, so the
    // buffer is in place for the node's whole life.
    struct Pool {
        Mat4x4Buffer_Z matrices;
        Mat4x4Buffer_Z* previous = std::exchange(gData.matrixBuffer1, &matrices);
        ~Pool() { gData.matrixBuffer1 = previous; }
    } pool;
    Node_Z cameraNode;
    // Borrowed from RunStormScene, which owns the terrain; null means flat ground.
    GenWorldTerrain_Z* world = nullptr;
    // Tornadoes in the order they were made. A script's tornado number is an index into this list,
    // so entries are not removed while the frames run.
    std::vector<std::unique_ptr<SpecialEffectsTornado_G>> tornadoes;
    float fogRequest = -1.0f;
    FxParameters parameters;
};

/// The class manager and console of a scene, and the materials the effects name: a white bitmap
/// that every material paints with, so that the effects show their vertex colours.
struct StormClasses {
    ClassManager_Z classes;
    Console_Z console;
    MaterialManager_Z materials;
    std::unique_ptr<SystemDatas_Z> system;
    Handle_Z white;
    // Handles of the objects made for the scene, deleted one by one in the destructor. Anything
    // made through classes here has to be added, and only once.
    std::vector<Handle_Z> made;

    StormClasses()
    {
        classes.Init();
        gData.classManager = &classes;
        console.Init();
        gData.console = &console;
        gData.materialManager = &materials;
        // The base is registered first because the classes below name it as their parent; it has
        // no construct function of its own.
        classes.RegisterClass(nullptr, "ResourceObject_Z", nullptr);
        classes.RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
        classes.RegisterClass("ResourceObject_Z", "MaterialObj_Z", &Construct<MaterialObj_Z>);
        classes.RegisterClass("ResourceObject_Z", "LightData_Z", &Construct<LightData_Z>);
        classes.RegisterClass("ResourceObject_Z", "Bitmap_Z", &Construct<Bitmap_Z>);
        // Made after the classes are registered and the managers are in gData, so its constructor
        // and the sun light read below can count on them.
        system = std::make_unique<SystemDatas_Z>();
        gData.systemDatas = system.get();
        // A low afternoon sun from behind the camera's left and a grey sky light, so that the lit
        // effects show their shape instead of a flat white.
        if (auto* sun = dynamic_cast<LightData_Z*>(system->DefaultSunLight.Get())) {
            // Divided by its length to give a unit vector: the length is the root of 0.25 + 0.25 +
            // 0.49, about 0.995, so the direction is about (0.503, -0.503, 0.704).
            sun->direction = Vec3f(0.5f, -0.5f, 0.7f) / Vec3f(0.5f, -0.5f, 0.7f).Length();
            sun->position = {0.55f, 0.5f, 0.45f};
            for (int c = 0; c < 3; ++c)
                sun->colour[c] = 0.3f;
        }
    }
    ~StormClasses()
    {
        // The system data goes first, while the library and materials loaded into it still exist.
        // The made objects follow while the class manager is still in gData, and the manager
        // pointers are cleared last.
        gData.systemDatas = nullptr;
        system.reset();
        for (const Handle_Z h : made)
            classes.Delete(h, false);
        gData.materialManager = nullptr;
        gData.console = nullptr;
        gData.classManager = nullptr;
    }
    /// An 8 x 8 bitmap of one colour (the fill words of a manifest line), deleted with the classes.
    Handle_Z FilledBitmap(const char* fill)
    {
        const Handle_Z bitmap = MakeFilledBitmap(classes, fill);
        // A null handle is not kept, so the destructor has only real objects to delete.
        if (!bitmap.IsNull())
            made.push_back(bitmap);
        return bitmap;
    }
    Handle_Z WhiteBitmap()
    {
        // Made on first use and then shared by every material. If it could not be made, the handle
        // stays null and the next call tries again.
        if (white.IsNull())
            white = FilledBitmap("1 1 1 1");
        return white;
    }
    /// A normal map that leans nowhere, in both of its layouts, for the bumped programs.
    Handle_Z FlatNormalMap()
    {
        // With the usual decoding 2c - 1, 0.5 becomes 0 and 1 becomes 1, so red, green and blue
        // give (0, 0, 1), straight out of the surface. Alpha is 0.5 as well, so a component read
        // from there is also 0.
        if (flatNormal.IsNull())
            flatNormal = FilledBitmap("0.5 0.5 1 0.5");
        return flatNormal;
    }
    Handle_Z flatNormal;
    Material_Z* MakeMaterial(const char* name, float r, float g, float b)
    {
        // The name matters: effects look their material up by its key, so a changed spelling here
        // would leave them without it.
        const Handle_Z h = classes.NewNamedObject(NameKeyOf("Material_Z"), NameKeyOf(name));
        auto* m = dynamic_cast<Material_Z*>(h.Get());
        if (m == nullptr)
            return nullptr;
        made.push_back(h);
        m->colour[0] = r;
        m->colour[1] = g;
        m->colour[2] = b;
        m->layers[0] = WhiteBitmap();
        m->flags |= Material_Z::kFlagTransparent;
        // Has to run after layer 0 and the transparent flag are set, and before layer 3 is filled,
        // so that the normal map plays no part in the flags.
        m->UpdateFlags();
        // Bound for the bumped programs only: the material keeps its plain features.
        m->layers[3] = FlatNormalMap();
        return m;
    }
    /// A library of one group holding the named materials, loaded into the system data.
    void LoadLibrary(std::vector<Material_Z*> list)
    {
        // The list is taken by value, so sorting it by name key leaves the caller's order alone.
        // The keys are then written in rising order.
        std::sort(list.begin(), list.end(),
                  [](const Material_Z* a, const Material_Z* b) { return a->GetNameKey() < b->GetNameKey(); });
        const Handle_Z h = classes.NewNamedObject(NameKeyOf("MaterialObj_Z"), NameKeyOf("DB:>STORM.TOTEMBITMAP"));
        auto* library = dynamic_cast<MaterialObj_Z*>(h.Get());
        if (library == nullptr)
            return;
        // Put at the front so that the destructor deletes the library before the materials it
        // refers to.
        made.insert(made.begin(), h);
        std::vector<uint8_t> bytes;
        ByteWriter w(bytes);
        // For two materials the words are 1, 1, 2 and then the two name keys.
        for (uint32_t word : {1u, 1u, static_cast<uint32_t>(list.size())})
            w.WriteU32(word);
        for (const Material_Z* m : list)
            w.WriteU32(m->GetNameKey());
        ByteReader reader(bytes.data(), bytes.size());
        // Handles are linked and the library is passed to the system data only when the bytes were
        // read. The name given there must be the one the object was made under.
        if (library->Load(reader)) {
            library->LinkHandles();
            system->LoadMaterialLib("DB:>STORM.TOTEMBITMAP");
        }
    }
};

/// The point of a path of (frame, x, y, z) keys at frame: straight between keys, held outside.
Vec3f StormPathAt(const std::vector<std::pair<int32_t, Vec3f>>& keys, int32_t frame)
{
    // An empty path gives a default point, so a script with no camera line still runs.
    if (keys.empty())
        return {};
    if (frame <= keys.front().first)
        return keys.front().second;
    // Needs keys sorted by frame. With keys at frames 10 and 30, frame 15 skips nothing, t = 5 /
    // 20 = 0.25, and the point lies a quarter of the way along. Where two keys share a frame, the
    // earlier one holds on that frame and the later one starts the next stretch.
    for (size_t i = 1; i < keys.size(); ++i) {
        if (frame > keys[i].first)
            continue;
        const auto& [f0, p0] = keys[i - 1];
        const auto& [f1, p1] = keys[i];
        const float t = f1 == f0 ? 1.0f : static_cast<float>(frame - f0) / static_cast<float>(f1 - f0);
        return p0 + (p1 - p0) * t;
    }
    return keys.back().second;
}

Vec3f StormLinePoint(const FxScriptLine& line, size_t first)
{
    // The line must hold at least first + 3 numbers; nothing is checked here.
    return {line.numbers[first], line.numbers[first + 1], line.numbers[first + 2]};
}

int32_t StormLineFrame(const FxScriptLine& line)
{
    // The fraction is cut off, so 2.9 counts as frame 2.
    return static_cast<int32_t>(line.numbers[0]);
}

void PrintStormTornadoes(const StormWorld& world, SpecialEffectsManager_G& manager, std::string& out)
{
    for (size_t n = 0; n < world.tornadoes.size(); ++n) {
        const SpecialEffectsTornado_G& t = *world.tornadoes[n];
        AppendFormatLine(out, " tornado %zu fade %d alpha %.4f top %.2f", n, t.fadeState, static_cast<double>(t.alpha),
                         static_cast<double>(t.top.y));
    }
    for (const bool big : {true, false}) {
        // Funnels are looked up by size in the manager, not per tornado, so at most two are
        // printed however many tornadoes there are.
        const SpecialEffectsTornadoMesh_G* f = SpecialEffectsTornado_G::FindFunnel(manager, big);
        if (f == nullptr)
            continue;
        AppendFormatLine(out, " funnel %s clock %.4f rebuilds %d strength %.3f height %.2f vertices %d indices %d "
                              "fragments %zu",
                         big ? "big" : "small", static_cast<double>(f->clock), f->rebuildCount,
                         static_cast<double>(f->strength), static_cast<double>(f->height),
                         SpecialEffectsTornadoMesh_G::kVertexCount, f->IndicesWritten(), f->Fragments().size());
        std::string rings;
        // A sample of five rings from first to last keeps the report short while still showing the
        // funnel's outline.
        for (int32_t i : {0, 8, 16, 24, 31})
            AppendFormat(rings, " %d:%.2f", i, static_cast<double>(f->RingRadius(i)));
        AppendFormatLine(out, "  ring radii%s", rings.c_str());
        // front() needs at least one vertex, so a funnel that is not yet built leaves this line
        // out.
        if (f->built != 0 && !f->Vertices().empty()) {
            const Vec3f bottom = f->Vertices().front().position;
            AppendFormatLine(out, "  bottom ring %.2f %.2f %.2f top offset %.2f %.2f %.2f", static_cast<double>(bottom.x),
                             static_cast<double>(bottom.y), static_cast<double>(bottom.z),
                             static_cast<double>(f->topOffset.x), static_cast<double>(f->topOffset.y),
                             static_cast<double>(f->topOffset.z));
        }
        std::string alphas;
        const std::vector<float>& a = f->FragmentAlphas();
        // At most the first four alphas are printed, and fewer when there are fewer fragments.
        for (size_t i = 0; i < a.size() && i < 4; ++i)
            AppendFormat(alphas, " %.4f", static_cast<double>(a[i]));
        AppendFormatLine(out, "  fragment alphas%s", alphas.c_str());
    }
}

void PrintStormWalls(const StormWorld& world, SpecialEffectsSandTank_G& sand, std::string& out)
{
    // The fog amount is what the sand effects asked of the world during the update just made, so
    // this must be printed after manager.Update.
    AppendFormatLine(out, " sand storms %d slots %d nearest %.2f inside %d fog %.4f", sand.stormCount, sand.SlotCount(),
                     static_cast<double>(sand.nearest), sand.inside ? 1 : 0, static_cast<double>(world.fogRequest));
    for (int32_t slot = 0; slot < sand.SlotCount(); ++slot) {
        const SpecialEffectsSandMesh_G* wall = sand.Wall(slot);
        // An empty slot still gets a line, so slot numbers in the report match those used by the
        // place and remove lines.
        if (wall == nullptr) {
            AppendFormatLine(out, "  slot %d free", slot);
            continue;
        }
        const Vec3f& foot = sand.Wall(slot)->ColumnBase(0);
        const Float4& colour = sand.Wall(slot)->ColumnColour(0);
        AppendFormatLine(out, "  slot %d state %d opacity %.4f depth %.2f next column %d column 0 at %.2f %.2f %.2f "
                              "colour %.3f %.3f %.3f",
                         slot, sand.states[static_cast<uint32_t>(slot)], static_cast<double>(wall->opacity),
                         static_cast<double>(wall->distance), wall->nextColumn, static_cast<double>(foot.x),
                         static_cast<double>(foot.y), static_cast<double>(foot.z), static_cast<double>(colour.x),
                         static_cast<double>(colour.y), static_cast<double>(colour.z));
    }
}

/// Applies the script's lines of this frame.
void ApplyStormFrame(const FxStormScript& script, int32_t frame, StormWorld& world, SpecialEffectsManager_G& manager,
                SpecialEffectsSandTank_G* sand, SpecialEffectsTornadoDebris_G* debris, std::string& out)
{
    for (const FxScriptLine& line : script.lines) {
        // The frame is the first number, so a line without numbers cannot be placed in time. Lines
        // such as param also pass here when their first number happens to equal the frame, but no
        // branch below takes their keyword.
        if (line.numbers.empty() || StormLineFrame(line) != frame)
            continue;
        const std::string& k = line.keyword;
        if (k == "tornado") {
            // Lines run in script order, so a later line of the same frame can already use the new
            // tornado's number. The base is set before the dust emitter is created.
            auto t = std::make_unique<SpecialEffectsTornado_G>(line.word == "big", &manager);
            t->base = StormLinePoint(line, 1);
            t->CreateDustEmitter();
            world.tornadoes.push_back(std::move(t));
            AppendFormatLine(out, " new tornado %zu %s", world.tornadoes.size() - 1, line.word.c_str());
        } else if (k == "fadeout" && static_cast<size_t>(line.numbers[1]) < world.tornadoes.size()) {
            // A number at or past the count of tornadoes made so far matches no branch, so the
            // line has no effect.
            world.tornadoes[static_cast<size_t>(line.numbers[1])]->fadeState = SpecialEffectsTornado_G::kFadingOut;
        } else if (k == "strength" && static_cast<size_t>(line.numbers[1]) < world.tornadoes.size()) {
            world.tornadoes[static_cast<size_t>(line.numbers[1])]->strength = line.numbers[2];
        } else if (k == "debris" && debris != nullptr) {
            // Each scene has only one of the two tanks; the null test makes lines meant for the
            // other kind do nothing.
            debris->Start(static_cast<int32_t>(line.numbers[1]));
        } else if (k == "storm" && sand != nullptr) {
            AppendFormatLine(out, " add storm slot %d", sand->AddStorm());
        } else if (k == "place" && sand != nullptr) {
            const bool placed = sand->PlaceStorm(static_cast<int32_t>(line.numbers[1]), StormLinePoint(line, 2));
            AppendFormatLine(out, " place slot %d %s", static_cast<int32_t>(line.numbers[1]), placed ? "placed" : "free");
        } else if (k == "remove" && sand != nullptr) {
            sand->RemoveStorm(static_cast<int32_t>(line.numbers[1]));
            AppendFormatLine(out, " remove slot %d", static_cast<int32_t>(line.numbers[1]));
        }
    }
}

} // namespace

int RunStormScene(const FxStormScript& script, bool sand, const std::string& worldPath, const std::string& glOut,
                   std::string& out, std::string& error)
{
    std::vector<std::pair<int32_t, Vec3f>> cameraPath;
    // One path per tornado line, in script order, starting with the place where it appears. The
    // loop below pairs path n with tornado n by index, which holds when the tornado lines stand in
    // frame order.
    std::vector<std::vector<std::pair<int32_t, Vec3f>>> basePaths;
    Vec3f wind;
    for (const FxScriptLine& line : script.lines) {
        if (line.keyword == "camera")
            cameraPath.emplace_back(StormLineFrame(line), StormLinePoint(line, 1));
        if (line.keyword == "tornado")
            basePaths.push_back({{StormLineFrame(line), StormLinePoint(line, 1)}});
        // The tornado line must come earlier in the script than its base lines, because the path
        // it adds is indexed here.
        if (line.keyword == "base")
            basePaths[static_cast<size_t>(line.numbers[1])].emplace_back(StormLineFrame(line), StormLinePoint(line, 2));
        // Wind has no frame: its numbers begin with x, and the last wind line holds for the whole
        // run.
        if (line.keyword == "wind")
            wind = StormLinePoint(line, 0);
    }
    // StormPathAt needs rising frames. The stable sort keeps script order among equal frames, so a
    // tornado's starting point stays ahead of a base key for the same frame.
    for (auto& path : basePaths)
        std::stable_sort(path.begin(), path.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::stable_sort(cameraPath.begin(), cameraPath.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // Declared before everything that uses the managers, so it is destroyed after them.
    StormClasses classes;
    StormWorld world(script);
    std::vector<std::vector<uint8_t>> images;
    std::unique_ptr<GenWorldTerrain_Z> generated;
    if (!worldPath.empty()) {
        // The ground colours come from the decor's cell queries, as in the game.
        InstallDecorMaker();
        WorldText text;
        std::string what;
        // The world is loaded around the camera's place at frame 0. The second step runs only if
        // the first succeeded, and the early return lets the destructors take down what was
        // installed.
        if (!ReadWorldText(worldPath, text, what) ||
            !LoadWorldOfText(worldPath, text, StormPathAt(cameraPath, 0), images, generated, what)) {
            error += ">? fxtool: " + what + "\n";
            return kFxToolBadLine;
        }
        world.world = generated.get();
    }
    const bool gl = !glOut.empty();
    StormRenderer renderer;
    // Declared after the renderer it refers to, so its destructor closes the renderer before that
    // object goes.
    FxSceneDevice device(renderer);
    if (!device.Open(gl, kStormShotWidth, kStormShotHeight)) {
        error += gl ? ">? fxtool: no headless OpenGL 3.3 device\n" : ">? fxtool: the null device could not be made\n";
        return kFxToolFailed;
    }
    device.Look(StormPathAt(cameraPath, 0), kStormFarPlane);
    gData.renderer = &renderer;
    {
        // This block ends before gData.renderer is cleared, so the manager and its effects are
        // destroyed while the renderer can still be reached.
        Material_Z* cylinder = classes.MakeMaterial("TORNADE_CYLINDRE", 0.55f, 0.55f, 0.6f);
        Material_Z* wall = classes.MakeMaterial("FX_SANDSTORM01", 0.9f, 0.75f, 0.5f);
        Material_Z* fragments = classes.MakeMaterial("FX_TORNADO_SMOKE_BOTTOM", 0.35f, 0.3f, 0.25f);
        classes.LoadLibrary({cylinder, wall});
        LightData_Z light;
        SpecialEffectsManager_G manager;
        manager.Init();
        // One more than the fragment index, so that the entry filled below exists. The table is
        // then marked as resolved, since it was filled here by hand.
        manager.fxMaterials = FxMaterialTable(SpecialEffectsTornadoMesh_G::kFragmentMaterial + 1);
        if (fragments != nullptr)
            manager.fxMaterials[SpecialEffectsTornadoMesh_G::kFragmentMaterial].material = fragments->GetHandle();
        manager.fxTableResolved = 1;
        SpecialEffectsSandTank_G* sandTank = nullptr;
        SpecialEffectsTornadoDebris_G* debris = nullptr;
        if (sand) {
            sandTank = new SpecialEffectsSandTank_G(&manager);
            manager.AddTank(sandTank);
        } else {
            debris = new SpecialEffectsTornadoDebris_G(&manager);
            manager.AddTank(debris);
        }
        for (int32_t frame = 0; frame < script.frames; ++frame) {
            const Vec3f camera = StormPathAt(cameraPath, frame);
            // The node and the device camera are moved together, so effects that ask for the
            // player and the viewport that draws them agree on the place.
            world.PlaceCamera(camera);
            device.Look(camera, kStormFarPlane);
            AppendFormatLine(out, "frame %d camera %.2f %.2f %.2f", frame, static_cast<double>(camera.x),
                             static_cast<double>(camera.y), static_cast<double>(camera.z));
            ApplyStormFrame(script, frame, world, manager, sandTank, debris, out);
            ++gData.frameCounter;
            renderer.BeginRender();
            if (gl)
                renderer.DrawViewport(0, 0.0f);
            for (size_t n = 0; n < world.tornadoes.size(); ++n) {
                // The path sets the base each frame, so it overrides the place given when the
                // tornado was made. Tornadoes are updated before the manager, which therefore
                // works with this frame's values.
                world.tornadoes[n]->base = StormPathAt(basePaths[n], frame);
                world.tornadoes[n]->Update(script.step);
            }
            for (SpecialEffectsTank_G* tank : manager.tanks) {
                // Tanks follow the camera, and they get place and wind before the update that uses
                // them.
                tank->SetPosition(camera);
                tank->wind = wind;
            }
            world.fogRequest = -1.0f;
            manager.Update(script.step);
            if (sandTank != nullptr)
                PrintStormWalls(world, *sandTank, out);
            else
                PrintStormTornadoes(world, manager, out);
            if (debris != nullptr && debris->running != 0)
                AppendFormatLine(out, " debris active %d radius %.2f offset %.3f %.3f %.3f", debris->active,
                                 static_cast<double>(debris->viewDistance), static_cast<double>(debris->boxOffset.x),
                                 static_cast<double>(debris->boxOffset.y), static_cast<double>(debris->boxOffset.z));
            DrawContext view;
            view.viewportIndex = 0;
            view.packetFrameIndex = renderer.GetPacketFrameIndex();
            // Moving the world by minus the camera is the whole view, as there is no turn: with
            // the camera at (0, 50, -200), a point at (0, 50, 0) lands at (0, 0, 200), in front of
            // it.
            view.viewMatrix.SetTranslation(-camera);
            view.lightObject = &light;
            // Drops records begun earlier in the frame, such as those of DrawViewport, so that the
            // lines below list only the manager's draws.
            renderer.seen.clear();
            manager.Draw(view);
            for (const StormRenderer::Seen& s : renderer.seen)
                AppendFormatLine(out, " draw layer %u depth %.2f triangles %u", s.layer, static_cast<double>(s.depth),
                                 s.triangles);
            renderer.seen.clear();
            // Asked for before EndRender of the last frame: with 60 frames that is frame 59. A
            // script of 0 frames never gets here and leaves no picture.
            if (gl && frame + 1 == script.frames)
                renderer.RequestCapture(glOut.c_str());
            renderer.EndRender(script.step);
        }
        // The tornadoes were given a pointer to the manager, which ends with this block while
        // world lives on, so they have to go first.
        world.tornadoes.clear();
    }
    gData.renderer = nullptr;
    return kFxToolOk;
}
