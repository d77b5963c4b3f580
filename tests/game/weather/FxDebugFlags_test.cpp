/*
 * Checks the debug menu that the effects manager builds in Init, first as dumped text, then by
 * choosing entries and watching flag and check mark change together. The flags are global; the
 * fixture resets them before and after the test, so the flips made here do not leak.
 */
#include "engine/kernel/DebugMenuTree.h"
#include "tests/game/weather/EffectsFixture.h"
#include "tests/support/TestConsole.h"

#include <memory>

namespace {

TEST_F(EffectsTest, SpecialEffectsMenuHoldsItsSwitchesInOrderWithTheirChecks)
{
    TestConsole console;
    auto menu = std::make_unique<DebugMenuTree>();
    // The console takes ownership in the next step, so the tree is reached through this reference
    // afterwards.
    DebugMenuTree& tree = *menu;
    console->SetMenu(std::move(menu));
    // The fixture's own manager ran Init in SetUp, before this menu was installed, so a second one
    // is needed to fill it.
    SpecialEffectsManager_G withMenu;
    withMenu.Init();
    EXPECT_EQ(tree.Dump(), "[Special Effects]\n"
                           "  Enable draw #40159\n"
                           "  Force Rain #40160\n"
                           "  Force Snow #40161\n"
                           "  Force Sand #40162\n"
                           "  Toggle Wind #40163\n"
                           "  Repopulate clouds #40170\n"
                           "  [Vehicles]\n"
                           "    Toggle Exhaust Smoke #40164\n"
                           "    Toggle Exhaust Flames #40165\n"
                           "    Toggle Dust Projections #40166\n"
                           "    Toggle Water Projections #40167\n"
                           "    Toggle Rock Projections #40168\n"
                           "    Toggle Wheel Trails #40169\n"
                           "    Lock floor densities at wheels #1664\n");
    // The index counts a page's children from 0 in dump order, so 4 under Special Effects is
    // Toggle Wind.
    struct Check { const char* path; size_t index; uint8_t* flag; bool atStart; };
    const Check checks[] = {
        {"Special Effects", 0, &gFxDebugFlags.effectsDrawn, true},
        {"Special Effects", 1, &gFxDebugFlags.forceRain, false},
        {"Special Effects", 4, &gFxDebugFlags.wind, true},
        {"Special Effects", 5, &gFxDebugFlags.repopulateClouds, false},
        {"Special Effects/Vehicles", 5, &gFxDebugFlags.wheelTrails, true},
        {"Special Effects/Vehicles", 6, &gFxDebugFlags.lockFloorDensities, false},
    };
    for (const Check& c : checks) {
        SCOPED_TRACE(testing::Message() << c.path << " " << c.index);
        const DebugMenuTree::Item* page = tree.Find(c.path);
        ASSERT_NE(page, nullptr);
        const DebugMenuTree::Item& item = *page->children[c.index];
        EXPECT_EQ(item.checked(), c.atStart);
        ASSERT_TRUE(tree.Choose(item.commandId));
        EXPECT_EQ(*c.flag != 0, !c.atStart);
        EXPECT_EQ(item.checked(), !c.atStart);
    }
    EXPECT_TRUE(console.Run("FX"));
    // The flag started at 1 and the loop's first case turned it to 0, so one more flip gives 1.
    EXPECT_EQ(gFxDebugFlags.effectsDrawn, 1) << "\"FX\" flips the same switch as \"Enable draw\"";
}

} // namespace
