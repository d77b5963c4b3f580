/*
 * Checks the effects manager's bookkeeping: the order of its emitter lists, the removal of
 * finished effects, pausing, several views in one frame, light packets and the named material
 * table. Update advances the clock and the emitters and drops the finished ones; Draw then
 * rebuilds the streams at most once per update and submits the records for the view it is given.
 * Most tests follow this through the shared emitter log, where U, D and X stand for an update, a
 * draw and a deletion. The light and material tests also need class registrations and global
 * slots, which must be in place before the system data is built and must outlive it.
 */
#include "engine/kernel/DynamicsSwitches.h"
#include "game/agents/GameDebugFlags.h"
#include "game/weather/SpecialEffectsMesh_G.h"
#include "game/weather/SpecialEffectsTank_G.h"
#include "tests/game/weather/EffectsFixture.h"
#include "engine/scene/MaterialManager_Z.h"
#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"
#include "engine/scene/Material_Z.h"
#include "engine/world/LightData_Z.h"
#include "engine/world/MaterialObj_Z.h"
#include "engine/world/SystemDatas_Z.h"
#include "tests/support/TestClassManager.h"
#include "tests/support/TestConsole.h"

namespace {

using Log = std::vector<std::string>;

SpecialEffectsParticle_G Particle(Vec3f at)
{
    SpecialEffectsParticle_G p;
    p.position = at;
    return p;
}

TEST_F(EffectsTest, NewEmittersLandBeforeTheFirstOfTheirLayer)
{
    // The main list grows as a; a b; c a b; d c a b; d c a e b. A layer with no emitter yet goes
    // to the end, except layer 27, which goes to the front.
    AddEmitter("a", 31);
    AddEmitter("b", 5);
    AddEmitter("c", 31);
    AddEmitter("d", 27);
    AddEmitter("e", 5);
    EXPECT_EQ(Names(manager.emitters), (Log{"d", "c", "a", "e", "b"}))
        << "a layer-27 emitter without a namesake goes first in the main list";
    // The last argument picks the late list. There g is appended after f although its layer is 27,
    // and h then lands before f, the first of layer 31.
    AddEmitter("f", 31, false);
    AddEmitter("g", 27, false);
    AddEmitter("h", 31, false);
    EXPECT_EQ(Names(manager.lateEmitters), (Log{"h", "f", "g"})) << "but last in the late list";
}

TEST_F(EffectsTest, FinishedEmitterGoesAtTheNextUpdateAndItsSuccessorIsStillUpdated)
{
    AddEmitter("a");
    LoggingEmitter* b = AddEmitter("b");
    AddEmitter("c");
    manager.Update(0.1f);
    // Setting the flag removes nothing by itself; the next Update acts on it.
    b->finished = 1;
    // Drops the entries of the first update, so the comparison covers the removing one alone.
    EmitterLog().clear();
    manager.Update(0.1f);
    // The list is c, b, a, since each new emitter goes before its layer's first. When b is taken
    // out, a moves into its index, and a walk that stepped on regardless would skip it.
    EXPECT_EQ(EmitterLog(), (Log{"U c", "X b", "U a"}));
    EXPECT_EQ(Names(manager.emitters), (Log{"c", "a"}));
}

TEST_F(EffectsTest, FinishedEmitterIsDeletedEvenWhenLast)
{
    // The only entry is also the last one, so the removal leaves the walk with nothing to go on
    // to.
    LoggingEmitter* a = AddEmitter("a", 31, false);
    a->finished = 1;
    manager.Update(0.1f);
    EXPECT_EQ(EmitterLog(), (Log{"X a"}));
    EXPECT_EQ(manager.lateEmitters.GetCount(), 0u);
}

TEST_F(EffectsTest, EmittersAreDrawnFarToNearWithTheClockCopied)
{
    AddEmitter("near", 31, true, {1.0f, 0.0f, 0.0f})->particles.push_back(Particle({}));
    AddEmitter("far", 31, true, {0.0f, 0.0f, 50.0f})->particles.push_back(Particle({}));
    Frame(0.25f);
    EXPECT_EQ(Names(manager.emitters), (Log{"far", "near"}));
    // The emitter carries the manager's clock after the frame, here one step of 0.25.
    EXPECT_FLOAT_EQ(manager.emitters[0]->effectsClock, 0.25f);
    // The sort key is the squared distance: 50 x 50 = 2500.
    EXPECT_FLOAT_EQ(manager.emitters[0]->sortDistance, 2500.0f);
}

TEST_F(EffectsTest, DebugPauseRunsTheClockAndDrawReusesTheLastRecords)
{
    AddEmitter("a")->particles.push_back(Particle({}));
    Frame();
    // Remembers how many records one frame submits, which is also the index of the first record of
    // the paused frame.
    const size_t drawn = renderer.submitted.size();
    ASSERT_GT(drawn, 0u);
    gGameDebugFlags.pauseAllAnimation = 1;
    EmitterLog().clear();
    Frame(0.5f);
    // The flag is global, so it is put back before the checks; left set, it would pause the tests
    // that follow.
    gGameDebugFlags.pauseAllAnimation = 0;
    // 0.1 from the normal frame plus 0.5 from the paused one: the clock does not stop under this
    // flag.
    EXPECT_FLOAT_EQ(manager.fxClock, 0.6f);
    EXPECT_TRUE(EmitterLog().empty()) << "no update and no rebuild while paused";
    ASSERT_EQ(renderer.submitted.size(), 2 * drawn);
    // The same record address shows that the paused frame submitted the earlier geometry again and
    // built no copy.
    EXPECT_EQ(renderer.submitted[drawn].primitive, renderer.submitted[0].primitive);

    GetDynamicsSwitches().paused = 1;
    manager.Update(0.5f);
    // Also global, and reset before the check for the same reason.
    GetDynamicsSwitches().paused = 0;
    EXPECT_TRUE(EmitterLog().empty()) << "the dynamics pause holds the effects as well";
}

TEST_F(EffectsTest, TwoViewportsInOneFrameRebuildTheStreamsOnce)
{
    AddEmitter("a")->particles.push_back(Particle({}));
    manager.Update(0.1f);
    // The first draw after an update builds the streams; the second one below finds them built,
    // which is why the log holds a single D.
    manager.Draw(view);
    DrawContext second;
    second.viewMatrix.SetTranslation({5.0f, 0.0f, 0.0f});
    manager.Draw(second);
    EXPECT_EQ(EmitterLog(), (Log{"U a", "D a"}));
    const auto effects = renderer.OfKind(SpecialEffectsManager_G::kEffectPass);
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0].primitive, effects[1].primitive);
    // A view placed at x = 5 has an inverse that moves by -5.
    EXPECT_FLOAT_EQ(manager.cameraInverse.Translation().x, -5.0f) << "the second view has its own camera";
}

