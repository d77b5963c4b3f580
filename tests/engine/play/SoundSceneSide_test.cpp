/*
 * Plays a sample on scene nodes and checks what SoundSceneSide tells the sound manager about them:
 * distance, pan, listening viewports, walls and the agent waiting on a track. The fixture links
 * the two and mounts the camera, so a test adds its own emitters. Most measurements go through
 * PlayAndMeasure, which starts a track and then computes its volume. Tracks stay taken until
 * stopped, so the expected track numbers depend on the order of the plays.
 */
#include "engine/play/SoundSceneSide.h"

#include "engine/agents/Agent_Z.h"
#include "engine/agents/AgentMessage.h"
#include "engine/kernel/DebugFlags.h"
#include "engine/kernel/SoundManager_Z.h"
#include "engine/play/ViewportScene.h"
#include "engine/world/Occluder_Z.h"
#include "tests/engine/play/GameFixture.h"
#include "tests/support/OccluderGrid.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

/// Keeps the strings the sound listing draws.
class TextRecordingRenderer : public Renderer_Z {
public:
    std::vector<std::string> strings;
    std::vector<Float4> colours;

    // Text and colour are pushed in the same call, so one index finds both parts of a drawn line.
    void DrawString(const Vec2f&, const char* text, const Float4& colour, float, float, int32_t) override
    {
        strings.emplace_back(text);
        colours.push_back(colour);
    }
};

/// An agent whose posted messages can be read before the script manager runs it.
class ListeningAgent : public Agent_Z {
public:
    int32_t FirstPostedKey() const { return nextHead != nullptr ? nextHead->key : -1; }
};

/// Stops as the platform output does: the track is freed at once.
class FreeingSoundManager : public SoundManager_Z {
public:
    void StopTrack(int track) override { ResetTrack(track); }
};

/// A world W under ROOT with a camera at the origin looking down +z, seen through viewport 0, and
/// a sound manager that reaches the scene through the link start-up installs.
class SoundSceneSideTest : public GameFixture {
protected:
    SoundSceneSideTest()
    {
        classes->RegisterClass("ResourceObject_Z", "Occluder_Z", &Construct<Occluder_Z>);
        classes->RegisterClass("Agent_Z", "ListeningAgent", &Construct<ListeningAgent>);
        sound.SetSceneLink(&side);
        // root is a member initialised before this body, so the node named ROOT already exists
        // when the world is loaded by that name.
        world = &LoadWorld("W", "ROOT");
        renderer.SetSplitType(1);
        ViewportScene::SetWorld(renderer.GetViewport(0), world->GetHandle());
        cameraNode = &MountCamera(renderer.GetViewport(0), {0.0f, 0.0f, 0.0f});
        sample = classes->NewNamedObject(NameKeyOf("NodeObject_Z"), NameKeyOf("BEEP"));
    }

    Node_Z& MountCamera(Viewport_Z& viewport, const Vec3f& position)
    {
        Node_Z& node = MakeNode("CAM", &root, position);
        auto* camera = Get<Camera_Z>(classes->NewObject(NameKeyOf("Camera_Z"), NameKeyOf("CAMERA")));
        node.SetObject(camera);
        node.Invalidate();
        node.Update();
        viewport.camera = node.GetHandle();
        return node;
    }

    /// Plays the sample on node with placement and attenuation, and steps its volume once.
    int PlayAndMeasure(Node_Z& node, float& volume, float& pan, const BaseObject_Z* subObject = nullptr)
    {
        const int track = sound.PlaySound(sample, 0x3, node.GetHandle(), subObject);
        // A negative track means the sound was refused; volume and pan then keep the caller's
        // values.
        if (track >= 0) {
            Vec3f direction;
            sound.ComputeTrackVolume(0.0f, track, volume, pan, direction);
        }
        return track;
    }

    // side is declared before sound, which is given its address, so it is destroyed after the
    // manager; soundSlot follows sound for the same reason.
    SoundSceneSide side;
    FreeingSoundManager sound;
    ScopedSlot<SoundManager_Z> soundSlot{gData.soundManager, &sound};
    Node_Z& root = MakeNode("ROOT");
    World_Z* world = nullptr;
    Node_Z* cameraNode = nullptr;
    Handle_Z sample;
};

