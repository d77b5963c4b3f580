/*
 * Runs the livery logic of pilots and vehicle bodies against fakes that know only names, so no
 * model or texture is needed. A request is checked against what the figure or body has and is
 * refused if it is not there; Apply later puts accepted values on, skips what is already applied,
 * and leaves pending what is still loading. The fake figure logs each visible change as text,
 * which lets the tests compare both the changes and their order. The last test follows a shade
 * value from a skeleton into the renderer's user packet.
 */
#include "game/vehicles/LiveryState.h"

#include "engine/anim/Skel_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/render/DrawContext.h"
#include "engine/render/NullRenderer_Z.h"
#include "engine/render/RenderPackets.h"
#include "game/vehicles/MVehicle_G.h"
#include "tests/support/ScopedSlot.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Material and part handles stand for their names: the fakes never resolve them.
Handle_Z Named(const std::string& name)
{
    // The handle's value is the key of the name, which is how the fake figure gets from a handle
    // back to its text.
    return Handle_Z(NameKeyOf(name.c_str()));
}

/// A pilot figure whose libraries hold the named materials (by part group), whose skeleton
/// holds the named parts, and which records what the livery does to it.
class FakeFigure : public PilotLiveryFigure {
public:
    bool present = true;
    std::set<std::pair<std::string, std::string>> materials;
    // Materials named here are found, but their texture request answers "not ready".
    std::set<std::string> texturesLoading;
    std::set<std::string> parts;
    // Key to text, filled by each successful find, so that handles passed back later can be logged
    // by name.
    std::map<uint32_t, std::string> names;
    std::vector<std::string> log;
    int textureRequests = 0;

    void AddMaterials(const char* part, std::initializer_list<const char*> list)
    {
        for (const char* m : list)
            materials.insert({part, m});
    }
    void AddParts(std::initializer_list<const char*> list)
    {
        for (const char* p : list)
            parts.insert(p);
    }

    bool HasFigure() override { return present; }
    Handle_Z FindMaterial(NameKey_Z partKey, NameKey_Z materialKey) override
    {
        // Both keys must match, so a material listed under one part group is not found through
        // another.
        for (const auto& [part, material] : materials)
            if (NameKeyOf(part.c_str()) == partKey && NameKeyOf(material.c_str()) == materialKey)
                return Remember(material);
        return Handle_Z();
    }
    bool RequestTexture(Handle_Z material) override
    {
        // Counted even when the texture is not ready, so a test can prove that an idle Apply asks
        // for nothing.
        ++textureRequests;
        return texturesLoading.count(names[material.Value()]) == 0;
    }
    Handle_Z FindPart(NameKey_Z key) override
    {
        for (const std::string& p : parts)
            if (NameKeyOf(p.c_str()) == key)
                return Remember(p);
        return Handle_Z();
    }
    // Parts are ready at once, so in these tests only a missing part, a missing material or a
    // loading texture can hold something back.
    bool RequestPart(Handle_Z) override { return true; }
    void ShowPart(NameKey_Z key, bool shown) override
    {
        log.push_back(std::string(shown ? "show " : "hide ") + NameOf(key));
    }
    void ReplaceMaterial(NameKey_Z placeholderKey, Handle_Z material) override
    {
        log.push_back(NameOf(placeholderKey) + " <- " + names[material.Value()]);
    }

private:
    Handle_Z Remember(const std::string& name)
    {
        names[NameKeyOf(name.c_str())] = name;
        return Named(name);
    }
    std::string NameOf(NameKey_Z key)
    {
        // A key cannot be turned back into text, so the known names are tried one by one. A new
        // part or placeholder has to be added here, or the log shows "?" for it.
        for (const char* candidate : {"LIVERY_XX_HEAD1", "LIVERY_XX_HEAD2", "LIVERY_XX_CHEST1", "LIVERY_XX_LEGS1",
                                      "LIVERY_XX_BODY", "LIVERY_XX_BODY1", "HEAD1", "HEAD2", "CHEST1", "LEGS1"})
            if (NameKeyOf(candidate) == key)
                return candidate;
        return "?";
    }
};

/// The sample pilot: two heads, one chest and one legs, liveries 1 and 2 of the second head,
/// one of every other part, one body texture variant.
class PilotLiveryTest : public ::testing::Test {
protected:
    FakeFigure figure;
    PilotLiveryState state;

    void SetUp() override
    {
        figure.AddParts({"HEAD1", "HEAD2", "CHEST1", "LEGS1"});
        figure.AddMaterials("HEAD", {"LIVERY_01_HEAD1", "LIVERY_01_HEAD2", "LIVERY_02_HEAD2"});
        figure.AddMaterials("CHEST", {"LIVERY_01_CHEST1"});
        figure.AddMaterials("LEGS", {"LIVERY_01_LEGS1"});
        figure.AddMaterials("BODY", {"LIVERY_01_BODY1"});
        state.InitLiveryMeshParams(0);
        // CountVariants is given no figure and answers from what this call stored, so the rebuild
        // must come after the parts are added and before any variant is requested.
        state.RebuildVariants(figure);
    }
};

