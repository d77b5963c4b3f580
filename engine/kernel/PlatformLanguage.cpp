/*
 * Derives an engine language id from the process environment. SelectMessageLocale picks one text
 * out of three variables, then LanguageIdOfLocale cuts it into language and territory and scans a
 * constant table from the top. Nothing is cached, so each GetPlatformLanguageId call reads the
 * environment again.
 */
#include "engine/kernel/PlatformLanguage.h"

#include <cstdlib>

namespace {

constexpr int32_t kEnglish = 1;

struct LocaleLanguage {
    std::string_view language;   // ISO 639 code, lower case
    std::string_view territory;  // ISO 3166 code, upper case; empty matches any
    int32_t id;
};

// Regional rows come before the language's general row: the first match wins.
constexpr LocaleLanguage kLocaleLanguages[] = {
    {"ja", "", 0},   {"en", "GB", 10}, {"en", "", 1},   {"fr", "US", 19}, {"fr", "CA", 19},
    {"fr", "", 2},   {"es", "US", 20}, {"es", "MX", 20}, {"es", "", 3},   {"de", "", 4},
    {"it", "", 5},   {"nl", "", 6},    {"nb", "", 7},   {"nn", "", 7},    {"no", "", 7},
    {"pl", "", 8},   {"ko", "", 9},    {"cs", "", 11},  {"da", "", 12},   {"sv", "", 13},
    {"pt", "BR", 14}, {"el", "", 15},  {"fi", "", 16},  {"ru", "", 17},   {"pt", "", 18},
    {"zh", "TW", 21}, {"zh", "HK", 21}, {"zh", "MO", 21}, {"zh", "", 22},
};

// Plain ASCII arithmetic, so the result does not depend on the C locale as tolower's would.
char LowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

char UpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

// Only text is folded; code must already be in the case that fold produces, or nothing matches.
bool EqualsFolded(std::string_view text, std::string_view code, char (*fold)(char))
{
    if (text.size() != code.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (fold(text[i]) != code[i])
            return false;
    }
    return true;
}

} // namespace

// "pt_BR.UTF-8" loses its codeset, splits into "pt" and "BR" and stops at the row with id 14;
// "pt_PT" fails that row and reaches the general one, 18.
int32_t LanguageIdOfLocale(std::string_view locale)
{
    // language[_territory][.codeset][@modifier]
    const std::string_view head = locale.substr(0, locale.find_first_of(".@"));
    const size_t separator = head.find_first_of("_-");
    const std::string_view language = head.substr(0, separator);
    // The npos test matters: npos + 1 wraps to 0, so "fr" would otherwise become its own
    // territory.
    const std::string_view territory = separator == std::string_view::npos ? std::string_view() : head.substr(separator + 1);
    for (const LocaleLanguage& row : kLocaleLanguages) {
        if (!EqualsFolded(language, row.language, LowerAscii))
            continue;
        if (row.territory.empty() || EqualsFolded(territory, row.territory, UpperAscii))
            return row.id;
    }
    return kEnglish;
}

std::string_view SelectMessageLocale(const char* lcAll, const char* lcMessages, const char* lang)
{
    for (const char* value : {lcAll, lcMessages, lang}) {
        // A variable set to an empty text counts as unset and lets the next one decide.
        if (value && *value)
            return value;
    }
    return {};
}

int32_t GetPlatformLanguageId()
{
    return LanguageIdOfLocale(
        SelectMessageLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG")));
}
