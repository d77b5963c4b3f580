/*
 * Tests where a collision step puts a creature, how it turns, and what it takes over from impacts
 * and from the volumes around it. The placement tests call MoveToPos in steps of 1/120 s and read
 * the result from the node's rotation and position. The volume tests build trigger cubes with
 * agents, run the collision query or the light lookup, and compare the chosen volume or light.
 * Several lookups depend on request bytes that the test sets first.
 */
#include "engine/agents/VolumeAgent_Z.h"
#include "engine/scene/CollisionVol_Z.h"
#include "engine/scene/MoveHit.h"
#include "engine/scene/SeadQuery.h"
#include "engine/world/LightData_Z.h"
#include "tests/game/player/CreatureFixture.h"

#include <cmath>

namespace {

constexpr float kPlaceDt = 1.0f / 120.0f;
const Vec3f kPlaceUp(0.0f, 1.0f, 0.0f);

class CreaturePlacementTest : public CreatureFixture {
protected:
    /// The mover's placement after a collision step that asks for target.
    void MoveTo(CreaturesMove_G& move, const Vec3f& target, float dt = kPlaceDt)
    {
        // The step starts from the mover's present position and works on a copy of the target. The
        // speed and result it hands back are dropped, because the tests read the node itself.
        SeadQuery query;
        Vec3f asked = target;
        Vec3f speed;
        Vec3f result;
        move.MoveToPos(query, move.GetWorldPosition(), asked, speed, result, dt);
    }
    static Vec3f Forward(const CreaturesMove_G& move)
    {
        // A node without rotation faces +z. A new creature starts that way, and the turning tests
        // measure their angles from there.
        return Quat::RotateVector(move.GetNode()->worldRotation, {0.0f, 0.0f, 1.0f});
    }
    static Vec3f Up(const CreaturesMove_G& move) { return Quat::RotateVector(move.GetNode()->worldRotation, kPlaceUp); }
};

TEST_F(CreaturePlacementTest, APlacementRequestSurvivesExactlyOneMove)
{
    RecordingCreatureMove& move = NewCreature({0.0f, 0.0f, 0.0f});
    const Quat held = Quat::FromAxisAngle(kPlaceUp, 0.5f);
    move.RequestPlacement(held, {2.0f, 1.0f, 3.0f});
    // This flag makes the next contact lookup count as a first one, which takes a volume's
    // environment at once instead of blending to it.
    EXPECT_EQ(move.contactFirstCall, 1);
    // The wanted facing and the target of the move both disagree with the request, so the checks
    // show that the request wins over turning as well as moving.
    move.SetWantedFacing({1.0f, 0.0f, 0.0f});
    MoveTo(move, {9.0f, 0.0f, 9.0f});
    EXPECT_FLOAT_EQ(move.GetWorldPosition().x, 2.0f) << "the placement holds against the step";
    EXPECT_NEAR(Quat::Dot(move.GetNode()->worldRotation, held), 1.0f, 1e-5f) << "without turning";
    MoveTo(move, {9.0f, 0.0f, 9.0f});
    EXPECT_FLOAT_EQ(move.GetWorldPosition().x, 9.0f) << "the next step moves it";
}

TEST_F(CreaturePlacementTest, FacingExactlyBackwardsTurnsAboutUpAtTheTurnRate)
{
    RecordingCreatureMove& move = NewCreature({0.0f, 0.0f, 0.0f});
    // Opposite directions have no unique turning axis, as their cross product is zero. The turn
    // must therefore take the up axis, and the check in the loop catches a creature that rolls
    // over instead.
    move.SetWantedFacing({0.0f, 0.0f, -1.0f});
    float time = 0.0f;
    while (Forward(move).z > -0.9999f && time < 1.0f) {
        MoveTo(move, {0.0f, 0.0f, 0.0f});
        time += kPlaceDt;
        ASSERT_NEAR(Up(move).y, 1.0f, 1e-4f) << "the creature stays upright";
    }
    // Half a turn at 12 radians per second takes about 0.262 s, or some 31 steps. Two steps are
    // allowed for the rounding to whole steps and the end condition of the loop.
    EXPECT_NEAR(time, 3.14159f / 12.0f, 2.0f * kPlaceDt);
}

TEST_F(CreaturePlacementTest, AStopAskedForJustAfterATurnWaitsUntilTheTurnIsDone)
{
    RecordingCreatureMove& move = NewCreature({0.0f, 0.0f, 0.0f});
    move.SetWantedFacing({1.0f, 0.0f, 0.0f});
    move.facingHoldTimer = 0.1f;
    // A zero vector asks the creature to stop turning. The hold time of 0.1 s is below 0.25 s and
    // the turn has not begun, so the old wanted facing stays.
    move.SetWantedFacing({});
    EXPECT_FLOAT_EQ(move.wantedFacing.x, 1.0f) << "within 0.25 s and not yet facing it";
    // A quarter turn takes about 0.13 s at the turn rate, so these 0.5 s are ample to complete it.
    for (int i = 0; i < 60; ++i)
        MoveTo(move, {0.0f, 0.0f, 0.0f});
    move.SetWantedFacing({});
    EXPECT_EQ(move.wantedFacing.LengthSq(), 0.0f) << "facing it now";
    move.SetWantedFacing({0.0f, 0.0f, 1.0f});
    // No step runs between the new facing and this stop, so the creature is still turned away from
    // +z. The stop can be accepted here only because of the longer hold time.
    move.facingHoldTimer = 0.3f;
    move.SetWantedFacing({});
    EXPECT_EQ(move.wantedFacing.LengthSq(), 0.0f) << "after 0.25 s the stop is taken at once";
}

TEST_F(CreaturePlacementTest, LookAtTurnsTowardThePointAndEndsOnceFacingIt)
{
    RecordingCreatureMove& move = NewCreature({0.0f, 0.0f, 0.0f});
    move.SetWantedFacing({0.0f, 0.0f, -1.0f});
    move.SetLookAt({10.0f, 0.0f, 0.0f});
    EXPECT_EQ(move.wantedFacing.LengthSq(), 0.0f) << "the wanted facing plays no part";
    int frames = 0;
    // The look-at clears its own flag when the creature faces the point. The limit of 200 frames
    // turns a look-at that does not end into a failed check instead of an endless loop.
    while (move.lookAtActive != 0 && frames < 200) {
        MoveTo(move, {0.0f, 0.0f, 0.0f});
        ++frames;
    }
    ASSERT_EQ(move.lookAtActive, 0);
    EXPECT_LT((Forward(move) - Vec3f(1.0f, 0.0f, 0.0f)).Length(), 0.01f);
}

TEST_F(CreaturePlacementTest, TheTiltRelaxesTowardUpright)
{
    RecordingCreatureMove& move = NewCreature({0.0f, 0.0f, 0.0f});
    // The up vector and the node's rotation are set to the same tilt, about 37 degrees towards +x.
    // That tilt turns about the z axis, so the forward direction is +z from the start and has to
    // remain so while the creature straightens.
    move.tiltUp = Vec3f(0.6f, 0.8f, 0.0f);
    move.PlaceAt(Quat::FromTwoVectors(kPlaceUp, move.tiltUp), {0.0f, 0.0f, 0.0f}, false);
    for (int i = 0; i < 240; ++i)
        MoveTo(move, {0.0f, 0.0f, 0.0f});
    EXPECT_GT(Up(move).y, 0.999f);
    EXPECT_NEAR(Forward(move).z, 1.0f, 1e-3f) << "its heading is kept";
}

TEST_F(CreaturePlacementTest, TurnToFaceTurnsAtOnceAndForgetsTheWantedFacing)
{
    RecordingCreatureMove& move = NewCreature({0.0f, 0.0f, 0.0f});
    move.SetWantedFacing({0.0f, 0.0f, -1.0f});
    // The turn is complete when the call returns, without a collision step. The vector is 5 long,
    // so the argument need not have unit length.
    move.TurnToFace({0.0f, 0.0f, -5.0f});
    EXPECT_NEAR(Forward(move).z, -1.0f, 1e-4f);
    EXPECT_EQ(move.wantedFacing.LengthSq(), 0.0f);
}

TEST_F(CreaturePlacementTest, AnImpactRecordsItsMaterialAndStartsTheNextImpactActionUnlessBit3)
{
    RecordingCreatureMove& move = NewCreature({0.0f, 0.0f, 0.0f});
    move.nextImpactAction = 7;
    MoveHit hit;
    // Bit 3 holds back the waiting action. The whole word is stored as the ground material,
    // including the ground class from bit 16 on.
    hit.surfaceLow = 0x8 | (3u << 16) | (5u << 20);
    hit.surfaceHigh = 42;
    hit.ray.point = Vec3f(1.0f, 2.0f, 3.0f);
    move.OnImpact(hit, {}, 0);
    EXPECT_EQ(move.groundMaterial, hit.surfaceLow);
    EXPECT_EQ(move.impactValue, 42u);
    EXPECT_FLOAT_EQ(move.impactPoint.y, 2.0f);
    EXPECT_EQ(move.nextImpactAction, 7) << "bit 3 keeps it waiting";
    EXPECT_EQ(move.actionState, -1);
    // Without bit 3 the waiting action moves into the action state and its slot is emptied to 0,
    // so the same action is not started by a further impact.
    hit.surfaceLow = 3u << 16;
    move.OnImpact(hit, {}, 0);
    EXPECT_EQ(move.nextImpactAction, 0);
    EXPECT_EQ(move.actionState, 7);
    move.Update(1.0f / 60.0f);
    EXPECT_EQ(move.impactPoint.LengthSq(), 0.0f) << "the point lasts one frame";
    EXPECT_EQ(move.groundMaterial, 3u << 16) << "the material stays";
}

class CreatureContactVolumeTest : public CreaturePlacementTest {
protected:
    /// A trigger volume of one cube of that side about the centre, lit by light (none: the default).
    VolumeAgent_Z& Volume(const Vec3f& centre, float side, LightData_Z* light = nullptr,
                          const char* agentClass = "SubLevelVolumeAgent_Z")
    {
        Node_Z& node = PlacedNode(centre);
        auto* volume = Get<CollisionVol_Z>(classes->NewObjectAutoName("CollisionVol_Z"));
        VolumeBox box;
        box.transform = Mat4x4::Identity();
        // The diagonal holds the full side and not half of it: a side of 4 is a box volume of 4 *
        // 4 * 4 = 64. The fourth diagonal entry stays 1.
        for (int i = 0; i < 3; ++i)
            box.transform.m[i][i] = side;
        // The inverse is stored next to the transform, so it must be computed after the scale has
        // been set.
        box.inverse = Mat4x4::Invert(box.transform);
        volume->GetData().boxes.push_back(box);
        // The half diagonal of a cube is about 0.87 of its side, so a radius of one side encloses
        // the corners.
        volume->bounds[3] = side;
        node.SetObject(volume);
        node.lightData = light;
        node.Update();
        Handle_Z made;
        module->NewAgentByClassName(agentClass, nullptr, made);
        auto* agent = Get<VolumeAgent_Z>(made);
        agent->SetNode(node.GetHandle());
        return *agent;
    }
    LightData_Z& Light() { return *Get<LightData_Z>(classes->NewObjectAutoName("LightData_Z")); }
};

TEST_F(CreatureContactVolumeTest, OfTwoNestedVolumesTheSmallerIsTaken)
{
    VolumeAgent_Z& outer = Volume({0.0f, 0.0f, 0.0f}, 20.0f);
    VolumeAgent_Z& inner = Volume({1.0f, 0.0f, 0.0f}, 4.0f);
    // At x = 1 the creature is inside both cubes: the outer one spans -10 to 10 and the inner one
    // -1 to 3. The larger one was made first, so the choice cannot be simply the first volume
    // found.
    RecordingCreatureMove& move = CreatureWithSphere({1.0f, 0.0f, 0.0f});
    SeadQuery query;
    move.RunCollisionQuery(query, kPlaceDt);
    EXPECT_EQ(move.contactVolume, inner.GetHandle());
    EXPECT_FLOAT_EQ(inner.boxVolume, 64.0f);
    EXPECT_FLOAT_EQ(outer.boxVolume, 8000.0f);
    EXPECT_EQ(move.contactRequery, 0);
    // The byte asks for a new volume lookup. At x = 8 the creature has left the inner cube but not
    // the outer one.
    move.contactRequery = 1;
    move.GetNode()->SetPosition({8.0f, 0.0f, 0.0f});
    move.GetNode()->Update();
    move.RunCollisionQuery(query, kPlaceDt);
    EXPECT_EQ(move.contactVolume, outer.GetHandle()) << "outside the inner one";
}

TEST_F(CreatureContactVolumeTest, TheFirstCallHandsTheVolumesEnvironmentOverAtOnceLaterCallsBlend)
{
    LightData_Z& first = Light();
    LightData_Z& second = Light();
    LightData_Z& before = Light();
    VolumeAgent_Z& volume = Volume({0.0f, 0.0f, 0.0f}, 10.0f, &first);
    RecordingCreatureMove& move = CreatureWithSphere({0.0f, 0.0f, 0.0f});
    // A light is already in place, so a blend would have something to start from and a switch at
    // once can be told apart from it.
    move.environment.lightData = before.GetHandle();
    SeadQuery query;
    move.RunCollisionQuery(query, kPlaceDt);
    EXPECT_EQ(move.environment.lightData, first.GetHandle()) << "a step of 1000 switches at once";
    EXPECT_EQ(move.contactFirstCall, 0);
    // The volume stays the same and just its light changes. After one more query the old light is
    // still current, and the blend time has advanced by a single step.
    dynamic_cast<Node_Z*>(volume.GetNode().Get())->lightData = &second;
    move.RunCollisionQuery(query, kPlaceDt);
    EXPECT_EQ(move.environment.lightData, first.GetHandle()) << "later calls blend with the frame time";
    EXPECT_NEAR(move.environment.blendTime, kPlaceDt, 1e-6f);
}

TEST_F(CreatureContactVolumeTest, ALightVolumesByteMakesTheCreatureTakeTheSmallestVolumesLightAndGiveItBack)
{
    LightData_Z& own = Light();
    LightData_Z& wide = Light();
    LightData_Z& near = Light();
    Volume({0.0f, 0.0f, 0.0f}, 20.0f, &wide, "LightVolumeAgent_G");
    Volume({1.0f, 0.0f, 0.0f}, 4.0f, &near, "LightVolumeAgent_G");
    RecordingCreatureMove& move = CreatureWithSphere({1.0f, 0.0f, 0.0f});
    Node_Z& body = *move.GetNode();
    body.lightData = &own;
    // The creature already stands in both light volumes, so an unchanged light shows that the
    // lookup waits for its byte.
    move.Update(kPlaceDt);
    EXPECT_EQ(body.lightData, &own) << "nothing looked up without the byte";

    move.lightReevaluate = 1;
    move.Update(kPlaceDt);
    EXPECT_EQ(move.lightReevaluate, 0);
    EXPECT_EQ(body.lightData, &near) << "the smaller volume's light";

    body.SetPosition({8.0f, 0.0f, 0.0f});
    body.Update();
    move.lightReevaluate = 1;
    move.ReevaluateLight();
    EXPECT_EQ(body.lightData, &wide);

    // x = 40 lies outside both cubes. The creature has used two volume lights in turn by now, so
    // what it gets back must be the light it had before the first of them, not the previous one.
    body.SetPosition({40.0f, 0.0f, 0.0f});
    body.Update();
    move.lightReevaluate = 1;
    move.ReevaluateLight();
    EXPECT_EQ(body.lightData, &own) << "out of every light volume: its own light again";
}

TEST_F(CreatureContactVolumeTest, NoVolumeUnderTheCreatureLeavesItWithout)
{
    // This cube spans x = 48 to 52, far from the creature at the origin. The contact volume is
    // then a default handle.
    Volume({50.0f, 0.0f, 0.0f}, 4.0f);
    RecordingCreatureMove& move = CreatureWithSphere({0.0f, 0.0f, 0.0f});
    SeadQuery query;
    move.RunCollisionQuery(query, kPlaceDt);
    EXPECT_EQ(move.contactVolume, Handle_Z());
}

} // namespace
