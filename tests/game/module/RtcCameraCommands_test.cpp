/*
 * Checks that cut-scene script commands reach a game's camera. RunHandler turns a command number
 * and its action into a pending request on the camera mover, with a mode and the nodes to focus
 * on, or changes its cut setting. The mover takes the requested mode over as its current one in
 * its next Update.
 */
#include "tests/game/module/RtcScriptFixture.h"

#include "engine/play/GameManager_Z.h"

namespace {

/// A cut-scene agent of a game whose camera agent drives a game camera.
class RtcCameraTest : public RtcScriptFixture {
protected:
    RtcCameraTest()
    {
        World_Z& world = LoadWorld("RTCCAMERA", "RTCCAMERA_ROOT");
        const int32_t index = games->AddGame(world.GetHandle(), "RTCCAMERA", 1, false, NameKeyOf("CameraAgent_G"));
        shotGame = games->GetGame(index);
        auto* agent = Get<CameraAgent_G>(shotGame->GetCameraAgent(0));
        // An EXPECT, since the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_NE(agent, nullptr);
        camera = Get<CameraMove_G>(classes->NewObjectAutoName("CameraMove_G"));
        // The agent starts without this mover; commands find the camera through the agent's
        // handle, while the raw pointer is kept for the checks.
        agent->cameraMove = camera->GetHandle();
    }

    // The script agent is added to the game that owns the camera, so its commands act on that
    // camera.
    RtcScriptAgent_G& ShotAgent()
    {
        return *Get<RtcScriptAgent_G>(shotGame->AddRtcAgent(NameKeyOf("RtcScriptAgent_G"), cutscene->GetHandle()));
    }

    Game_Z* shotGame = nullptr;
    CameraMove_G* camera = nullptr;
};

TEST_F(RtcCameraTest, CutSceneCameraCommandsBecomeCameraRequestsWithTheirSetUps)
{
    RtcScriptAgent_G& agent = ShotAgent();
    Node_Z& actor = MakeNode(nullptr);
    Node_Z& other = MakeNode(nullptr);
    renderer.SetViewportFlags(Renderer_Z::kViewportMotionBlur);

    struct Case {
        // The command number and the camera mode it must ask for: 3 gives 2, 6 gives 1, 7 gives 3
        // and 8 gives 4.
        int32_t kind;
        int32_t mode;
        int32_t size;
    };
    // Dialogue, focus, travelling and forced shots; the forced shot is always of size 1.
    for (const Case& c : {Case{3, 2, 2}, Case{6, 1, 2}, Case{7, 3, 2}, Case{8, 4, 1}}) {
        EXPECT_TRUE(agent.RunHandler(c.kind, RtcAction{-1, actor.GetHandle(), other.GetHandle(), nullptr, 2.0f, -1}, false));
        EXPECT_EQ(camera->requestPending, 1) << c.kind;
        EXPECT_EQ(camera->requestedMode, c.mode) << c.kind;
        EXPECT_EQ(camera->setup.focusA, actor.GetHandle()) << c.kind;
        EXPECT_EQ(camera->setup.focusB, other.GetHandle()) << c.kind;
        EXPECT_EQ(camera->setup.sizeClass, c.size) << c.kind;
    }
    EXPECT_EQ(renderer.GetViewport(0).flags & CameraMove_G::kViewportCommandFlag, 0u);

    agent.RunHandler(10, RtcAction{}, false);
    EXPECT_EQ(camera->cutOnModeChange, 1);
    agent.RunHandler(11, RtcAction{}, false);
    EXPECT_EQ(camera->cutOnModeChange, 0);
    // Command 4 goes back to the game camera with a single node. The second focus left by the
    // shots above must become null, or the set-up would keep a stale node.
    agent.RunHandler(4, RtcAction{-1, actor.GetHandle(), {}, nullptr, 0.0f, -1}, false);
    EXPECT_EQ(camera->requestedMode, CameraMove_G::kModeGame);
    EXPECT_EQ(camera->setup.focusB, Handle_Z());
    // A request changes nothing by itself: the current mode follows in Update, even with a time
    // step of zero.
    camera->Update(0.0f);
    EXPECT_EQ(camera->currentMode, CameraMove_G::kModeGame);
}

} // namespace
