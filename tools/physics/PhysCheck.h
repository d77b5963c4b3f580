#pragma once

#include <string>
#include <vector>

/// Exit codes of physcheck.
inline constexpr int kPhysCheckOk = 0;
inline constexpr int kPhysCheckBadLine = 2;

/// Runs one physcheck command: words[0] names it, the rest are its numbers. The answers go to
/// out, one result per line, and the result is kPhysCheckOk; a wrong line (unknown command,
/// bad or missing number, extra words) leaves out empty, writes one ">?" line to error and
/// returns kPhysCheckBadLine; a missing or unknown command adds the usage after that line.
int RunPhysCheck(const std::vector<std::string>& words, std::string& out, std::string& error);

/// The commands and their arguments.
const char* PhysCheckUsage();
