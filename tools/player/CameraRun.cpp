/*
 * Builds a camera scene inside its own tool game, steps it at a fixed frame time and prints the
 * camera's state as CSV rows. The constructor makes the nodes and ties the camera to viewport 0,
 * Frame advances the scene, and AppendRow reads what that frame left behind. Everything shared
 * sits in State, which refers to the caller's scene instead of copying it, so the scene must
 * outlive the run. Error has to be empty before Frame is called, because a failed set-up can leave
 * the camera null.
 */
#include "tools/player/CameraRun.h"

#include "tools/player/PlayerToolGame.h"

#include "engine/kernel/AppendFormat.h"
#include "engine/play/GameWorld.h"
#include "engine/render/Viewport_Z.h"
#include "game/player/CameraGeometry.h"
#include "game/player/CameraMove_G.h"
#include "game/player/PlayerAgents.h"
#include "game/vehicles/MVehicle_G.h"

#include <vector>

namespace {

double CamDouble(float value) { return static_cast<double>(value); }

// The desc pointer points into the scene's objects vector, so that vector must not change while
// the run exists.
struct CameraRunObject {
    const CameraScene::Object* desc = nullptr;
    Node_Z* node = nullptr;
};

} // namespace

struct CameraSceneRun::State {
    explicit State(const CameraScene& scene) : scene(scene) {}
    const CameraScene& scene;
    ToolGame tool;
    Game_Z* game = nullptr;
    CameraMove_G* camera = nullptr;
    std::vector<CameraRunObject> objects;
    /// The vehicle line's rider: the player (on the vehicle's node) whose mover the game camera
    /// follows in mode 12, and the vehicle agent that lends it its parameter block.
    Player_G* player = nullptr;
    MVehicle_G* vehicle = nullptr;
    std::string error;
    // Index of the first command not yet issued. It only moves forward, which relies on the
    // scene's commands being in time order.
    size_t next = 0;
    size_t traceRow = 0;
    int32_t frame = 0;
    float time = 0.0f;

    // An empty name matches no object and yields a default handle, which is how a command goes out
    // without a focus.
    Handle_Z ObjectNamed(const std::string& name) const
    {
        for (const CameraRunObject& o : objects)
            if (o.desc->name == name)
                return o.node->GetHandle();
        return Handle_Z();
    }
};

CameraSceneRun::CameraSceneRun(const CameraScene& scene) : state(std::make_unique<State>(scene))
{
    State& s = *state;
    s.game = s.tool.MakeGame();
    s.camera = s.tool.New<CameraMove_G>("CameraMove_G");
    if (s.game == nullptr || s.camera == nullptr) {
        s.error = ">? playertool: the game could not be set up\n";
        return;
    }
    for (const CameraScene::Box& b : scene.boxes) {
        Node_Z& node = s.tool.NewNode(b.centre);
        auto* object = s.tool.New<SceneBoxObject>("SceneBoxObject");
        object->halfExtents = b.size * 0.5f;
        // The bounding radius is half the box's diagonal: edges 2, 4, 4 give half extents 1, 2, 2
        // and a radius of 3.
        object->bounds[3] = (b.size * 0.5f).Length();
        node.SetObject(object);
        node.Update();
    }
    for (const CameraScene::Box& b : scene.walls) {
        Node_Z& node = s.tool.NewNode(b.centre);
        auto* object = s.tool.New<SceneWallObject>("SceneWallObject");
        object->halfExtents = b.size * 0.5f;
        object->bounds[3] = (b.size * 0.5f).Length();
        node.SetObject(object);
        node.Update();
    }
    for (const CameraScene::Object& o : scene.objects) {
        // A vehicle's own position stays zero after parsing, so its node starts at the first trace
        // row when a trace is loaded.
        const Vec3f at = o.vehicle && !scene.trace.empty() ? scene.trace.front().position : o.position;
        s.objects.push_back({&o, &s.tool.NewNode(at)});
        if (o.vehicle)
            AddRider(s, *s.objects.back().node);
    }
    Viewport_Z& viewport = gData.renderer->GetViewport(0);
    viewport.camera = s.game->GetViewNode(0);
    viewport.world = s.game->GetWorld();
    s.camera->viewportIndex = 0;
}

