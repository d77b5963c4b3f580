#pragma once

#include <string>
#include <vector>

/// "nettool server PORT [--seconds S]" and "nettool client HOST PORT NAME PASSWORD [--seconds S]":
/// the engine's endpoints in a holder, printing their events on stdout as they happen; the
/// process exit code. See NetTool.h.
int RunServer(const std::vector<std::string>& words, std::string& out, std::string& error);
int RunClient(const std::vector<std::string>& words, std::string& out, std::string& error);