/// Body levels of detail that hold liveries 0 and 1; the textures of the loading ones are not
/// there yet.
class FakeLods : public BodyLiveryLods {
public:
    std::set<int32_t> liveries{0, 1};
    std::set<int32_t> loading;
    std::vector<int32_t> applied;

    bool Query(int32_t livery, bool apply) override
    {
        // A plain query asks only whether the livery exists; with apply set, its textures must be
        // there too.
        return liveries.count(livery) != 0 && !(apply && loading.count(livery) != 0);
    }
    void Apply(int32_t livery) override { applied.push_back(livery); }
};

} // namespace

TEST_F(PilotLiveryTest, CountsVariantsAndLiveriesAndRefusesWhatIsNotThere)
{
    EXPECT_EQ(state.CountVariants(PilotLiveryState::Part::Head), 2);
    EXPECT_EQ(state.CountVariants(PilotLiveryState::Part::Chest), 1);
    EXPECT_EQ(state.variantsDirty, 0);
    // Pilot variants are numbered from 1. With a single chest, 2 is past the end and 0 is below
    // the start, so both are refused.
    EXPECT_FALSE(state.SetChestVariant(2));
    EXPECT_FALSE(state.SetHeadVariant(0));
    EXPECT_EQ(state.chestVariant, 1) << "a refused request keeps its old value";
    // Head liveries belong to the chosen head: the first head has one and the second has two, so
    // the variant must change before the count below can be 2.
    ASSERT_TRUE(state.SetHeadVariant(2));
    EXPECT_EQ(state.CountLiveries(figure, PilotLiveryState::Livery::Head), 2)
        << "LIVERY_01_HEAD2 and LIVERY_02_HEAD2, no LIVERY_03_HEAD2";
    EXPECT_FALSE(state.SetHeadLivery(figure, 3));
    EXPECT_EQ(state.headLivery, 1);
    EXPECT_TRUE(state.SetHeadLivery(figure, 2));
    EXPECT_EQ(state.CountBodyVariants(figure), 1);
    EXPECT_FALSE(state.SetBodyVariant(figure, 2));

    figure.present = false;
    EXPECT_EQ(state.CountLiveries(figure, PilotLiveryState::Livery::Chest), 0) << "without a pilot node";
    // With a count of 0 even livery 1 is refused, although it was valid while the figure was
    // present.
    EXPECT_FALSE(state.SetChestLivery(figure, 1));
}

TEST_F(PilotLiveryTest, AppliesOnceAndEverythingAgainWithForce)
{
    ASSERT_TRUE(state.SetHeadVariant(2));
    constexpr uint32_t kAll = PilotLiveryState::kAppliedHead | PilotLiveryState::kAppliedChest |
                              PilotLiveryState::kAppliedLegs | PilotLiveryState::kBodyTextured;
    EXPECT_EQ(state.Apply(figure, false), kAll);
    // The order is head, chest, legs, body. Within a part every variant is shown or hidden first,
    // then the livery replaces the placeholder of the visible one.
    const std::vector<std::string> first{"hide HEAD1", "show HEAD2", "LIVERY_XX_HEAD2 <- LIVERY_01_HEAD2",
                                         "show CHEST1", "LIVERY_XX_CHEST1 <- LIVERY_01_CHEST1",
                                         "show LEGS1", "LIVERY_XX_LEGS1 <- LIVERY_01_LEGS1",
                                         "LIVERY_XX_BODY <- LIVERY_01_BODY1"};
    EXPECT_EQ(figure.log, first) << "the body's placeholder LIVERY_XX_BODY1 loses its last character";
    figure.log.clear();
    const int requests = figure.textureRequests;
    // The result tells what is on the figure, not what this call did, so the bits stay set when
    // there is no work.
    EXPECT_EQ(state.Apply(figure, false), kAll);
    EXPECT_TRUE(figure.log.empty()) << "nothing changed: nothing done";
    EXPECT_EQ(figure.textureRequests, requests);
    EXPECT_EQ(state.Apply(figure, true), kAll);
    EXPECT_EQ(figure.log, first) << "force applies it all again";

    // A new variant puts its livery on again: the applied livery went back to 0.
    figure.log.clear();
    ASSERT_TRUE(state.SetHeadVariant(1));
    state.Apply(figure, false);
    // Only the head is touched, because the other parts still match what was applied.
    const std::vector<std::string> head{"show HEAD1", "hide HEAD2", "LIVERY_XX_HEAD1 <- LIVERY_01_HEAD1"};
    EXPECT_EQ(figure.log, head);
}

