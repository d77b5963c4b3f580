/*
 * Draws whole frames of the fixture's world and checks what reached the renderer: objects, light
 * quads, shadow cascades, cube faces, terrain layers and debug lists. A typical test adds its
 * nodes, calls LoadWorld, sets the pipeline switches on the renderer, calls Frame and then reads
 * the log lines or what the objects recorded. The number of frames drawn so far matters, since
 * cascades and cube faces are spread over successive frames. A few tests call the shadow fitting
 * or the visible list directly.
 */
#include "engine/render/FrustumTests.h"
#include "engine/world/GenWorld_Z.h"
#include "engine/world/Omni_Z.h"
#include "engine/world/SceneOmniLights.h"
#include "engine/world/SeadVisibility.h"
#include "tests/engine/play/WorldDrawFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

std::string Numbered(const char* base, int number)
{
    // Holds 31 characters and the terminator; snprintf cuts a longer name instead of writing past
    // the end.
    char name[32];
    std::snprintf(name, sizeof name, "%s%d", base, number);
    return name;
}

std::string Suffixed(const char* base, const char* suffix)
{
    std::string name(base);
    name.append(suffix);
    return name;
}

// The cascades a frame drew, in drawing order, read from the target switches into the atlas.
std::vector<int32_t> Cascades(const std::vector<std::string>& lines)
{
    std::vector<int32_t> cascades;
    for (const std::string& line : lines) {
        int colour = 0, depth = 0, face = 0;
        // sscanf returns the number of values it converted, so 3 means the line has the full form
        // for viewport 0. Other log lines convert fewer and are skipped. The cascade number is the
        // distance of the depth id from the first shadow depth id, so kShadowDepthId + 3 gives
        // cascade 3.
        if (std::sscanf(line.c_str(), "switch v0 colour=%d depth=%d face=%d", &colour, &depth, &face) == 3 &&
            colour == NullRenderer_Z::kShadowAtlasId)
            cascades.push_back(depth - NullRenderer_Z::kShadowDepthId);
    }
    return cascades;
}

// The cube faces a frame drew: the switches that open a face with its depth buffer.
std::vector<int32_t> Faces(const std::vector<std::string>& lines)
{
    std::vector<int32_t> faces;
    for (const std::string& line : lines) {
        int colour = 0, depth = 0, face = 0;
        // Here the depth buffer picks out the line and the face number is taken as it stands.
        if (std::sscanf(line.c_str(), "switch v0 colour=%d depth=%d face=%d", &colour, &depth, &face) == 3 &&
            depth == NullRenderer_Z::kCubeDepthId)
            faces.push_back(face);
    }
    return faces;
}

// A generated terrain that remembers the layers and pass kind of every draw.
class RecordingTerrain : public GenWorld_Z {
public:
    // Copies the mask and the pass kind as they are at the moment of the draw, because the world
    // changes them between passes and puts them back at the end.
    void Draw(DrawContext&, ObjectDatas_Z*) override { draws.emplace_back(terrainLayerMask, passKind); }
    std::vector<std::pair<uint32_t, int32_t>> draws;
};

// The world draw with light nodes: Omni_Z objects on nodes of the grid.
class SceneLightTest : public WorldDrawTest {
protected:
    SceneLightTest() { classes->RegisterClass("ResourceObject_Z", "Omni_Z", &Construct<Omni_Z>); }

    // Like AddObject, this has to run before LoadWorld for the light's node to join the grids.
    Omni_Z& AddLight(const char* name, const Vec3f& position, float range)
    {
        Node_Z& node = MakeNode(name, root, position);
        Omni_Z& light = Make<Omni_Z>("Omni_Z", Suffixed(name, "_OBJ").c_str());
        light.SetRange(range);
        node.SetObject(&light);
        node.Invalidate();
        node.Update();
        return light;
    }
};

} // namespace