TEST_F(SoundSceneSideTest, ASoundOnANodeFadesWithItsDistanceToTheCameraAndPansToItsSide)
{
    Node_Z& near = MakeNode("NEAR", &root, {-10.0f, 0.0f, 0.0f});
    ASSERT_GE(near.worldIndex, 0);
    float volume = 0.0f;
    float pan = 0.0f;
    ASSERT_EQ(PlayAndMeasure(near, volume, pan), 0);
    // The default distances 6 and 140 at 10 units: the 7 / 10 curve is the lower one.
    EXPECT_NEAR(volume, 0.7f, 1e-4f);
    EXPECT_NEAR(pan, -0.9f, 1e-4f);
    EXPECT_NEAR(sound.Track(0).distance, 10.0f, 1e-4f);

    // The node's own distances widen the range: well past the defaults, still heard at full.
    Node_Z& far = MakeNode("FAR", &root, {0.0f, 0.0f, 300.0f});
    // 300 units is beyond 1.5 × 140 = 210, so no track is taken, and the next play gets track 1
    // beside NEAR's track 0.
    EXPECT_EQ(PlayAndMeasure(far, volume, pan), -1) << "past 1.5 × 140";
    // userFloat0 and userFloat1 replace 6 and 140: 300 is now within the 400 of full volume, and
    // 800 becomes the track's maximum distance.
    far.userFloat0 = 400.0f;
    far.userFloat1 = 800.0f;
    ASSERT_EQ(PlayAndMeasure(far, volume, pan), 1);
    EXPECT_NEAR(volume, 1.0f, 1e-6f);
    EXPECT_NEAR(sound.Track(1).maxDistance, 800.0f, 1e-3f);
}

TEST_F(SoundSceneSideTest, ASubObjectMovesTheEmitterFromTheNodeOrigin)
{
    Node_Z& body = MakeNode("BODY", &root, {0.0f, 0.0f, 5.0f});
    // MakeNode takes a world position: z = 5 under a parent at z = 5 gives a local z of 0, as the
    // two checks confirm.
    Node_Z& exhaust = MakeNode("EXHAUST", &body, {20.0f, 0.0f, 5.0f});
    ASSERT_NEAR(exhaust.localPosition.x, 20.0f, 1e-5f);
    ASSERT_NEAR(exhaust.localPosition.z, 0.0f, 1e-5f);
    float volume = 0.0f;
    float pan = 0.0f;
    ASSERT_EQ(PlayAndMeasure(body, volume, pan, &exhaust), 0);
    EXPECT_GT(pan, 0.5f) << "the exhaust sits right of the camera";
    // The emitter is at (20, 0, 5), so the distance is √(20² + 5²) = √425, about 20.6, instead of
    // the 5 units to the body's origin.
    EXPECT_NEAR(sound.Track(0).distance, std::sqrt(425.0f), 1e-3f);
}

TEST_F(SoundSceneSideTest, ASwitchedOffViewportOrAnotherWorldHearsNothing)
{
    Node_Z& near = MakeNode("NEAR", &root, {0.0f, 0.0f, 10.0f});
    float volume = 0.0f;
    float pan = 0.0f;
    renderer.GetViewport(0).flags |= SoundSceneSide::kViewportDisabled;
    EXPECT_EQ(PlayAndMeasure(near, volume, pan), -1);
    renderer.GetViewport(0).flags &= ~SoundSceneSide::kViewportDisabled;

    Node_Z& loose = MakeNode("LOOSE", nullptr, {0.0f, 0.0f, 10.0f});
    ASSERT_LT(loose.worldIndex, 0);
    EXPECT_EQ(PlayAndMeasure(loose, volume, pan), -1) << "no camera in its world";
    // The two refused plays took no track, so this one gets track 0; with 0x40 in place of 0x3 it
    // is accepted although no camera shares the node's world.
    ASSERT_EQ(sound.PlaySound(sample, 0x40, loose.GetHandle(), nullptr), 0);
    float gain = 0.0f;
    float spare = 0.0f;
    Vec3f direction;
    sound.GetTrack3DParams(0, gain, pan, spare, direction);
    EXPECT_EQ(gain, 1.0f) << "a node in no world plays at full volume";
    EXPECT_EQ(pan, 0.0f);
}