TEST_F(EffectsTest, FxStopsDrawingWhileUpdatesGoOnAndDrawsTheCurrentStateWhenBack)
{
    TestConsole console;
    RegisterFxCommands(*console);
    AddEmitter("a")->particles.push_back(Particle({}));
    // The command is a toggle: this run switches drawing off, and the same command further down
    // switches it on again.
    EXPECT_TRUE(console.Run("FX"));
    Frame();
    Frame();
    EXPECT_TRUE(renderer.submitted.empty());
    EXPECT_EQ(EmitterLog(), (Log{"U a", "U a"}));
    // Two frames of 0.1 with drawing off still advance the clock.
    EXPECT_FLOAT_EQ(manager.fxClock, 0.2f);
    EXPECT_TRUE(console.Run("FX"));
    // No Update comes between, so the geometry must be built from the state the two hidden frames
    // left behind.
    manager.Draw(view);
    EXPECT_EQ(EmitterLog().back(), "D a") << "drawing again rebuilds from the current state at once";
    EXPECT_EQ(renderer.OfKind(SpecialEffectsManager_G::kEffectPass).size(), 1u);
}

TEST_F(EffectsTest, WithoutACameraNothingIsDrawnButMeshesAreStillCleared)
{
    auto* mesh = new SpecialEffectsMesh_G;
    manager.AddMesh(mesh);
    AddEmitter("a")->particles.push_back(Particle({}));
    player.present = false;
    // Base positions are requests for the coming frame: Update turns them into instances and Draw
    // empties the list. If a draw without a camera skipped the clearing, old requests would be
    // added to those of the next frame.
    mesh->basePositions.Add({1.0f, 2.0f, 3.0f});
    manager.Update(0.1f);
    EXPECT_EQ(mesh->InstanceCount(), 1) << "the update copies the pending instances";
    manager.Draw(view);
    EXPECT_TRUE(renderer.submitted.empty());
    EXPECT_EQ(mesh->basePositions.GetCount(), 0u);
}

TEST_F(EffectsTest, RemovingATankDeletesTheFirstEqualOneAndAnAbsentOneChangesNothing)
{
    auto* a = new SpecialEffectsTank_G;
    auto* b = new SpecialEffectsTank_G;
    manager.AddTank(a);
    manager.AddTank(b);
    // Lives on the stack and is never added, so the manager must neither find it nor delete it.
    SpecialEffectsTank_G absent;
    manager.RemoveTank(&absent);
    EXPECT_EQ(manager.tanks.GetCount(), 2u);
    // From here on a is used no more; the check below looks at b alone.
    manager.RemoveTank(a);
    ASSERT_EQ(manager.tanks.GetCount(), 1u);
    EXPECT_EQ(manager.tanks[0], b);
}

