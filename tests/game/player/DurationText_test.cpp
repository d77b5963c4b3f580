/*
 * Runs ParseDurationText over a table of hour, minute and second texts, including ones without a
 * usable number, then over a digit run too long for an integer.
 */
#include "game/player/DurationText.h"

#include <gtest/gtest.h>

TEST(DurationText, HoursMinutesAndSecondsAddUp)
{
    struct Case {
        const char* text;
        float seconds;
    };
    // A trailing number without a unit counts as seconds: 1h30 is 3600 + 30 = 3630.
    const Case cases[] = {
        {"1h2m3s", 3723.0f}, {"90", 90.0f},  {"2m", 120.0f},   {"1h30", 3630.0f},
        {"45s", 45.0f},      {"", 0.0f},     {"h", 0.0f},      {"abc", 0.0f},
        {"2h", 7200.0f},     {"0m59s", 59.0f}
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ParseDurationText(c.text), c.seconds) << '"' << c.text << '"';
    const float huge = ParseDurationText("99999999999999999999999h");
    EXPECT_TRUE(huge > 3.6e15f && huge < 1e17f) << "a long digit run saturates instead of overflowing";
}