TEST_F(PilotLiveryTest, ATextureNotYetLoadedKeepsThePartPending)
{
    figure.texturesLoading = {"LIVERY_01_CHEST1", "LIVERY_01_BODY1"};
    const uint32_t bits = state.Apply(figure, false);
    EXPECT_EQ(bits, PilotLiveryState::kAppliedHead | PilotLiveryState::kAppliedLegs)
        << "no chest bit, and no body bit: its texture check failed";
    // The chest itself also waits for its livery's texture, so the pilot never shows it with the
    // placeholder material.
    EXPECT_EQ(state.chestVariantApplied, 0);
    EXPECT_EQ(state.bodyLiveryApplied, 0);
    figure.texturesLoading.clear();
    figure.log.clear();
    // The four part bits together. The head and legs went on in the first call, so the retry logs
    // only the chest and body.
    EXPECT_EQ(state.Apply(figure, false), 15u) << "tried again: now the chest and the body go on";
    const std::vector<std::string> retried{"show CHEST1", "LIVERY_XX_CHEST1 <- LIVERY_01_CHEST1",
                                           "LIVERY_XX_BODY <- LIVERY_01_BODY1"};
    EXPECT_EQ(figure.log, retried);

    figure.materials.erase({"LEGS", "LIVERY_01_LEGS1"});
    // Without this the legs would count as done and the erased material would not be looked up
    // again.
    state.legsVariantApplied = 0;
    EXPECT_EQ(state.Apply(figure, false) & PilotLiveryState::kAppliedLegs, 0u) << "a missing livery material";
}

TEST_F(PilotLiveryTest, TheModeWordTwoDressesAFreshPilot)
{
    PilotLiveryState fresh;
    // No figure is passed in, so the values are set without checking that they exist. The sample
    // figure has one chest, and variant 4 is therefore not found later.
    fresh.InitLiveryMeshParams(2);
    EXPECT_EQ(fresh.chestVariant, 4);
    EXPECT_EQ(fresh.legsVariant, 3);
    EXPECT_EQ(fresh.headLivery, 7);
    EXPECT_EQ(fresh.headVariant, 1);
    EXPECT_EQ(fresh.variantsDirty, 1);
    fresh.RebuildVariants(figure);
    EXPECT_EQ(fresh.Apply(figure, false) & PilotLiveryState::kAppliedChest, 0u)
        << "a chest variant the figure lacks never loads, and nothing breaks";
}

TEST(BodyLiveryTest, RequestsAndAppliesLiveriesTheBodyHas)
{
    FakeLods lods;
    BodyLiveryState body;
    // Body liveries are numbered from 0, unlike those of the pilot, so a count of 2 means 0 and 1.
    EXPECT_EQ(body.CountLiveries(lods), 2);
    lods.loading = {0};
    EXPECT_FALSE(body.Apply(lods)) << "livery 0 waits for its textures";
    EXPECT_TRUE(lods.applied.empty());
    lods.loading.clear();
    EXPECT_TRUE(body.Apply(lods));
    EXPECT_EQ(body.applied, 0);
    // Succeeds because livery 0 is already on; the list below shows that no second Apply reached
    // the levels of detail.
    EXPECT_TRUE(body.Apply(lods));
    EXPECT_EQ(lods.applied, std::vector<int32_t>{0}) << "applied once";

    EXPECT_FALSE(body.Request(lods, 5, false));
    EXPECT_EQ(body.requested, 0) << "a livery the body lacks: back to the applied one";
    // Livery 0 is already applied, so without force this request would cause no work. The flag
    // serves one Apply and is then cleared.
    EXPECT_TRUE(body.Request(lods, 0, true));
    EXPECT_TRUE(body.Apply(lods));
    EXPECT_EQ(lods.applied, (std::vector<int32_t>{0, 0})) << "force applies it again";
    EXPECT_EQ(body.force, 0);
    EXPECT_TRUE(body.Request(lods, 1, false));
    EXPECT_TRUE(body.Apply(lods));
    EXPECT_EQ(body.applied, 1);
}

// The skeleton's user constants go into the user packet of every instance it prepares, here on
// the recording null renderer: the shade fills the first float4, the rest stays zero.
TEST(SkeletonShaderValueTest, TheShadeFillsTheFirstFloat4OfEveryPreparedInstance)
{
    NullRenderer_Z renderer;
    renderer.Init(1280, 720);
    renderer.BeginRender();
    // Puts the null renderer into the global slot for this test. It is declared after the
    // renderer, so it is destroyed first and the slot does not outlive what it points to.
    ScopedSlot<Renderer_Z> slot{gData.renderer, &renderer};
    Skel_Z skeleton;
    DrawContext context;
    skeleton.PrepareInstance(context);
    EXPECT_EQ(renderer.GetDrawState().packets.Slot(PacketType::User), nullptr) << "no constants before a shade";

    SetSkeletonShaderValue(skeleton, 0.25f);
    // The second value must replace the first: adding them would give 1.0 instead of 0.75. Both
    // are exact in binary, so the comparison below needs no tolerance.
    SetSkeletonShaderValue(skeleton, 0.75f);
    skeleton.PrepareInstance(context);
    const auto* user = static_cast<const UserConstant_Z*>(renderer.GetDrawState().packets.Slot(PacketType::User));
    ASSERT_NE(user, nullptr);
    for (float v : {user->reg[0].x, user->reg[0].y, user->reg[0].z, user->reg[0].w})
        EXPECT_EQ(v, 0.75f);
    for (int r = 1; r < 8; ++r)
        EXPECT_EQ(user->reg[r].x + user->reg[r].y + user->reg[r].z + user->reg[r].w, 0.0f) << r;
}