TEST_F(EffectsTest, CompactingKeepsNoSpareRoom)
{
    AddEmitter("a");
    manager.AddTank(new SpecialEffectsTank_G);
    manager.CompactLists();
    EXPECT_EQ(manager.emitters.GetSpare(), 0u);
    EXPECT_EQ(manager.tanks.GetSpare(), 0u);
    // Only the spare room goes; the entries stay.
    EXPECT_EQ(manager.emitters.GetCount(), 1u);
}

TEST_F(EffectsTest, TheViewLightPacketCarriesTheSunAndTheViewsOwnLight)
{
    TestClassManager classes;
    // The registrations precede the system data, whose default sun is read as a LightData_Z below.
    classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
    classes->RegisterClass("ResourceObject_Z", "LightData_Z", &Construct<LightData_Z>);
    MaterialManager_Z materials;
    ScopedSlot<MaterialManager_Z> materialSlot{gData.materialManager, &materials};
    {
        SystemDatas_Z system;
        ScopedSlot<SystemDatas_Z> systemSlot{gData.systemDatas, &system};
        auto* sun = dynamic_cast<LightData_Z*>(system.DefaultSunLight.Get());
        ASSERT_NE(sun, nullptr);
        sun->direction = {0.0f, -1.0f, 0.0f};
        sun->colour[0] = 0.9f;
        sun->colour[1] = sun->colour[2] = 1.0f;
        sun->position = {0.0f, 0.0f, 0.2f};
        LightData_Z& own = classes.Make<LightData_Z>("LightData_Z", "VIEW_LIGHT");
        // Only the direction, the green channel and the position are set. The other colour
        // channels keep their starting value of 1, which gives the 1, 0.7, 1 of register 5.
        own.direction = {1.0f, 0.0f, 0.0f};
        own.colour[1] = 0.7f;
        own.position = {0.3f, 0.0f, 0.0f};

        manager.QueueViewConstants(view);
        // With no light object on the view, the call queues nothing.
        EXPECT_TRUE(renderer.lightPackets.empty()) << "a view without a light of its own keeps the frame's packet";
        view.lightObject = &own;
        manager.QueueViewConstants(view);
        ASSERT_EQ(renderer.lightPackets.size(), 1u);
        const LightConstant_Z& packet = renderer.lightPackets.back();
        // Register 0 is white, 1 to 3 hold the sun's direction, position and colour, and 4 to 6
        // the view light's direction, colour and position. The two lights do not share one order.
        const Float4 expected[7] = {{1.0f, 1.0f, 1.0f, 1.0f}, {0.0f, -1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.2f, 0.0f},
                                    {0.9f, 1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.7f, 1.0f, 0.0f},
                                    {0.3f, 0.0f, 0.0f, 0.0f}};
        for (int r = 0; r < 7; ++r)
            EXPECT_EQ(packet.reg[r], expected[r]) << "register " << r;

        LightConstant_Z frameLight;
        // Installs a packet to stand for the frame's own, so that the check after the frame can
        // tell whether it was put back.
        renderer.GetDrawState().packets.Set(PacketType::Light, &frameLight);
        Frame();
        // One packet from the call above and two from this frame.
        EXPECT_EQ(renderer.lightPackets.size(), 3u) << "before the meshes and again before the first fill";
        EXPECT_EQ(renderer.GetDrawState().packets.Slot(PacketType::Light), &frameLight)
            << "what is drawn after the effects keeps the frame's light";
    }
    classes.DeleteAll();
}

// A material library of one group holding the named materials (sorted by key, as stored).
MaterialObj_Z& MakeLibrary(TestClassManager& classes, const char* path, std::vector<Material_Z*> materials)
{
    MaterialObj_Z& library = classes.Make<MaterialObj_Z>("MaterialObj_Z", path);
    // The order in which the caller names the materials does not matter; the keys are written in
    // ascending order.
    std::sort(materials.begin(), materials.end(),
              [](const Material_Z* a, const Material_Z* b) { return a->GetNameKey() < b->GetNameKey(); });
    std::vector<uint8_t> bytes;
    ByteWriter w(bytes);
    // After two words of 1 come the number of materials and then one key for each, so a library of
    // two takes five words, or 20 bytes.
    for (uint32_t word : {1u, 1u, static_cast<uint32_t>(materials.size())})
        w.WriteU32(word);
    for (const Material_Z* m : materials)
        w.WriteU32(m->GetNameKey());
    ByteReader reader(bytes.data(), bytes.size());
    EXPECT_TRUE(library.Load(reader));
    // Linking follows loading, because the keys it works from are those just read. The named
    // materials must exist by then.
    library.LinkHandles();
    return library;
}

