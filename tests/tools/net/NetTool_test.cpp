/*
 * Calls the net tool with word lists and checks that help goes to the output with code 0, and that
 * wrong words give code 2 and an error text.
 */
#include "tools/net/NetTool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(NetTool, HelpPrintsTheUsageAndBadWordsAreRefused)
{
    std::string out;
    std::string error;
    EXPECT_EQ(RunNetTool({"--help"}, out, error), 0);
    EXPECT_NE(out.find("nettool relay LISTEN HOST PORT"), std::string::npos);
    EXPECT_TRUE(error.empty());

    // Refused here are, among others, ports 0 and 70000, which lie outside 1 to 65535, a loss
    // above 1, options without their value and commands that lack a word.
    const std::vector<std::vector<std::string>> refused = {
        {},
        {"shout"},
        {"echo"},
        {"echo", "0"},
        {"echo", "70000"},
        {"echo", "4000", "--seconds", "-1"},
        {"send", "127.0.0.1", "4000", "10"},
        {"send", "127.0.0.1", "4000", "10", "1001"},
        {"send", "127.0.0.1", "4000", "10", "0"},
        {"relay", "4000", "127.0.0.1", "4001", "--loss", "1.5"},
        {"relay", "4000", "127.0.0.1", "4001", "--shuffle", "0.1"},
        {"relay", "4000", "127.0.0.1", "4001", "--seed"},
        {"server"},
        {"server", "4000", "--seconds"},
        {"client", "127.0.0.1", "4000", "name"},
        {"client", "127.0.0.1", "0", "name", "pw"},
    };
    for (const auto& words : refused) {
        out.clear();
        error.clear();
        EXPECT_EQ(RunNetTool(words, out, error), 2) << (words.empty() ? "" : words[0]);
        EXPECT_FALSE(error.empty());
    }
}
