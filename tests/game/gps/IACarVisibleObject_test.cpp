#include "game/gps/IACarVisibleObject.h"

#include "game/agents/ZoneValueSet.h"
#include "tests/game/gps/RaceServiceFakes.h"

#include <gtest/gtest.h>

TEST(IACarVisibleObject, DriversAreCarsExceptInAnOfflineHelicopterRace)
{
    FakeRaceRun run;
    RaceServices services;
    services.race = &run;
    IACarVisibleObject cars;
    cars.services = &services;
    VisibleObjectMgr_G::VisibleEntryList list;
    cars.Collect(list, 0.0f);
    EXPECT_EQ(list.Count(), 0) << "no drivers, no entries";
    for (int i = 0; i < 2; ++i) {
        RaceRunView::Driver driver;
        driver.position = {10.0f * static_cast<float>(i), 0, 0};
        driver.helicopterPosition = {0, 50, 0};
        run.drivers.push_back(driver);
    }
    struct Case {
        bool online;
        int32_t scenario;
        bool idle;
        int32_t kind;
    };
    const Case cases[] = {{false, 0, false, 18}, {false, 11, false, 20}, {true, 11, false, 18}, {false, 11, true, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.online << " " << c.scenario << " " << c.idle);
        list.Clear();
        run.online = c.online;
        run.scenario = c.scenario;
        run.idle = c.idle;
        cars.Collect(list, 0.0f);
        ASSERT_EQ(list.Count(), 2);
        const VisibleObjectMgr_G::VisibleEntry& second = *list.At(list.FindOrAdd(0x90000001u, &cars)).entry;
        EXPECT_EQ(second.kind, c.kind);
        EXPECT_EQ(second.keepRotation, 1);
        if (c.kind == 18) {
            EXPECT_FLOAT_EQ(second.position.x, 10.0f);
            EXPECT_EQ(second.frozen, 1) << "the registry never moves an AI car";
        } else {
            EXPECT_FLOAT_EQ(second.placedPosition.y, 50.0f);
            EXPECT_EQ(second.manualPose, 1);
        }
    }
}

TEST(IACarVisibleObject, FadeWeightsGoDownByOneToZero)
{
    ZoneValueSet sets[3];
    sets[0].zones[0] = 0.5f;
    sets[2].zones[9] = 1.0f;
    sets[1].total = 3.0f;
    ResetFadeWeights3(sets);
    EXPECT_FLOAT_EQ(sets[0].zones[0], 0.0f);
    EXPECT_FLOAT_EQ(sets[2].zones[9], 0.0f);
    EXPECT_FLOAT_EQ(sets[1].total, 3.0f) << "the totals stay";
}