TEST_F(SceneLightTest, AGatheredLightDrawsItsDeferredQuadAfterTheSceneInsteadOfBeingListed)
{
    AddObject("AHEAD", {500.0f, 10.0f, 350.0f});
    Omni_Z& light = AddLight("LIGHT", {505.0f, 10.0f, 340.0f}, 5.0f);
    light.colour[0] = 0.5f;
    // The colour channel was written directly, so UpdateColor is called to bring the light up to
    // date before it is drawn.
    light.UpdateColor();
    // With a range of 5 around z = 250 this light reaches z = 255 at most, 45 short of the camera,
    // so it must add no second packet.
    AddLight("BEHIND", {500.0f, 10.0f, 250.0f}, 5.0f);
    LoadWorld();
    const std::vector<std::string> lines = Frame();
    // Only AHEAD is counted: the lights are gathered separately and take no place in the visible
    // list.
    EXPECT_EQ(VisibleList::Frame().Count(), 1);
    ASSERT_EQ(Starting(lines, "packet DeferredOmni").size(), 1u);
    // The packets come before the light's record: the quad in the after-scene pass.
    const auto packet = std::find(lines.begin(), lines.end(), "packet DeferredOmni");
    // The search starts at the packet line, which skips the records the scene wrote earlier.
    const auto record = std::find_if(packet, lines.end(), [](const std::string& line) { return line.rfind("record", 0) == 0; });
    ASSERT_NE(record, lines.end());
    EXPECT_NE(record->find("kind=1 pass=60"), std::string::npos) << *record;
    EXPECT_NE(record->find("primitive=set"), std::string::npos) << *record;
    // The viewport has two draw lists here, and the one that holds records is used.
    const auto& records = renderer.GetDrawList(0, 0).empty() ? renderer.GetDrawList(0, 1) : renderer.GetDrawList(0, 0);
    const auto drawn = std::find_if(records.begin(), records.end(), [](const DrawRecord& r) {
        return r.primitive != nullptr && r.primitive->declaration == DeferredOmniQuad::kDeclaration;
    });
    ASSERT_NE(drawn, records.end());
    EXPECT_EQ(drawn->material, systemDatas->LightMaterial.Get());
    // The packet's fourth register carries the light's colour: x is the 0.5 set above and y is the
    // untouched 1.
    const auto* values = static_cast<const DeferredOmniConstant_Z*>(drawn->packets.Slot(PacketType::DeferredOmni));
    ASSERT_NE(values, nullptr);
    EXPECT_FLOAT_EQ(values->reg[3].x, 0.5f);
    EXPECT_FLOAT_EQ(values->reg[3].y, 1.0f);
}

