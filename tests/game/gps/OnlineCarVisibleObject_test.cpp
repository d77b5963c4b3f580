// The registry's entries of the session's other players' cars and of the local player.

#include "game/gps/VisibleObjectContainer.h"
#include "tests/game/gps/RaceServiceFakes.h"
#include "tests/support/ScriptedOnlineSession.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds a car as the session's table would hold it. The driver is a pair of an arrived flag and
// an id, so a car can be known before its driver is.
OnlineGameView::TableObject Car(uint32_t id, float x, int32_t driver, bool driverArrived, uint8_t hidden = 0)
{
    OnlineGameView::TableObject car;
    car.id = id;
    car.type = OnlineGameView::kCarType;
    car.hidden = hidden;
    car.hasPosition = true;
    car.position = {x, 0.0f, 0.0f};
    car.driver = {driverArrived, driver};
    return car;
}

// Looks a key up without changing the list, which FindOrAdd could not promise for an absent key.
// Node index 0 ends the chain, so an empty list returns null at once.
const VisibleObjectMgr_G::VisibleEntry* EntryOf(const VisibleObjectMgr_G::VisibleEntryList& list, uint32_t key)
{
    for (uint16_t node = list.Head(); node != 0; node = list.At(node).next)
        if (list.At(node).key == key)
            return list.At(node).entry;
    return nullptr;
}

} // namespace

TEST(OnlineCarVisibleObject, OtherPlayersCarsAreShownWithTheirNamesButNeverTheLocalOrAHiddenOne)
{
    ScriptedOnlineSession session;
    session.localId = 3;
    // The second name has 31 characters; the entry keeps 20 of them, as checked for car 7.
    session.names = {{11, "Rider"}, {12, "AVeryLongDriverNameOfMoreThan20"}};
    OnlineGameView::TableObject notACar = Car(9, 0.0f, 0, false);
    notACar.type = OnlineGameView::kGameStateType;
    // Of the six objects, 3 belongs to the local player, 8 is hidden and 9 is no car. That leaves
    // 5, 6 and 7, with keys made of 0xB0000000 and the object's id.
    session.objects = {Car(3, 1.0f, 13, true), Car(5, 50.0f, 11, true), Car(6, 60.0f, 12, false),
                       Car(7, 70.0f, 12, true), Car(8, 80.0f, 11, true, 1), notACar};
    RaceServices services;
    services.online = &session;
    OnlineCarVisibleObject cars;
    cars.services = &services;
    VisibleObjectMgr_G::VisibleEntryList list;
    // Collect has to run between BeginFrame and EndFrame: an entry that is not reported again in
    // between is dropped by EndFrame. The later steps of this test rely on that.
    list.BeginFrame();
    cars.Collect(list, 0.0f);
    list.EndFrame(nullptr);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(EntryOf(list, 0xB0000003u), nullptr) << "the local player's own car";
    EXPECT_EQ(EntryOf(list, 0xB0000008u), nullptr) << "a hidden car";
    const VisibleObjectMgr_G::VisibleEntry* named = EntryOf(list, 0xB0000005u);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->kind, OnlineCarVisibleObject::kKind);
    EXPECT_STREQ(named->name, "Rider");
    EXPECT_FLOAT_EQ(named->position.x, 50.0f);
    EXPECT_EQ(named->showLabel, 0);
    ASSERT_NE(EntryOf(list, 0xB0000006u), nullptr);
    EXPECT_STREQ(EntryOf(list, 0xB0000006u)->name, "") << "its driver's name has not arrived";
    EXPECT_EQ(std::string(EntryOf(list, 0xB0000007u)->name).size(), 20u);

    // The car hides: its entry goes at the end of the frame.
    session.objects[1].hidden = 1;
    list.BeginFrame();
    cars.Collect(list, 0.0f);
    list.EndFrame(nullptr);
    EXPECT_EQ(EntryOf(list, 0xB0000005u), nullptr);
    EXPECT_EQ(list.Count(), 2);

    // Offline nothing is shown.
    session.table = false;
    list.BeginFrame();
    cars.Collect(list, 0.0f);
    list.EndFrame(nullptr);
    EXPECT_EQ(list.Count(), 0);
}

TEST(PlayerVisibleObject, ThePlayerEntryReportsPlayerZeroWhereItStands)
{
    NodeLocalPlayer player;
    player.MoveTo({12.0f, 3.0f, -4.0f});
    PlayerVisibleObject self;
    VisibleObjectMgr_G::VisibleEntryList list;
    list.BeginFrame();
    self.Collect(list, 0.0f);
    list.EndFrame(nullptr);
    // The bare tag is the whole key, because player zero adds nothing to it.
    const VisibleObjectMgr_G::VisibleEntry* entry = EntryOf(list, PlayerVisibleObject::kTag);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->kind, PlayerVisibleObject::kKind);
    EXPECT_FLOAT_EQ(entry->position.x, 12.0f);
    EXPECT_FLOAT_EQ(entry->position.z, -4.0f);
    EXPECT_EQ(entry->groundSnap, 0);
}
