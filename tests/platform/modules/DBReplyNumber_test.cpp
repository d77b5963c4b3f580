/*
 * Checks how number texts from database replies are read as integers and decimals, and how
 * averages are written back as text.
 */
#include "platform/modules/DBReplyNumber.h"

#include <gtest/gtest.h>

TEST(DBReplyNumber, ReadsWholeIntegersAndDecimals)
{
    struct Case { const char* text; bool integer; int32_t integerValue; bool decimal; double decimalValue; const char* error; };
    // Positions in the messages count from 1: in "3.500000" the point is character 2. The whole
    // text must be a number, so "12abc" fails both ways. "99999999999" does not fit 32 bits but is
    // a good decimal, whereas "1e999" is too large even for a double and "nan" is no number here.
    const Case cases[] = {
        {"150", true, 150, true, 150.0, ""},
        {"-3", true, -3, true, -3.0, ""},
        {"+7", true, 7, true, 7.0, ""},
        {"3.500000", false, 0, true, 3.5, "not an integer at character 2"},
        {"1e2", false, 0, true, 100.0, "not an integer at character 2"},
        {"", false, 0, false, 0.0, "an empty text is not an integer"},
        {"12abc", false, 0, false, 0.0, "not an integer at character 3"},
        {" 5", false, 0, false, 0.0, "not an integer at character 1"},
        {"99999999999", false, 0, true, 99999999999.0, "an integer out of range"},
        {"nan", false, 0, false, 0.0, "not an integer at character 1"},
        {"1e999", false, 0, false, 0.0, "not an integer at character 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects -1, so finding it after a failed read shows that the output was not
        // touched.
        int32_t integer = -1;
        double decimal = -1.0;
        std::string error;
        EXPECT_EQ(DBReplyNumber::ReadInteger(c.text, integer, error), c.integer);
        EXPECT_EQ(integer, c.integer ? c.integerValue : -1) << "a failed read leaves the value";
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(DBReplyNumber::ReadDecimal(c.text, decimal, error), c.decimal);
        EXPECT_DOUBLE_EQ(decimal, c.decimal ? c.decimalValue : -1.0);
    }
}

TEST(DBReplyNumber, FormatsAveragesWithSixDecimals)
{
    EXPECT_EQ(DBReplyNumber::FormatDecimal(3.0), "3.000000");
    EXPECT_EQ(DBReplyNumber::FormatDecimal(3.5), "3.500000");
    // Ten thirds has no finite decimal form, which shows the cut at six places.
    EXPECT_EQ(DBReplyNumber::FormatDecimal(10.0 / 3.0), "3.333333");
}
