/*
 * Checks that a cut-scene agent's camera commands and the CameraCommand console line both end up
 * as requests on one CameraMove_G object. The fixture ties that object to the game's camera agent,
 * so a handler run on the script agent, or a console line giving a viewport, can reach it. A
 * request first sits in requestedMode and setup, and a later Update makes it the current mode.
 */
#include "tests/support/RtcScriptFixture.h"
#include "game/module/GameStartup.h"

#include "engine/play/GameManager_Z.h"
#include "tests/support/MathsExpect.h"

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
        EXPECT_NE(agent, nullptr);
        camera = Get<CameraMove_G>(classes->NewObjectAutoName("CameraMove_G"));
        // The agent refers to its camera by handle, so this assignment is what lets the commands
        // under test reach the object whose fields are read back.
        agent->cameraMove = camera->GetHandle();
    }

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

    // The action's float is 2.0 in each row: it becomes size class 2 in the first three, while the
    // last keeps 1 in spite of it. No Update runs between rows, so a later request replaces one
    // that is still pending.
    struct Case {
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
    // The empty second handle has to clear the focusB left over from the shots above.
    agent.RunHandler(4, RtcAction{-1, actor.GetHandle(), {}, nullptr, 0.0f, -1}, false);
    EXPECT_EQ(camera->requestedMode, CameraMove_G::kModeGame);
    EXPECT_EQ(camera->setup.focusB, Handle_Z());
    // A step of zero seconds is enough for the pending request to become the current mode.
    camera->Update(0.0f);
    EXPECT_EQ(camera->currentMode, CameraMove_G::kModeGame);
}


TEST_F(RtcCameraTest, TheCameraCommandHoldsTheEyeOrTheTargetOfAViewportsGameCamera)
{
    RegisterGameCommands(*console);
    // The first number of a console line picks the camera by view index, so the agent must be
    // given index 0 first.
    Get<CameraAgent_G>(shotGame->GetCameraAgent(0))->SetViewIndex(0);
    ASSERT_TRUE(console.Run("CameraCommand 0 21 eye 1 2 3 target 4 5 6 snap 1"));
    EXPECT_EQ(camera->requestedMode, CameraMove_G::kModeEyeAt);
    ExpectNear(camera->desiredEye, Vec3f(1.0f, 2.0f, 3.0f));
    ExpectNear(camera->desiredTarget, Vec3f(4.0f, 5.0f, 6.0f)); // the target is held first
    EXPECT_EQ(camera->setup.snap, 1);
    EXPECT_EQ(camera->cutOnModeChange, 1);
    // The word is accepted in upper case too, and the eye set by the previous line survives a
    // command that gives just a target.
    ASSERT_TRUE(console.Run("CameraCommand 0 22 TARGET 7 8 9"));
    EXPECT_EQ(camera->requestedMode, CameraMove_G::kModeTargetAt);
    ExpectNear(camera->desiredTarget, Vec3f(7.0f, 8.0f, 9.0f));
    ExpectNear(camera->desiredEye, Vec3f(1.0f, 2.0f, 3.0f));
    // Refused in turn: no arguments, no mode, an eye with two of its three numbers, a snap value
    // of 2, an unknown word, and a viewport that no camera agent here was given.
    for (const char* line : {"CameraCommand", "CameraCommand 0", "CameraCommand 0 21 eye 1 2", "CameraCommand 0 21 snap 2",
                             "CameraCommand 0 21 sideways", "CameraCommand 3 21 eye 1 2 3"})
        EXPECT_FALSE(console.Run(line)) << line;
    EXPECT_EQ(camera->requestedMode, CameraMove_G::kModeTargetAt) << "a refused line changes nothing";
}

} // namespace