TEST_F(SoundSceneSideTest, TheListenerZoneIsTheCameraPolygonAndWallsHideEmitters)
{
    // Three cells of 10 in a row from (-5, -5); a wall shuts the third off from the second.
    auto* occluder = Get<Occluder_Z>(classes->NewNamedObject(NameKeyOf("Occluder_Z"), NameKeyOf("WALLS")));
    OccluderGrid grid(-5.0f, -5.0f, 10.0f, 3, 1);
    // The cells cover x from -5 to 5, 5 to 15 and 15 to 25, so the wall stands at x = 15 while the
    // camera is in the first cell.
    grid.SetEdge(1, 0, OccluderGrid::kRight, OccluderGrid::kWall);
    grid.Fill(*occluder);
    renderer.GetViewport(0).root = occluder->GetHandle();

    // The listener zone is found during Update, so Update must run before the zone is read, and
    // again after the camera moves.
    sound.Update(0.0f);
    EXPECT_EQ(sound.GetListenerZone(0), grid.Polygon(0, 0));
    EXPECT_FALSE(side.IsOccluded(0, grid.Polygon(0, 0), {10.0f, 0.0f, 0.0f})) << "an open portal between";
    EXPECT_TRUE(side.IsOccluded(0, grid.Polygon(0, 0), {20.0f, 0.0f, 0.0f})) << "behind the wall";
    EXPECT_FALSE(side.IsOccluded(0, grid.Polygon(0, 0), {100.0f, 0.0f, 0.0f})) << "outside the zone";

    cameraNode->SetPosition({100.0f, 0.0f, 0.0f});
    cameraNode->Update();
    sound.Update(0.0f);
    EXPECT_EQ(sound.GetListenerZone(0), -1) << "the camera left the zone";
}

TEST_F(SoundSceneSideTest, AFreedTrackNotifiesItsAgentAndTheListingDrawsThroughTheRenderer)
{
    auto* agent = Get<ListeningAgent>(classes->NewObjectAutoName("ListeningAgent"));
    ASSERT_NE(agent, nullptr);
    Node_Z& near = MakeNode("NEAR", &root, {0.0f, 0.0f, 10.0f});
    ASSERT_EQ(sound.PlaySound(sample, 0, near.GetHandle(), nullptr), 0);
    sound.Track(0).notifyAgent = agent->GetHandle();
    sound.Track(0).notifyWord = 77;
    // Freeing the track posts notifyWord to notifyAgent, so both are set after PlaySound has taken
    // the track and before the stop.
    sound.StopTrack(0);
    EXPECT_EQ(agent->FirstPostedKey(), 77) << "the line's end reached the agent";

    TextRecordingRenderer screen;
    ScopedSlot<Renderer_Z> screenSlot{gData.renderer, &screen};
    ASSERT_EQ(sound.PlaySound(sample, 0x40, near.GetHandle(), nullptr), 0);
    const uint32_t flags = gData.debugFlags[0];
    gData.debugFlags[0] |= kDebugFlagSoundInfo;
    sound.DisplaySoundInfo();
    // The flags are global state, so the saved value goes back before a failed check can end the
    // test.
    gData.debugFlags[0] = flags;
    // One heading line, then one line for each track, so track 0 is strings[1] and the unused
    // track 1 is strings[2].
    ASSERT_EQ(screen.strings.size(), 1u + SoundManager_Z::kTrackCount);
    EXPECT_NE(screen.strings[0].find("FxVolume=1.00"), std::string::npos);
    EXPECT_NE(screen.strings[1].find("^900" + std::to_string(NameKeyOf("NEAR")) + "^999"), std::string::npos)
        << screen.strings[1];
    EXPECT_EQ(screen.strings[2], " 1 - FREE");
    EXPECT_EQ(screen.colours[2], (Float4{0.3f, 0.3f, 0.3f, 1.0f}));
}

} // namespace