TEST_F(EffectsTest, TheGameFxTableResolvesItsNamedEntriesOnceFromTheLoadedLibraries)
{
    TestClassManager classes;
    classes->RegisterClass(nullptr, "ResourceObject_Z", nullptr);
    classes->RegisterClass("ResourceObject_Z", "Material_Z", &Construct<Material_Z>);
    classes->RegisterClass("ResourceObject_Z", "MaterialObj_Z", &Construct<MaterialObj_Z>);
    classes->RegisterClass("ResourceObject_Z", "LightData_Z", &Construct<LightData_Z>);
    MaterialManager_Z materials;
    ScopedSlot<MaterialManager_Z> materialSlot{gData.materialManager, &materials};
    {
        SystemDatas_Z system;
        ScopedSlot<SystemDatas_Z> systemSlot{gData.systemDatas, &system};
        Material_Z& arrow = classes.Make<Material_Z>("Material_Z", "FX_GPS_ARROW");
        Material_Z& atlas = classes.Make<Material_Z>("Material_Z", "FX_ATLAS_0");
        // Must come before the first GetFxTable call, which looks the names up once.
        MakeLibrary(classes, "DB:>FX.TOTEMBITMAP", {&arrow, &atlas});
        ASSERT_TRUE(system.LoadMaterialLib("DB:>FX.TOTEMBITMAP"));

        const FxMaterialTable& table = manager.GetFxTable();
        ASSERT_EQ(table.size(), static_cast<size_t>(kFxTableSize));
        struct Case {
            int32_t index;
            const char* name;
            const Material_Z* material;
            float rect[4];
        };
        // A null material marks a name that no loaded library holds; such an entry still has its
        // name, key, id and rectangle. Entries 47 and 50 share one material and differ only in the
        // rectangle.
        const Case cases[] = {
            {0, "FX_SPARKLE", nullptr, {0, 0, 1, 1}},
            {21, "FX_GPS_ARROW", &arrow, {0, 0, 1, 1}},
            {22, "FX_GPS_ARROW2", nullptr, {0, 0, 1, 1}},
            {29, "FX_NAVIGATOR3D_LINE", nullptr, {1, 0, -1, 1}},
            {41, "FX_SCREEN_SPLASH02", nullptr, {0.5f, 0.5f, 0.5f, 0.5f}},
            {47, "FX_ATLAS_0", &atlas, {0.5f, 0.75f, 0.25f, 0.25f}},
            {50, "FX_ATLAS_0", &atlas, {0.8125f, 0.875f, 0.03125f, 0.03125f}},
        };
        for (const Case& c : cases) {
            const FxMaterialEntry& entry = table[static_cast<size_t>(c.index)];
            EXPECT_STREQ(GameFxMaterialName(c.index), c.name);
            EXPECT_EQ(entry.nameKey, NameKeyOf(c.name)) << c.index;
            // Ids count from 1, so index 21 has id 22.
            EXPECT_EQ(entry.id, c.index + 1);
            EXPECT_EQ(entry.material.Get(), c.material) << c.name;
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(entry.rect[k], c.rect[k]) << c.index << " " << k;
        }
        // The size itself is one past the last index and gives null.
        EXPECT_EQ(GameFxMaterialName(kFxTableSize), nullptr);
        EXPECT_TRUE(manager.SelectFxMaterial(21, renderer));
        EXPECT_FALSE(manager.SelectFxMaterial(22, renderer)) << "an unresolved entry selects nothing";

        // The table resolves once: a library loaded later gives it nothing.
        Material_Z& second = classes.Make<Material_Z>("Material_Z", "FX_GPS_ARROW2");
        // Holds the very name that entry 22 lacked, so a second lookup would fill it.
        MakeLibrary(classes, "DB:>FX2.TOTEMBITMAP", {&second});
        ASSERT_TRUE(system.LoadMaterialLib("DB:>FX2.TOTEMBITMAP"));
        EXPECT_EQ(manager.GetFxTable()[22].material.Get(), nullptr);

        // A table a scene filled is kept as it is.
        SpecialEffectsManager_G scene;
        // One entry is enough for the table to count as filled; none of the named ones are added
        // to it.
        scene.fxMaterials.push_back({arrow.GetHandle(), {0.25f, 0.0f, 0.5f, 1.0f}});
        EXPECT_EQ(scene.GetFxTable().size(), 1u);
        EXPECT_EQ(scene.GetFxTable()[0].material.Get(), &arrow);
    }
    classes.DeleteAll();
}

} // namespace
