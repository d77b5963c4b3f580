/*
 * Pins the exact connection strings for SQLite and MariaDB, the descriptions of a connection, and
 * the rule for names that may stand in SQL.
 */
#include "platform/modules/DBConnectionString.h"
#include "platform/modules/DBIdentifier.h"

#include <gtest/gtest.h>

TEST(DBConnectionString, NamesTheSqliteFileInTheDataFolder)
{
    DBConnectionSettings settings;
    settings.dataFolder = "/home/u/.local/share/Ridge/";
    // A bare file name is put behind the data folder, while the absolute path in the next check is
    // kept. Server, port, user and password have no place in the SQLite string.
    EXPECT_EQ(BuildConnectionString(settings, "ignored", 1, "scores.db", "u", "p"),
              "DRIVER=SQLite3;DATABASE=/home/u/.local/share/Ridge/scores.db;Timeout=5000;");
    EXPECT_EQ(DescribeConnection(settings, "ignored", 1, "/tmp/x.db"), "driver SQLite3, file /tmp/x.db");
}

TEST(DBConnectionString, BracesValuesSoThatNoneAddsAnAttribute)
{
    DBConnectionSettings settings;
    settings.driver = "MariaDB Unicode";
    settings.timeoutSeconds = 2;
    // The semicolon would end the password early, so the value is put in braces and its own
    // closing brace is doubled: a;b}c becomes {a;b}}c}. The server starts with a slash and so
    // becomes SOCKET.
    EXPECT_EQ(BuildConnectionString(settings, "/run/db.sock", 0, "scores", "game", "a;b}c"),
              "DRIVER=MariaDB Unicode;SOCKET=/run/db.sock;DATABASE=scores;UID=game;PWD={a;b}}c};CONN_TIMEOUT=2;"
              "READ_TIMEOUT=2;WRITE_TIMEOUT=2;");
    EXPECT_EQ(DescribeConnection(settings, "db.local", 3306, "scores"),
              "driver MariaDB Unicode, server db.local:3306, database scores");
}

TEST(DBIdentifier, AcceptsOnlyPlainNamesOfAtMost64Characters)
{
    struct Case { std::string name; bool accepted; };
    // The accented name is UTF-8; its bytes above 127 must not count as letters.
    const Case cases[] = {
        {"score", true}, {"_x9", true}, {"Best_Lap", true}, {std::string(64, 'a'), true},
        {"", false}, {"9lives", false}, {"a b", false}, {"a-b", false}, {"a'", false},
        {std::string(65, 'a'), false}, {"score;", false}, {"\xC3\xA9t\xC3\xA9", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDBIdentifier(c.name), c.accepted) << c.name;
}
