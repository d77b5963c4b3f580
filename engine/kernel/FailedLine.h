#pragma once

#include <string>

class Console_Z;

/// The first word of a console line as the console splits it: blanks and tabs part words, and a
/// double-quoted stretch is one word. Empty for a blank line.
std::string FirstWordOf(const std::string& line);

/// Why a console line answered false, as the tail of a ">?" line: "Word: no such command" when no
/// command answers to its first word, "Word: not a well-formed directive" for a "#" word that no
/// command answers to, else "Word answered false". Main thread (it looks the word up).
std::string DescribeFailedLine(Console_Z& console, const std::string& line);
