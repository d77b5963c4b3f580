/*
 * Explains a failed console line by cutting out its first word and asking the console whether a
 * command answers to it.
 */
#include "engine/kernel/FailedLine.h"

#include "engine/kernel/Console_Z.h"

std::string FirstWordOf(const std::string& line)
{
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos)
        return {};
    if (line[start] == '"') {
        const size_t close = line.find('"', start + 1);
        // Without a closing quote the word runs to the end of the line.
        return line.substr(start + 1, close == std::string::npos ? std::string::npos : close - start - 1);
    }
    // A quote also ends a plain word: say"hi" gives say.
    const size_t end = line.find_first_of(" \t\"", start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string DescribeFailedLine(Console_Z& console, const std::string& line)
{
    const std::string command = FirstWordOf(line);
    if (console.FindCommand(command.c_str()))
        return command + " answered false";
    // Tested after the lookup, so a "#" word that is a command reports "answered false".
    if (!command.empty() && command[0] == '#')
        return command + ": not a well-formed directive";
    return command + ": no such command";
}