TEST_F(SceneLightTest, OnlyTakenOmniLightsOfALightBufferViewportAreDrawn)
{
    Omni_Z& light = AddLight("LIGHT", {505.0f, 10.0f, 340.0f}, 5.0f);
    LoadWorld();
    Viewport_Z& viewport = renderer.GetViewport(0);
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<void()> undo;
        size_t drawn;
    };
    // Each case changes one condition and undoes it, so the next case starts again from the plain
    // setup in which the light is drawn.
    const Case cases[] = {
        {"plain pipeline", [] {}, [] {}, 1},
        {"advanced pipeline", [&] { renderer.advancedPipeline = 1; }, [&] { renderer.advancedPipeline = 0; }, 1},
        {"renderer flag bit 24", [&] { renderer.ChangeFlags(kRendererFlagNoSceneLights, true); },
         [&] { renderer.ChangeFlags(kRendererFlagNoSceneLights, false); }, 0},
        {"light without the gathered flag", [&] { light.flags &= ~0x400000u; }, [&] { light.flags |= 0x400000u; }, 0},
        {"spot light", [&] { light.flags |= Omni_Z::kFlagSpot; }, [&] { light.flags &= ~Omni_Z::kFlagSpot; }, 0},
        {"viewport without the light buffer", [&] { viewport.flags &= ~DrawContext::kViewportLightBuffer; },
         [&] { viewport.flags |= DrawContext::kViewportLightBuffer; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        const std::vector<std::string> lines = Frame();
        // Undone before the checks, right after the frame that needed the setting.
        c.undo();
        EXPECT_EQ(Starting(lines, "packet DeferredOmni").size(), c.drawn);
        // The light's node is the only one in the scene, so the count of 0 shows that a light
        // which is not drawn does not fall back into the visible list.
        EXPECT_EQ(VisibleList::Frame().Count(), 0);
    }
}

TEST_F(WorldDrawTest, SceneObjectsInViewAreDrawnThroughTheViewport)
{
    DrawnObject& ahead = AddObject("AHEAD", {500.0f, 10.0f, 350.0f});
    DrawnObject& behind = AddObject("BEHIND", {500.0f, 10.0f, 250.0f});
    LoadWorld();
    Frame();
    // Both objects are candidates from the grid, including the one 50 units behind the camera. The
    // view test that drops it comes after the list is filled.
    EXPECT_EQ(VisibleList::Frame().Count(), 2);
    EXPECT_EQ(ahead.draws, 1);
    EXPECT_EQ(behind.draws, 0);
}

TEST_F(WorldDrawTest, CascadesRedrawRoundRobinAfterAllFourOnTheFirstFrame)
{
    AddObject("AHEAD", {500.0f, 10.0f, 350.0f});
    LoadWorld();
    renderer.advancedPipeline = 1;
    renderer.pipelineMode = 7;
    // The first frame draws all four cascades, farthest first. After that cascade 0 is redrawn in
    // each frame along with one of 1, 2 and 3 in turn, so the fifth frame is back at cascade 1.
    const std::vector<std::vector<int32_t>> expected = {{3, 2, 1, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 0}, {2, 0}};
    for (size_t frame = 0; frame < expected.size(); ++frame) {
        SCOPED_TRACE(frame + 1);
        const std::vector<std::string> lines = Frame();
        EXPECT_EQ(Cascades(lines), expected[frame]);
        // One cube face is drawn per frame, counting from 0: the first frame draws face 0 and the
        // sixth draws face 5.
        EXPECT_EQ(Faces(lines), std::vector<int32_t>{static_cast<int32_t>(frame % 6)});
    }
    // Each redrawn cascade clears its own row of the atlas.
    const std::vector<std::string> clears = Starting(Frame(), "clear flags=0x3");
    // This is the seventh frame, whose turn is cascade 3 and then cascade 0. Rows are 1024 high,
    // so cascade 3 starts at 3 x 1024 = 3072 and cascade 0 at 0.
    ASSERT_EQ(clears.size(), 2u);
    EXPECT_NE(clears[0].find("rect=(0,3072,1024,1024)"), std::string::npos) << clears[0];
    EXPECT_NE(clears[1].find("rect=(0,0,1024,1024)"), std::string::npos) << clears[1];
}

TEST_F(WorldDrawTest, ForcingByteRedrawsEverySliceAndFace)
{
    LoadWorld();
    renderer.advancedPipeline = 1;
    renderer.pipelineMode = 7;
    renderer.forceAllPasses = 1;
    // The second frame is the telling one, since the first draws all four cascades even without
    // the forcing byte.
    for (int frame = 0; frame < 2; ++frame) {
        const std::vector<std::string> lines = Frame();
        EXPECT_EQ(Cascades(lines), (std::vector<int32_t>{3, 2, 1, 0}));
        EXPECT_EQ(Faces(lines), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    }
}

TEST_F(WorldDrawTest, PipelineSettingsChooseThePasses)
{
    DrawnObject& object = AddObject("AHEAD", {500.0f, 10.0f, 350.0f});
    LoadWorld();

    // Without the advanced pipeline only the plain scene pass runs.
    std::vector<std::string> lines = Frame();
    EXPECT_TRUE(Starting(lines, "switch").empty());
    EXPECT_TRUE(Starting(lines, "packet ShadowMap").empty());
    // A single entry of 0 means one draw, with no pass flags set.
    EXPECT_EQ(object.passes, std::vector<uint32_t>{0});

    // Mode 6 draws the cube and the scene, but no shadows.
    renderer.advancedPipeline = 1;
    renderer.pipelineMode = 6;
    // Emptied before each change of mode, so the list holds the draws of one frame only.
    object.passes.clear();
    lines = Frame();
    EXPECT_TRUE(Cascades(lines).empty());
    EXPECT_EQ(Faces(lines).size(), 1u);
    EXPECT_EQ(object.passes, std::vector<uint32_t>{0});

    // Mode 7 adds the cascades: the object is drawn into each, then into the scene.
    renderer.pipelineMode = 7;
    object.passes.clear();
    lines = Frame();
    // Two frames have already been drawn, yet all four cascades appear: the full redraw belongs to
    // the first frame that runs the cascades, not to the renderer's first frame.
    EXPECT_EQ(Cascades(lines).size(), 4u);
    // Drawn into the cascades whose light views cover it, then into the scene.
    EXPECT_GE(std::count(object.passes.begin(), object.passes.end(), DrawContext::kShadowCascadePass), 1);
    // The last draw has no pass flags, so the scene pass follows the cascades.
    EXPECT_EQ(object.passes.back(), 0u);
    EXPECT_EQ(Starting(lines, "packet ShadowMatrices").size(), 1u);

    // Any other mode draws nothing of the world.
    for (uint8_t mode : {0, 5, 8}) {
        renderer.pipelineMode = mode;
        object.passes.clear();
        lines = Frame();
        EXPECT_TRUE(object.passes.empty());
        EXPECT_TRUE(Starting(lines, "switch").empty());
        EXPECT_TRUE(Starting(lines, "record").empty());
    }
}

TEST_F(WorldDrawTest, ObjectsCastTheirShadowVolumesInTheScenePassOnly)
{
    // With the shadow cascades the objects are drawn into the light's views too, but their stencil
    // shadow volumes are asked for once, after their draw in the scene; the draw state the volume
    // draw leaves is put back for the next object.
    DrawnObject& first = AddObject("FIRST", {500.0f, 10.0f, 350.0f});
    // Two objects are needed: the kind left by the first one's volume draw can be noticed only by
    // an object drawn after it. This one stands 2 units to the side, at the same depth.
    DrawnObject& second = AddObject("SECOND", {502.0f, 10.0f, 350.0f});
    LoadWorld();
    renderer.advancedPipeline = 1;
    renderer.pipelineMode = 7;
    Frame();
    for (const DrawnObject* object : {&first, &second}) {
        EXPECT_GE(std::count(object->passes.begin(), object->passes.end(), DrawContext::kShadowCascadePass), 1);
        // Exactly one entry of 0: no volume was asked for in a cascade, and one was in the scene
        // pass.
        EXPECT_EQ(object->volumePasses, std::vector<uint32_t>{0});
    }
    // The lists are joined so that the check holds whichever object is drawn first.
    std::vector<uint8_t> kinds = first.kindsSeen;
    kinds.insert(kinds.end(), second.kindsSeen.begin(), second.kindsSeen.end());
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), DrawnObject::kVolumeKind), 0);
}

