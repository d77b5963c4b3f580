/*
 * Runs RemoveSubstring over a table of texts and checks both its result and the text left behind.
 */
#include "engine/kernel/AsciiText.h"

#include <gtest/gtest.h>

#include <string>

TEST(AsciiTextRemoveSubstring, TakesOutTheFirstOccurrenceOnly)
{
    struct Case {
        const char* text;
        const char* substring;
        bool found;
        const char* after;
    };
    // Matching ignores word ends: in the first case the match stops inside bRadiosityNormal, and
    // "Normal" closes up to the first word.
    const Case cases[] = {
        {"bRadiosity+bRadiosityNormal+bEnvmap", "+bRadiosity", true, "bRadiosityNormal+bEnvmap"},
        {"a+b+a+b", "+b", true, "a+a+b"},
        {"bVLight", "+bRadiosity", false, "bVLight"},
        {"tail+x", "+x", true, "tail"},
        {"", "+x", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The text is edited in place, so the literal is copied to writable memory first.
        char buffer[64];
        std::strcpy(buffer, c.text);
        EXPECT_EQ(RemoveSubstring(buffer, c.substring), c.found);
        EXPECT_EQ(std::string(buffer), c.after);
    }
}
