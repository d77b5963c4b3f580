/*
 * Turns a build date and time into one sortable-looking text, with the month looked up by its
 * first three letters and each unreadable part replaced by zeros.
 */
#include "game/module/BuildStamp.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kBuildStampMajor = 12;
constexpr int kBuildStampDayBase = 734352;
constexpr const char* kBuildStampMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                             "jul", "aug", "sep", "oct", "nov", "dec"};

int BuildStampMonth(const char* name)
{
    char lower[4] = {};
    for (int i = 0; i < 3 && name[i] != '\0'; ++i)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(lower, kBuildStampMonths[i]) == 0)
            return i + 1;
    return 0;
}

} // namespace

std::string FormatBuildStamp(const char* date, const char* time)
{
    char month[4] = {};
    int day = 0;
    int year = 0;
    if (std::sscanf(date, "%3s %d %d", month, &day, &year) != 3)
        day = year = 0;
    int hours = 0;
    int minutes = 0;
    if (std::sscanf(time, "%d:%d", &hours, &minutes) != 2)
        hours = minutes = 0;
    // Months count as 31 days and years as 366, so this is not a calendar day count: "Jan  5 2007"
    // gives 31 + 734562 + 5 - 734352 = 246, and with "14:32:10" the stamp is "12.0246.1432".
    const int dayNumber = BuildStampMonth(month) * 31 + year * 366 + day - kBuildStampDayBase;
    char text[48];
    std::snprintf(text, sizeof(text), "%02d.%04d.%04d", kBuildStampMajor, dayNumber, hours * 100 + minutes);
    return text;
}

std::string CurrentBuildStamp()
{
    // Both macros are filled in when this source file is compiled, so the stamp only moves on when
    // this file is built again.
    return FormatBuildStamp(__DATE__, __TIME__);
}
