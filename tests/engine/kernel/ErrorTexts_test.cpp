/*
 * Checks the table that gives an error text for a message and a language. Regional languages
 * answer with the text of their base language, while empty cells and numbers outside the table
 * give a default text. Each translation must also take the same printf arguments as the text of
 * language 1. The fixture fills the table before each test.
 */
#include "engine/kernel/ErrorTexts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// The conversions of a printf format in order ("%%" is no conversion).
std::string Conversions(std::string_view format)
{
    std::string kinds;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        // Steps onto the character after the percent sign. For "%%" this is the second sign, which
        // is thereby used up and cannot start a conversion. One character is taken, so a width as
        // in "%5d" would be recorded as "5".
        ++i;
        if (i < format.size() && format[i] != '%')
            kinds += format[i];
    }
    return kinds;
}

class ErrorTextsTest : public ::testing::Test {
protected:
    void SetUp() override { FillErrorTexts(); }
};

} // namespace

TEST_F(ErrorTextsTest, RegionalLanguagesReadTheirBaseRows)
{
    EXPECT_STREQ(GetErrorText(8, 10),
                 "Please make sure your hardware is supported by this application. Please refer to the ReadMe file. (%s)");
    EXPECT_STREQ(GetErrorText(8, 10), GetErrorText(8, 1));
    EXPECT_STREQ(GetErrorText(8, 19),
                 "Merci de lire le Fichier Lisez-Moi et de vérifier que la carte graphique est compatible et que les "
                 "pilotes sont les plus récents. (%s)");
    EXPECT_STREQ(GetErrorText(17, 19), GetErrorText(17, 2));
    EXPECT_STREQ(GetErrorText(7, 1), "Unknow error ( Comment : %s - Expression: %s - File: %s - Line: %d )");
}

TEST_F(ErrorTextsTest, EmptyCellsGiveTheDefaultText)
{
    struct Case { int32_t message; int32_t language; };
    const Case cases[] = {
        {8, 20}, {6, 15}, {17, 22}, {12, 18}, {6, 14}, {16, 18},  // languages or cells without texts
        {3, 1}, {0, 2},                                            // numbers no language has
        {18, 1}, {-1, 1}, {8, 23}, {8, -1},                        // outside the table
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.message << " in " << c.language);
        EXPECT_STREQ(GetErrorText(c.message, c.language), "Add an Error message in ErrorLangugage_Z");
    }
    // Messages 12 and 16 have no text in language 18 but 13 has one: the default is chosen for
    // each cell, not for a whole language.
    EXPECT_STRNE(GetErrorText(13, 18), kDefaultErrorText);
}

TEST_F(ErrorTextsTest, TranslationsKeepTheEnglishArguments)
{
    for (int32_t message = 0; message < kErrorTextMessageCount; ++message) {
        const std::string english = Conversions(GetErrorText(message, 1));
        for (int32_t language = 0; language < kErrorTextLanguageCount; ++language) {
            const char* text = GetErrorText(message, language);
            // A default text stands for a missing translation and has no arguments to compare.
            if (std::string_view(text) == kDefaultErrorText)
                continue;
            SCOPED_TRACE(testing::Message() << message << " in " << language << ": " << text);
            // Order matters as well as kind: a %d where the caller passes a string would make
            // printf misread its arguments.
            EXPECT_EQ(Conversions(text), english);
        }
    }
    EXPECT_EQ(Conversions(GetErrorText(7, 0)), "sssd");
}

TEST_F(ErrorTextsTest, FillingAgainGivesTheSameTable)
{
    const char* before = GetErrorText(11, 4);
    FillErrorTexts();
    // Compares the pointers, not the characters, so a second filling must leave the cell pointing
    // at the same text.
    EXPECT_EQ(GetErrorText(11, 4), before);
}
