#pragma once

#include <string>
#include <vector>

/// Exit codes of rendercheck.
inline constexpr int kRenderCheckOk = 0;
inline constexpr int kRenderCheckBadLine = 2;

/// Runs one rendercheck command: words[0] names it, the rest are its numbers. The answers go to
/// out, one value per line, and the result is kRenderCheckOk; a wrong line (unknown command,
/// bad or missing number, extra words) leaves out empty, writes one ">?" line to error and
/// returns kRenderCheckBadLine, with the usage when the command is missing or unknown.
int RunRenderCheck(const std::vector<std::string>& words, std::string& out, std::string& error);

/// The commands and their arguments.
const char* RenderCheckUsage();
