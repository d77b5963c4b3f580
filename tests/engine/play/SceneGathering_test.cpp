#include "engine/geometry/ObjectLighting.h"
#include "engine/world/SceneOmniLights.h"
#include "engine/world/SeadVisibility.h"
#include "engine/world/SpotShadows.h"
#include "engine/world/WorldManager_Z.h"
#include "tests/engine/play/WorldDrawFixture.h"
#include "tests/support/TestConsole.h"

#include <algorithm>

namespace {

/// The object flag of a light that the gathering sets up for the view.
constexpr uint32_t kGatheredLight = 0x400000u;

class SceneGatheringTest : public WorldDrawTest {
protected:
    /// A gathered light at the position, looking down -z of its node (towards the camera).
    Omni_Z& AddLight(const char* name, const Vec3f& position, bool spot)
    {
        Node_Z& node = MakeNode(name, root, position);
        Omni_Z& light = Make<Omni_Z>("Omni_Z", (std::string(name) + "_OBJ").c_str());
        light.SetRange(20.0f);
        if (spot)
            light.SetCone(20.0f, 30.0f);
        light.flags |= kGatheredLight;
        node.SetObject(&light);
        node.Invalidate();
        node.Update();
        return light;
    }

    DrawContext lastContext;
};

} // namespace

TEST_F(SceneGatheringTest, AnObjectOverFourCellsIsListedOnce)
{
    // The grid's cells are 100 units wide from (0, 200): (500, 400) is a corner of four cells.
    DrawnObject& object = AddObject("CORNER", {500.0f, 10.0f, 400.0f});
    object.bounds[3] = 30.0f;
    LoadWorld();
    Frame();
    const VisibleList& list = VisibleList::Frame();
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [&](const VisibleEntry& e) { return e.node->object == &object; }),
              1);
    EXPECT_EQ(object.draws, 1);
}

TEST_F(SceneGatheringTest, AnObjectHiddenForViewTwoIsDrawnInViewOneOnly)
{
    DrawnObject& object = AddObject("AHEAD", {500.0f, 10.0f, 350.0f});
    DrawnObject& other = AddObject("OTHER", {505.0f, 10.0f, 350.0f});
    LoadWorld();
    for (Node_Z* node = root->firstChild; node != nullptr; node = node->nextSibling)
        if (node->object == &object)
            node->flags |= 1u << 21;
    Frame();
    EXPECT_EQ(object.draws, 1) << "view 1";
    world->viewCount = 2;
    Frame();
    EXPECT_EQ(object.draws, 1) << "view 2 skips it";
    EXPECT_EQ(other.draws, 2) << "but draws the others";
}

TEST_F(SceneGatheringTest, LightsFillTheTableUnlessTheRenderSwitchIsSet)
{
    AddLight("LAMP", {500.0f, 12.0f, 360.0f}, false);
    AddObject("AHEAD", {500.0f, 10.0f, 350.0f});
    LoadWorld();
    DrawContext context;
    context.viewportIndex = 0;
    renderer.BeginRender();
    ViewportScene::Draw(renderer.GetViewport(0), context);
    renderer.EndRender(1.0f / 30.0f);
    EXPECT_EQ(context.pointLightCount, 1);
    EXPECT_EQ(VisibleList::Frame().Count(), 1) << "the light is not drawn";

    renderer.ChangeFlags(kRendererFlagNoSceneLights, true);
    DrawContext off;
    off.viewportIndex = 0;
    renderer.BeginRender();
    ViewportScene::Draw(renderer.GetViewport(0), off);
    renderer.EndRender(1.0f / 30.0f);
    renderer.ChangeFlags(kRendererFlagNoSceneLights, false);
    EXPECT_EQ(off.pointLightCount, 0);
    EXPECT_EQ(VisibleList::Frame().Count(), 1);
}