TEST_F(WorldDrawTest, HiddenWorldStillDrawsItsDebugLists)
{
    DrawnObject& object = AddObject("AHEAD", {500.0f, 10.0f, 350.0f});
    LoadWorld();
    world->flags |= World_Z::kFlagHidden;
    // The camera stands at (500, 10, 300), so the first point becomes (500 - 500, 10 - 10, 310 -
    // 300) = (0, 0, 10) in view space.
    world->drawState.debugLines.Add({{500.0f, 10.0f, 310.0f}, {501.0f, 10.0f, 310.0f}, {1.0f, 0.0f, 0.0f, 1.0f}, 1});
    world->drawState.debugTriangles.Add({{{500.0f, 10.0f, 320.0f}, {501.0f, 10.0f, 320.0f}, {500.0f, 11.0f, 320.0f}},
                                         {0.0f, 1.0f, 0.0f, 1.0f}});
    DebugText2DRecord label{};
    label.x = 10.0f;
    label.y = 20.0f;
    // The label itself contains format specifiers. It is copied through "%s" here and has to
    // appear unchanged in the log, which shows that the draw treats it as plain text and not as a
    // format.
    std::snprintf(label.text, sizeof label.text, "%s", "%s%n label");
    world->drawState.debugTexts2D.Add(label);
    DebugText3DRecord marker{};
    marker.position = {500.0f, 10.0f, 330.0f};
    std::snprintf(marker.text, sizeof marker.text, "%s", "marker");
    world->drawState.debugTexts3D.Add(marker);

    const std::vector<std::string> lines = Frame();
    // The hidden flag stops the object's draw, while the four debug lists still go out.
    EXPECT_EQ(object.draws, 0);
    ASSERT_EQ(Starting(lines, "line v0").size(), 1u);
    // The line's first point in view space: 10 units ahead of the camera.
    EXPECT_EQ(Starting(lines, "line v0")[0], "line v0 (0,0,10) flag=1");
    EXPECT_EQ(Starting(lines, "triangle v0").size(), 1u);
    EXPECT_EQ(Starting(lines, "text \"%s%n label\"").size(), 1u);
    EXPECT_EQ(Starting(lines, "text \"marker\"").size(), 1u);
    // The renderer empties the lists at the end of the frame.
    EXPECT_EQ(world->drawState.debugLines.GetCount(), 0u);
    // A further frame with nothing added logs no line, so the records are not drawn a second time.
    EXPECT_TRUE(Starting(Frame(), "line").empty());
}

