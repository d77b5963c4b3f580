/*
 * Checks that a float stays bound as a tweak variable, in a manager and optionally in a menu, for
 * as long as the owner of the binding lives. The entries hold the address of the owner's float, so
 * one that outlived it would dangle.
 */
#include "engine/kernel/ScopedTweakFloat.h"

#include "engine/kernel/DebugMenuTree.h"
#include "engine/kernel/GlobalVarMgr_Z.h"

#include <gtest/gtest.h>

#include <optional>
#include <type_traits>

// The entries point into the owner, so a copied or moved binder would leave them aimed at the
// wrong object.
static_assert(!std::is_copy_constructible_v<ScopedTweakFloat> && !std::is_move_constructible_v<ScopedTweakFloat>);
static_assert(!std::is_copy_assignable_v<ScopedTweakFloat> && !std::is_move_assignable_v<ScopedTweakFloat>);

namespace {

class Glow {
public:
    Glow(GlobalVarMgr_Z& manager, PopupMenu_Z* menu) : gainTweak{manager, menu, "Tweak/Example/Gain", &gain, 0.0f, 4.0f} {}
    // Declared before gainTweak, so it is destroyed after the binding that points to it.
    float gain = 1.0f;

private:
    ScopedTweakFloat gainTweak;
};

} // namespace

TEST(ScopedTweakFloat, BindsForItsOwnersLifetime)
{
    GlobalVarMgr_Z manager;
    DebugMenuTree menu;
    std::optional<Glow> glow;
    glow.emplace(manager, &menu);
    const TweakVarDescriptor* bound = manager.Find("Tweak/Example/Gain");
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->value, &glow->gain);
    EXPECT_EQ(bound->maximum, 4.0f);
    EXPECT_EQ(menu.Find("Tweak/Example/Gain")->value, &glow->gain);

    glow.reset();
    EXPECT_EQ(manager.Find("Tweak/Example/Gain"), nullptr);
    EXPECT_EQ(menu.Find("Tweak/Example/Gain"), nullptr);
}

TEST(ScopedTweakFloat, NoEntryOutlivesAnOwnerOfTheSamePath)
{
    GlobalVarMgr_Z manager;
    DebugMenuTree menu;
    std::optional<Glow> first;
    first.emplace(manager, &menu);
    {
        // This owner takes over the path without a menu, so the menu entry belongs to first alone
        // and must go with it.
        Glow second(manager, nullptr);
        first.reset();
        EXPECT_EQ(menu.Find("Tweak/Example/Gain"), nullptr);
    }
    EXPECT_EQ(manager.Find("Tweak/Example/Gain"), nullptr);
}
