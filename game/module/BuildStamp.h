#pragma once

#include <string>

/// The build stamp "12.DDDD.HHMM" of a build date ("Jan  5 2007": three-letter month in any
/// case, day, year) and time ("14:32:10"): a day number counted from the program's first days
/// and the hour and minute. An unknown month or an unreadable text counts as 0.
std::string FormatBuildStamp(const char* date, const char* time);

/// The stamp of this build.
std::string CurrentBuildStamp();