TEST_F(SceneGatheringTest, SpotLightsDrawTheirShadowMapsBetweenPassesThirtyAndThirtyOne)
{
    AddLight("SPOT1", {495.0f, 14.0f, 370.0f}, true);
    AddLight("SPOT2", {505.0f, 14.0f, 370.0f}, true);
    DrawnObject& crate = AddObject("CRATE", {500.0f, 10.0f, 350.0f});
    LoadWorld();
    Frame();   // without spot shadows: the pass that a frame leaves behind
    const uint8_t passBefore = renderer.GetDrawState().passValue;
    world->flags |= kWorldFlagSpotShadows;
    renderer.debugWord |= 0x80u;
    const std::vector<std::string> lines = Frame();
    EXPECT_EQ(std::count(crate.passes.begin(), crate.passes.end(), DrawContext::kShadowCascadePass), 2)
        << "once per spot light";
    EXPECT_EQ(crate.passes.back(), 0u) << "then the scene";
    const std::vector<std::string> switches = Starting(lines, "switch");
    ASSERT_EQ(switches.size(), 2u) << "to target 31, then back to the default targets for the passes after";
    EXPECT_EQ(switches[1].find("switch v0 colour=-1 depth=-1"), 0u) << switches[1];
    EXPECT_EQ(Starting(lines, "clear flags=0x6 rect=(0,0,640,480)").size(), 1u) << "depth and stencil of the view";
    const std::vector<std::string> records = Starting(lines, "record v0");
    EXPECT_EQ(std::count_if(records.begin(), records.end(),
                            [](const std::string& r) { return r.find("pass=31 ") != std::string::npos; }),
              2);
    EXPECT_EQ(renderer.GetDrawState().passValue, passBefore) << "the pass is restored after the shadow maps";
    const std::vector<std::string> quads = Starting(lines, "rect2d v0");
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].substr(0, 44), "rect2d v0 (16,16)-(96,76) uv=(0,0)-(1,1) top");
    EXPECT_EQ(quads[1].substr(0, 29), "rect2d v0 (16,76)-(176,196) u");
    EXPECT_EQ(quads[2].substr(0, 30), "rect2d v0 (16,196)-(176,316) u");
    EXPECT_NE(quads[0].find("depth=1.5"), std::string::npos);

    world->flags &= ~kWorldFlagSpotShadows;
    crate.passes.clear();
    EXPECT_TRUE(Starting(Frame(), "switch").empty()) << "a world without spot shadows draws none";
    EXPECT_EQ(crate.passes, std::vector<uint32_t>{0});
}

TEST_F(SceneGatheringTest, ASpotLightShinesOnTheSceneWithoutItsShadows)
{
    // A world without spot shadows draws no map, but the draws after the gathering carry the spot
    // light's packet: its colour, where it stands from the eye and no map; an omni light alone
    // gives none.
    Omni_Z& spot = AddLight("SPOT", {495.0f, 14.0f, 370.0f}, true);
    spot.colour[0] = 1.0f;
    spot.colour[1] = 0.5f;
    spot.colour[2] = 0.25f;
    spot.intensity = 2.0f;
    spot.UpdateColor();
    AddObject("CRATE", {500.0f, 10.0f, 350.0f});
    LoadWorld();
    const std::vector<std::string> lines = Frame();
    EXPECT_TRUE(Starting(lines, "switch").empty());
    EXPECT_EQ(Starting(lines, "packet SpotShadow").size(), 1u);
    const auto* packet =
        static_cast<const SpotShadowConstant_Z*>(renderer.GetDrawState().packets.Slot(PacketType::SpotShadow));
    ASSERT_NE(packet, nullptr);
    EXPECT_EQ(packet->reg[4].x, 1.0f) << "a spot light is there";
    EXPECT_EQ(packet->reg[4].z, 0.0f) << "without its map";
    EXPECT_FLOAT_EQ(packet->reg[6].x, 2.0f);
    EXPECT_FLOAT_EQ(packet->reg[6].y, 1.0f);
    EXPECT_FLOAT_EQ(packet->reg[6].z, 0.5f);
    EXPECT_NEAR(packet->reg[7].x, -5.0f, 1e-3f);
    EXPECT_NEAR(packet->reg[7].y, 4.0f, 1e-3f);
    EXPECT_NEAR(packet->reg[7].z, 70.0f, 1e-3f);

    spot.flags &= ~Omni_Z::kFlagSpot;
    EXPECT_TRUE(Starting(Frame(), "packet SpotShadow").empty()) << "an omni light is no spot light";
    EXPECT_EQ(renderer.GetDrawState().packets.Slot(PacketType::SpotShadow), nullptr);
}