TEST_F(WorldDrawTest, SliceBiasFollowsTheSliceDepth)
{
    LoadWorld();
    renderer.advancedPipeline = 1;
    renderer.pipelineMode = 7;
    Frame();
    const ShadowSettings& s = renderer.shadowSettings;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // A slice starts where the previous one ends, and the first starts at the camera's near
        // distance.
        const float near = i == 0 ? camera->GetNear() : s.sliceDistances[i - 1];
        const ShadowMapConstant_Z& map = world->drawState.shadowMaps[i];
        EXPECT_FLOAT_EQ(map.reg[5].y, (s.sliceDistances[i] - near) * s.sliceZBias[i] * s.globalZBiasAdd);
        // The same 1024 as the side of a cascade's square in the atlas.
        EXPECT_FLOAT_EQ(map.reg[5].z, 1024.0f);
        EXPECT_EQ(map.renderIndex, i);
        EXPECT_EQ(map.readIndex, -1);
    }
    // Slice 1 worked by hand: 60 units deep, so 60 x 0.078125 = 4.6875, and times 0.03 that gives
    // 0.140625. This ties the formula above to fixed numbers.
    EXPECT_FLOAT_EQ(world->drawState.shadowMaps[1].reg[5].y, 60.0f * 0.078125f * 0.03f);
}

TEST_F(WorldDrawTest, CamerasDistancesAreRestoredAfterThePasses)
{
    LoadWorld();
    renderer.advancedPipeline = 1;
    renderer.pipelineMode = 7;
    // A near distance chosen by the test, so passes that left their own slice distances in the
    // camera would show up in the checks below.
    camera->SetNear(0.5f);
    Frame();
    // Copied after a first frame has set up the planes, so the second frame is compared with a
    // finished state of the same camera.
    const ViewVolume before = camera->frustum;
    Frame();
    EXPECT_EQ(camera->GetNear(), 0.5f);
    EXPECT_EQ(camera->GetFar(), 500.0f);
    EXPECT_EQ(camera->GetFarLimit(), 500.0f);
    for (int i = 0; i < 6; ++i) {
        // The distances must match exactly, but the planes are compared with a tolerance. That of
        // d is wider, because d grows with the world position, here in the hundreds.
        EXPECT_NEAR(camera->frustum.Main().worldPlanes[i].a, before.Main().worldPlanes[i].a, 1e-5f);
        EXPECT_NEAR(camera->frustum.Main().worldPlanes[i].d, before.Main().worldPlanes[i].d, 1e-3f);
    }
}

