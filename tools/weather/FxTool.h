#pragma once

#include <string>
#include <vector>

/// Exit codes of fxtool.
inline constexpr int kFxToolOk = 0;
inline constexpr int kFxToolBadLine = 2;
inline constexpr int kFxToolFailed = 3;

/// Runs one fxtool command (args without the program name). The report goes to out; a wrong
/// command, a file that cannot be read or a bad scene line writes one ">?" line to error (with
/// the usage when the command is wrong) and returns kFxToolBadLine; a device that cannot be made
/// returns kFxToolFailed.
int RunFxTool(const std::vector<std::string>& args, std::string& out, std::string& error);

const char* FxToolUsage();
