/*
 * Checks how a locale string becomes a language id and which of three candidate strings is chosen.
 */
#include "engine/kernel/PlatformLanguage.h"

#include <gtest/gtest.h>

TEST(PlatformLanguage, MapsLocalesToLanguageIds)
{
    struct Case { const char* locale; int32_t id; };
    // Case and whatever follows the dot or the @ do not count. The territory matters only for some
    // languages: fr_FR gives 2 and fr_CA 19. An unknown or too short locale falls back to 1.
    const Case cases[] = {
        {"", 1}, {"C", 1}, {"POSIX", 1}, {"C.UTF-8", 1}, {"xx_YY", 1},
        {"en_US.UTF-8", 1}, {"en_GB.UTF-8", 10}, {"fr_FR.UTF-8", 2}, {"fr_CA", 19}, {"FR_ca.utf8", 19},
        {"es_ES", 3}, {"es_MX", 20}, {"de_DE@euro", 4}, {"it", 5}, {"nl_BE", 6}, {"nb_NO", 7},
        {"pl_PL", 8}, {"ko_KR", 9}, {"ja_JP.eucJP", 0}, {"cs_CZ", 11}, {"da_DK", 12}, {"sv_SE", 13},
        {"pt_BR", 14}, {"pt_PT", 18}, {"el_GR", 15}, {"fi_FI", 16}, {"ru_RU", 17},
        {"zh_TW.Big5", 21}, {"zh_CN.GB2312", 22}, {"en", 1}, {"e", 1}, {"_GB", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(LanguageIdOfLocale(c.locale), c.id);
    }
}

TEST(PlatformLanguage, FirstSetLocaleVariableDecides)
{
    EXPECT_EQ(SelectMessageLocale("de_DE", "fr_FR", "it_IT"), "de_DE");
    EXPECT_EQ(SelectMessageLocale("", "fr_FR", "it_IT"), "fr_FR");
    // A null candidate is skipped, so the third argument decides here.
    EXPECT_EQ(SelectMessageLocale(nullptr, nullptr, "it_IT"), "it_IT");
    EXPECT_EQ(SelectMessageLocale(nullptr, "", nullptr), "");
}