TEST_F(WorldDrawTest, LightStraightDownUsesTheFixedSideVector)
{
    // A vertical light is parallel to the vertical axis, and their cross product has no length, so
    // no side vector can come from it. The basis uses (-1, 0, 0) and must still give a unit up
    // vector square to the light.
    const ShadowLightBasis down = MakeShadowLightBasis({0.0f, -1.0f, 0.0f});
    EXPECT_EQ(down.side.x, -1.0f);
    EXPECT_EQ(down.side.y, 0.0f);
    EXPECT_EQ(down.side.z, 0.0f);
    EXPECT_NEAR(Vec3f::Dot(down.up, down.forward), 0.0f, 1e-6f);
    EXPECT_NEAR(down.up.Length(), 1.0f, 1e-6f);

    // Dividing by the square root of 2 makes (1, 1, 0) a unit vector, and the side vector is then
    // computed from the light.
    const ShadowLightBasis slanted = MakeShadowLightBasis(Vec3f(1.0f, 1.0f, 0.0f) / std::sqrt(2.0f));
    EXPECT_NEAR(slanted.side.Length(), 1.0f, 1e-6f);
    EXPECT_NEAR(Vec3f::Dot(slanted.side, slanted.forward), 0.0f, 1e-6f);

    // The whole shadow pass runs with such a light.
    LoadWorld();
    auto* sun = dynamic_cast<LightData_Z*>(systemDatas->DefaultSunLight.Get());
    ASSERT_NE(sun, nullptr);
    // Set before the frame, so the cascades are built from the vertical light. Normalising a zero
    // side vector would spread NaN into the shadow constants, which is what the loop below looks
    // for.
    sun->direction = {0.0f, -1.0f, 0.0f};
    renderer.advancedPipeline = 1;
    renderer.pipelineMode = 7;
    Frame();
    for (const ShadowMapConstant_Z& map : world->drawState.shadowMaps)
        for (const Float4& reg : map.reg)
            EXPECT_TRUE(std::isfinite(reg.x) && std::isfinite(reg.y) && std::isfinite(reg.z) && std::isfinite(reg.w));
}

TEST_F(WorldDrawTest, PerspectiveFitGivesWayNearTheViewAxis)
{
    LoadWorld();
    DrawContext context;
    context.camera = camera;
    ShadowFitInput input;
    input.cameraPosition = {500.0f, 10.0f, 300.0f};
    input.viewDirection = {0.0f, 0.0f, 1.0f};
    Mat4x4 rotation = Mat4x4::Identity();
    // The corners are relative to the camera; its position is added below, before a corner is
    // projected.
    BuildFrustumCorners(rotation, 0.5f, 0.4f, 0.1f, 17.5f, input.corners);
    struct Case {
        float degrees;
        bool perspective;
    };
    // The angles close in on the switch: at 25 degrees from the view axis the fit is still not
    // perspective, at 27 it is.
    for (const Case c : {Case{0.0f, false}, Case{25.0f, false}, Case{27.0f, true}, Case{60.0f, true}, Case{90.0f, true}}) {
        SCOPED_TRACE(c.degrees);
        // At 0 degrees the vector is (0, 0, -1), straight back along the view axis; at 90 it is
        // (0, 1, 0), square to it.
        const float angle = DegToRad(c.degrees);
        // Towards the light: up and back along the view axis.
        input.lightDirection = {0.0f, std::sin(angle), -std::cos(angle)};
        const ShadowFit fit = world->FitShadowPerspective(context, input);
        EXPECT_EQ(fit.perspective, c.perspective);
        // The slice's nearest corner lands inside the cascade's row of the atlas.
        const Vec3f corner = input.corners[0] + input.cameraPosition;
        // The point is multiplied as a row vector, with the translation in row 3, and then divided
        // by its fourth component because the fit may be a perspective one.
        const Mat4x4& m = fit.lookup;
        float out[4];
        for (int k = 0; k < 4; ++k)
            out[k] = corner.x * m.m[0][k] + corner.y * m.m[1][k] + corner.z * m.m[2][k] + m.m[3][k];
        EXPECT_GE(out[0] / out[3], -1e-3f);
        EXPECT_LE(out[0] / out[3], 1.0f + 1e-3f);
        EXPECT_GE(out[1] / out[3], -1e-3f);
        // Four rows of 1024 make the atlas 4096 high, so the first row ends at 1024 / 4096 = 0.25.
        EXPECT_LE(out[1] / out[3], 0.25f + 1e-3f);
    }
}

