/*
 * Checks a registry that binds path-like names to variables and mirrors the float ones in a debug
 * menu. Register splits the name at its slashes into submenus and puts the entry in the last one,
 * and Unregister takes out both the binding and its menu entries. The menu is optional and is
 * passed to each call, so the same menu must be given when a name is removed. Lookups go through a
 * bucket and then compare the exact name.
 */
#include "engine/kernel/GlobalVarMgr_Z.h"

#include "engine/kernel/DebugMenuTree.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<TweakVarDescriptor> FloatOf(float* value, float minimum = 0.0f, float maximum = 1.0f,
                                            const char* typeName = "Float")
{
    auto descriptor = std::make_unique<TweakVarDescriptor>();
    descriptor->typeName = typeName;
    // The descriptor only points at the variable, which has to outlive the binding and the menu
    // entry.
    descriptor->value = value;
    descriptor->minimum = minimum;
    descriptor->maximum = maximum;
    return descriptor;
}

size_t ChildCount(const DebugMenuTree& menu, const char* path)
{
    const DebugMenuTree::Item* item = menu.Find(path);
    // A path that does not exist counts as 0, the same as an item without children.
    return item ? item->children.size() : 0;
}

class TweakVariablesTest : public ::testing::Test {
protected:
    GlobalVarMgr_Z manager;
    DebugMenuTree menu;
    float scale = 0.5f;
    float white = 2.0f;
};

} // namespace

TEST_F(TweakVariablesTest, BuildsSubmenusAlongThePath)
{
    // The minimum and maximum of the descriptor end up in the menu entry as its limits.
    manager.Register("Tweak/HDR/Bloom/Scale", FloatOf(&scale, 0.0f, 4.0f), &menu);
    manager.Register("Tweak/HDR/Tone Mapping/White Level", FloatOf(&white), &menu);
    manager.Register("/Top//", FloatOf(&white), &menu);  // empty pieces are skipped

    const DebugMenuTree::Item* entry = menu.Find("Tweak/HDR/Bloom/Scale");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isSubMenu);
    EXPECT_EQ(entry->value, &scale);
    EXPECT_EQ(entry->minimum, 0.0f);
    EXPECT_EQ(entry->maximum, 4.0f);
    EXPECT_TRUE(menu.Find("Tweak/HDR/Bloom")->isSubMenu);
    EXPECT_EQ(ChildCount(menu, "Tweak"), 1u);  // HDR reused by the second variable
    EXPECT_EQ(ChildCount(menu, "Tweak/HDR"), 2u);
    ASSERT_NE(menu.Find("Top"), nullptr);  // every opened level was closed again
    EXPECT_FALSE(menu.Find("Top")->isSubMenu);
    EXPECT_EQ(manager.Find("Tweak/HDR/Bloom/Scale")->value, &scale);
}

TEST_F(TweakVariablesTest, OnlyFloatTypesReachTheMenu)
{
    // The type name decides about the menu, and "FLOAT" counts as "Float". Another type is still
    // bound and can be found, only without an entry.
    manager.Register("Tweak/Count", FloatOf(&scale, 0.0f, 1.0f, "Int"), &menu);
    manager.Register("Tweak/Loud", FloatOf(&white, 0.0f, 1.0f, "FLOAT"), &menu);
    EXPECT_NE(manager.Find("Tweak/Count"), nullptr);
    EXPECT_EQ(menu.Find("Tweak/Count"), nullptr);
    EXPECT_NE(menu.Find("Tweak/Loud"), nullptr);
}

TEST_F(TweakVariablesTest, RegisteringTwiceKeepsOneBindingAndTwoEntries)
{
    manager.Register("Tweak/A", FloatOf(&scale), &menu);
    // The second binding replaces the first, but its menu entry is added beside the old one, so
    // "Tweak" then has two children of the same name.
    manager.Register("Tweak/A", FloatOf(&white), &menu);
    EXPECT_EQ(manager.Find("Tweak/A")->value, &white);
    EXPECT_EQ(ChildCount(menu, "Tweak"), 2u);

    // One call has to remove both entries, as the name has just one binding.
    manager.Unregister("Tweak/A", &menu);
    EXPECT_EQ(manager.Find("Tweak/A"), nullptr);
    EXPECT_EQ(ChildCount(menu, "Tweak"), 0u);  // no entry is left without its binding
}

TEST_F(TweakVariablesTest, UnregisterFreesTheEntryAndKeepsTheOthers)
{
    manager.Register("Tweak/HDR/Bloom/Scale", FloatOf(&scale), &menu);
    manager.Register("Tweak/HDR/Bloom/Gain", FloatOf(&white), &menu);
    // An unknown name in an existing submenu must change nothing.
    manager.Unregister("Tweak/HDR/Bloom/Missing", &menu);
    manager.Unregister("Tweak/HDR/Bloom/Scale", &menu);
    EXPECT_EQ(manager.Find("Tweak/HDR/Bloom/Scale"), nullptr);
    EXPECT_EQ(menu.Find("Tweak/HDR/Bloom/Scale"), nullptr);
    EXPECT_NE(menu.Find("Tweak/HDR/Bloom/Gain"), nullptr);
    EXPECT_NE(manager.Find("Tweak/HDR/Bloom/Gain"), nullptr);
}

TEST_F(TweakVariablesTest, BindsWithoutAMenu)
{
    manager.Register("Cloud amount", FloatOf(&scale), nullptr);
    EXPECT_EQ(manager.Find("Cloud amount")->value, &scale);
    manager.Unregister("Cloud amount", nullptr);
    EXPECT_EQ(manager.Find("Cloud amount"), nullptr);
}

TEST_F(TweakVariablesTest, NamesCompareExactlyWithinABucket)
{
    // The two names must share a bucket, or the rest would not show that the full names are
    // compared. Should the bucket function change, this needs another pair.
    ASSERT_EQ(GlobalVarMgr_Z::BucketOf("Fog amount"), GlobalVarMgr_Z::BucketOf("FOG AMOUNT"));
    manager.Register("Fog amount", FloatOf(&scale), nullptr);
    manager.Register("FOG AMOUNT", FloatOf(&white), nullptr);
    EXPECT_EQ(manager.Find("Fog amount")->value, &scale);
    EXPECT_EQ(manager.Find("FOG AMOUNT")->value, &white);
    EXPECT_EQ(manager.Find("fog amount"), nullptr);
    // Removing one name must leave the other in the shared bucket.
    manager.Unregister("FOG AMOUNT", nullptr);
    EXPECT_NE(manager.Find("Fog amount"), nullptr);
}
