// Every tool under tools/, run as a user runs it: "--help" and "-h" answer the usage on stdout with
// exit code 0, and a command the tool does not have gets the usage on stderr and exit code 2.

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

// The tools' names and programs, one "name=path" a line.
std::map<std::string, std::string> ToolPrograms()
{
    std::map<std::string, std::string> programs;
    std::istringstream lines(RIDGE_TOOL_PROGRAMS);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            programs[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return programs;
}

// The executables that the tools' build files declare.
std::set<std::string> DeclaredTools()
{
    std::set<std::string> names;
    const std::regex executable(R"(add_executable\((\w+))");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(RIDGE_TOOLS_SOURCE)) {
        if (entry.path().filename() != "CMakeLists.txt")
            continue;
        const std::string text = TempFolder::Read(entry.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), executable), end; it != end; ++it)
            names.insert((*it)[1].str());
    }
    return names;
}

ChildProcess RunTool(const std::string& program, const std::string& word)
{
    ChildProcess tool;
    tool.program = program;
    tool.arguments = {word};
    tool.folder = std::filesystem::temp_directory_path().string();
    EXPECT_TRUE(tool.Run()) << program;
    return tool;
}

} // namespace

TEST(ToolsHelp, EveryToolIsRunByTheseTests)
{
    std::set<std::string> run;
    for (const auto& [name, program] : ToolPrograms())
        run.insert(name);
    EXPECT_EQ(run, DeclaredTools());
}

TEST(ToolsHelp, EveryToolAnswersHelpWithItsUsageOnStandardOutput)
{
    for (const auto& [name, program] : ToolPrograms()) {
        for (const char* word : {"--help", "-h"}) {
            SCOPED_TRACE(name + " " + word);
            const ChildProcess tool = RunTool(program, word);
            EXPECT_EQ(tool.exitCode, 0) << tool.err;
            EXPECT_EQ(tool.out.rfind("usage: " + name, 0), 0u) << tool.out;
            EXPECT_EQ(tool.err, "");
        }
    }
}

TEST(ToolsHelp, AWrongCommandGetsTheUsageOnStandardErrorAndExitCode2)
{
    for (const auto& [name, program] : ToolPrograms()) {
        // The sandbox has no commands: its one word is a scene file.
        if (name == "physsandbox")
            continue;
        SCOPED_TRACE(name);
        const ChildProcess tool = RunTool(program, "no-such-command");
        EXPECT_EQ(tool.exitCode, 2);
        EXPECT_NE(tool.err.find("usage: " + name), std::string::npos) << tool.err;
        EXPECT_EQ(tool.out, "");
    }
}