TEST_F(WorldDrawTest, VisibleListKeepsItsFirst4096Candidates)
{
    LoadWorld();
    VisibleList& list = VisibleList::Frame();
    list.Clear();
    std::vector<Node_Z*> nodes;
    // The loop runs up to and including kCapacity, which pushes one node more than the list can
    // hold.
    for (int i = 0; i <= VisibleList::kCapacity; ++i) {
        Node_Z& node = Make<Node_Z>("Node_Z", Numbered("N", i).c_str());
        nodes.push_back(&node);
        VisibleList_Push(node, node.flags);
    }
    EXPECT_EQ(list.Count(), VisibleList::kCapacity);
    // The last slot still holds the node pushed at that position, so the extra push neither
    // replaced an entry nor moved one.
    EXPECT_EQ(list[VisibleList::kCapacity - 1].node, nodes[VisibleList::kCapacity - 1]);
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [&](const VisibleEntry& e) { return e.node == nodes.back(); }), 0);
}

TEST_F(WorldDrawTest, The4097thCandidateIsNotDrawn)
{
    // 4,097 objects ahead of the camera, all in the display grid.
    std::vector<DrawnObject*> objects;
    // The objects are spread over less than one unit in x, from 500 to 500.99, at a depth of 50.
    // All of them are in view, so only the list's limit can keep one from being drawn.
    for (int i = 0; i <= VisibleList::kCapacity; ++i)
        objects.push_back(&AddObject(Numbered("O", i).c_str(), {500.0f + 0.01f * (i % 100), 10.0f, 350.0f}));
    LoadWorld();
    Frame();
    EXPECT_EQ(VisibleList::Frame().Count(), VisibleList::kCapacity);
    // The test counts the drawn objects and does not say which one is missing, as that depends on
    // the order in which the grid hands them out.
    const auto drawn = std::count_if(objects.begin(), objects.end(), [](const DrawnObject* o) { return o->draws == 1; });
    EXPECT_EQ(drawn, VisibleList::kCapacity);
}

TEST_F(WorldDrawTest, TrackedNodesNearTheCameraPrepareTheirLevelOfDetail)
{
    LoadWorld();
    struct Case {
        const char* name;
        Vec3f position;
        int32_t prefetches;
        int32_t draws;
    };
    // At 50 units behind the camera a node is prepared but not drawn, and at 2300 behind it is
    // neither. A node exactly at the camera gets nothing, and one in view is drawn without a
    // preparation.
    const Case cases[] = {
        {"BEHIND", {500.0f, 10.0f, 250.0f}, 1, 0},
        {"FARBEHIND", {500.0f, 10.0f, -2000.0f}, 0, 0},
        {"ATCAMERA", {500.0f, 10.0f, 300.0f}, 0, 0},
        {"AHEAD", {500.0f, 10.0f, 350.0f}, 0, 1},
    };
    std::vector<std::pair<DrawnObject*, CountingDatas*>> tracked;
    for (const Case& c : cases) {
        // Made without a parent and after LoadWorld, so these nodes reach the draw only through
        // the world's tracked list.
        Node_Z& node = MakeNode(c.name, nullptr, c.position);
        auto& object = Make<DrawnObject>("DrawnObject", Suffixed(c.name, "_OBJ").c_str());
        auto& datas = Make<CountingDatas>("CountingDatas", Suffixed(c.name, "_DATA").c_str());
        node.SetObject(&object);
        node.datas = &datas;
        // Set by hand to almost no size, so each node lies clearly on one side of the view's
        // limits.
        node.bounds = {c.position, 0.0001f};
        world->trackedNodes.Add(node.GetHandle());
        tracked.emplace_back(&object, &datas);
    }
    Frame();
    for (size_t i = 0; i < tracked.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(tracked[i].second->prefetches, cases[i].prefetches);
        EXPECT_EQ(tracked[i].first->draws, cases[i].draws);
    }
}