void CameraSceneRun::AddRider(State& s, Node_Z& node)
{
    s.vehicle = s.tool.New<MVehicle_G>("MVehicle_G");
    auto* move = s.tool.New<PlayerMove_G>("PlayerMove_G");
    if (s.vehicle == nullptr || move == nullptr || !s.game->AddPlayer(1, NameKeyOf("Player_G"), 1))
        return;
    // Player 0 exists only once AddPlayer has succeeded, so the lookup has to follow it.
    s.player = dynamic_cast<Player_G*>(s.game->GetPlayer(0).Get());
    if (s.player == nullptr)
        return;
    // Entries are written in file order, so the last param line for an entry wins.
    for (const CameraScene::Param& p : s.scene.params)
        s.vehicle->params[p.entry] = p.value;
    s.player->SetMove(move->GetHandle());
    s.player->SetNode(node.GetHandle());
    s.player->vehicle = s.vehicle->GetHandle();
    s.camera->targetHandle = move->GetHandle();
}

CameraSceneRun::~CameraSceneRun() = default;

const std::string& CameraSceneRun::Error() const { return state->error; }

void CameraSceneRun::Frame()
{
    State& s = *state;
    const CameraScene& scene = s.scene;
    // A command is issued in the first frame that starts at or after its time. With a frame time
    // of 0.5, frames start at 0, 0.5 and 1.0, so a command at 0.6 goes out in the third.
    for (; s.next < scene.timed.size() && scene.timed[s.next].time <= s.time; ++s.next) {
        const CameraScene::Timed& t = scene.timed[s.next];
        CameraSetup setup = t.setup;
        setup.focusA = s.ObjectNamed(t.focusA);
        setup.focusB = s.ObjectNamed(t.focusB);
        s.camera->Command(t.code, t.hasSetup ? &setup : nullptr);
    }
    // Picks the last row that is not later than the current time, without interpolating. Rows at
    // 0, 0.1 and 0.2 give the second one at time 0.15.
    while (s.traceRow + 1 < scene.trace.size() && scene.trace[s.traceRow + 1].time <= s.time)
        ++s.traceRow;
    for (CameraRunObject& o : s.objects) {
        // The vehicle takes an absolute pose from the trace, while other objects add one frame of
        // velocity to where their node is now.
        if (o.desc->vehicle && !scene.trace.empty())
            o.node->SetRotation(scene.trace[s.traceRow].position, scene.trace[s.traceRow].orientation);
        else if (o.desc->velocity.LengthSq() > 0.0f)
            o.node->SetPosition(o.node->GetWorldMatrix().Translation() + o.desc->velocity * scene.frameTime);
        o.node->Update();
    }
    s.camera->Update(scene.frameTime);
    // Time moves on after the camera's update, so the first row shows one frame time and not zero.
    s.time += scene.frameTime;
    ++s.frame;
}

bool CameraSceneRun::FindViewpoint(const Vec3f& centre, float radius, Vec3f& out) const
{
    CameraQuery query;
    query.world = GameWorld::AsNodeWorld(state->game->GetWorld());
    return FindFreeViewpoint(query, centre, out, radius);
}

int32_t CameraSceneRun::ProbePasses() const { return state->camera->probePassesRun; }

const char* CameraSceneRun::Header()
{
    // These 22 names must stay in the order of AppendRow's arguments, since nothing else ties the
    // two together.
    return "frame,time,mode,desiredeyex,desiredeyey,desiredeyez,eyex,eyey,eyez,desiredtargetx,desiredtargety,"
           "desiredtargetz,targetx,targety,targetz,viewangle,near,shake,blend,view,blur,probepasses\n";
}

void CameraSceneRun::AppendRow(std::string& out) const
{
    const CameraMove_G& c = *state->camera;
    AppendFormat(out, "%d,%.4f,%d,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f,%d,%.4f,%d\n",
                 state->frame, CamDouble(state->time), c.currentMode, CamDouble(c.desiredEye.x), CamDouble(c.desiredEye.y), CamDouble(c.desiredEye.z),
                 CamDouble(c.smoothedEye.x), CamDouble(c.smoothedEye.y), CamDouble(c.smoothedEye.z), CamDouble(c.desiredTarget.x),
                 CamDouble(c.desiredTarget.y), CamDouble(c.desiredTarget.z), CamDouble(c.smoothedTarget.x), CamDouble(c.smoothedTarget.y),
                 CamDouble(c.smoothedTarget.z), CamDouble(c.writtenViewAngle), CamDouble(c.writtenNear), CamDouble(c.shakeTimer), CamDouble(c.blend.weight),
                 c.effectiveView, CamDouble(c.gameView.blur), c.probePassesRun);
}

std::string RunCameraScene(const CameraScene& scene)
{
    CameraSceneRun run(scene);
    // A failed set-up returns the error line in place of the CSV, without any header.
    if (!run.Error().empty())
        return run.Error();
    std::string out = CameraSceneRun::Header();
    for (int32_t frame = 1; frame <= scene.frameCount; ++frame) {
        run.Frame();
        run.AppendRow(out);
    }
    return out;
}