TEST_F(SceneGatheringTest, TheFirstThreeSpotLightsShinePerPixelEachFromItsOwnColumnOfTheMap)
{
    // The view shines its first three spot lights per pixel, with their shadows when the world
    // asks for them: each draws its map into a third of the view and the lit programs read it
    // there. Those three are marked so that the objects' omni lights do not add them a second
    // time; the fourth spot light and the omni light stay the objects'.
    const Omni_Z* spots[4] = {};
    spots[0] = &AddLight("SPOT1", {495.0f, 14.0f, 370.0f}, true);
    AddLight("LAMP", {500.0f, 12.0f, 360.0f}, false);
    spots[1] = &AddLight("SPOT2", {505.0f, 14.0f, 370.0f}, true);
    spots[2] = &AddLight("SPOT3", {500.0f, 16.0f, 370.0f}, true);
    spots[3] = &AddLight("SPOT4", {500.0f, 12.0f, 372.0f}, true);
    DrawnObject& crate = AddObject("CRATE", {500.0f, 10.0f, 350.0f});
    LoadWorld();
    for (bool shadows : {false, true}) {
        SCOPED_TRACE(shadows ? "with spot shadows" : "without spot shadows");
        if (shadows)
            world->flags |= kWorldFlagSpotShadows;
        crate.passes.clear();
        DrawContext context;
        context.viewportIndex = 0;
        renderer.BeginRender();
        ViewportScene::Draw(renderer.GetViewport(0), context);
        renderer.EndRender(1.0f / 30.0f);
        EXPECT_EQ(std::count(crate.passes.begin(), crate.passes.end(), DrawContext::kShadowCascadePass),
                  shadows ? 3 : 0);
        ASSERT_EQ(context.pointLightCount, 5);
        std::vector<const BaseObject_Z*> marked;
        for (int32_t i = 0; i < context.pointLightCount; ++i)
            if ((context.pointLights[i].flag & kLightRecordShinesPerPixel) != 0)
                marked.push_back(context.pointLights[i].source.object);
        EXPECT_EQ(marked, (std::vector<const BaseObject_Z*>{spots[0], spots[1], spots[2]}));

        const auto* packet =
            static_cast<const SpotShadowConstant_Z*>(renderer.GetDrawState().packets.Slot(PacketType::SpotShadow));
        ASSERT_NE(packet, nullptr);
        for (int i = 0; i < SpotShadowConstant_Z::kSpotLights; ++i) {
            SCOPED_TRACE(i);
            const Float4* rows = packet->reg + i * SpotShadowConstant_Z::kSpotRows;
            EXPECT_EQ(rows[4].x, 1.0f);
            // The 640-pixel view split in three columns: 0..213, 213..426, 426..640.
            const float left[3] = {0.0f, 213.0f, 426.0f};
            const float right[3] = {213.0f, 426.0f, 640.0f};
            EXPECT_FLOAT_EQ(rows[8].x, (right[i] - left[i]) / 640.0f);
            EXPECT_FLOAT_EQ(rows[8].y, left[i] / 640.0f);
            EXPECT_FLOAT_EQ(rows[8].z, 1.0f);
            EXPECT_FLOAT_EQ(rows[8].w, 0.0f);
        }
    }
}

TEST_F(SceneGatheringTest, SetSpotShadowsSwitchesTheNamedLoadedWorld)
{
    LoadWorld();
    WorldManager_Z worlds;
    ScopedSlot<WorldManager_Z> slot{gData.worldManager, &worlds};
    worlds.AddWorld(world->GetHandle());
    TestConsole console;
    RegisterSpotShadowCommands(*console);
    ASSERT_TRUE(console.Run("SetSpotShadows W 1"));
    EXPECT_NE(world->flags & kWorldFlagSpotShadows, 0u);
    ASSERT_TRUE(console.Run("SetSpotShadows W 0"));
    EXPECT_EQ(world->flags & kWorldFlagSpotShadows, 0u);
    for (const char* refused : {"SetSpotShadows NOWORLD 1", "SetSpotShadows W", "SetSpotShadows W 1 2"})
        EXPECT_FALSE(console.Run(refused)) << refused;
    EXPECT_EQ(world->flags & kWorldFlagSpotShadows, 0u);
}