TEST_F(WorldDrawTest, CascadesTakeTwoPassNumbersEach)
{
    LoadWorld();
    renderer.advancedPipeline = 1;
    renderer.pipelineMode = 7;
    // Without the cube, no face pass comes between the cascades and the scene, and the pass
    // numbers can be read straight from the records.
    renderer.GetViewport(0).flags &= ~DrawContext::kViewportEnvironmentCube;
    const std::vector<std::string> lines = Frame();
    // Each drawn cascade uses two pass numbers from 0; the scene pass is 40 and 60 after it.
    std::vector<std::string> passes;
    for (const std::string& line : Starting(lines, "record v0"))
        passes.push_back(line.substr(line.find("pass=")));
    // A first frame draws all four cascades, and with two pass numbers for each that makes at
    // least eight records.
    ASSERT_GE(passes.size(), 8u);
    // Seven characters take in the space after the digit, so a number such as 10 cannot pass for
    // 1.
    EXPECT_EQ(passes[0].substr(0, 7), "pass=0 ");
    EXPECT_EQ(passes[1].substr(0, 7), "pass=1 ");
    EXPECT_EQ(passes[6].substr(0, 7), "pass=6 ");
    EXPECT_EQ(passes[7].substr(0, 7), "pass=7 ");
}

TEST_F(WorldDrawTest, GeneratedTerrainDrawsTheLayersOfEachPass)
{
    classes->RegisterClass("ResourceObject_Z", "RecordingTerrain", &Construct<RecordingTerrain>);
    LoadWorld();
    auto& terrain = Make<RecordingTerrain>("RecordingTerrain", "TERRAIN");
    // The terrain is made after the world has loaded and is given to it by handle.
    world->resources.generatedWorld = terrain.GetHandle();
    renderer.advancedPipeline = 1;
    renderer.pipelineMode = 7;
    // Forces all six cube faces into this one frame; otherwise only one would be drawn.
    renderer.forceAllPasses = 1;
    Frame();
    using Draw = std::pair<uint32_t, int32_t>;
    // Cascades are drawn from 3 down to 0, so the first two entries belong to cascades 3 and 2.
    // Cascades 1 and 0 add the bits 0x0E0000 to that mask. The second number is the pass kind: 1
    // for a cascade, 2 for a cube face and 0 for the scene.
    std::vector<Draw> expected = {{0xB001FB, 1}, {0xB001FB, 1}, {0xBE01FB, 1}, {0xBE01FB, 1}};
    for (int face = 0; face < 6; ++face)
        expected.emplace_back(0x010001F8, 2);
    expected.emplace_back(0xFFFFFFFF, 0);
    EXPECT_EQ(terrain.draws, expected);
    // After the frame the terrain has its full mask and main pass kind again, so the settings of
    // the cascades and faces do not leak into a later draw.
    EXPECT_EQ(terrain.terrainLayerMask, GenWorld_Z::kAllLayers);
    EXPECT_EQ(terrain.passKind, GenWorld_Z::kMainPass);
}
