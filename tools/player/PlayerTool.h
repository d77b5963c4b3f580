#pragma once

#include <string>
#include <vector>

/// The usage text of playertool.
extern const char* const kPlayerToolUsage;

/// "playertool creature SCENE [OUT.csv]" and "--help"; answers the exit code, with what to print
/// on stdout in out and on stderr in err.
int RunPlayerTool(const std::vector<std::string>& args, std::string& out, std::string& err);
