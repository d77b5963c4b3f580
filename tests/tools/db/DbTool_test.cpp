/*
 * Drives the database tool through RunDbTool and compares its text output and return code. The
 * fixture keeps one scratch database file, so tables made by one Run are there for the next, while
 * request ids start at 1 again in each Run. Within a Run the steps share one client: a request
 * prints its id when it is made, and its state and result come out later, at a wait step or before
 * the call returns.
 */
#include "tools/db/DbTool.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class DbToolTest : public ::testing::Test {
protected:
    TempFolder folder;
    // Built from folder, so folder has to be declared first: members are initialised in the order
    // of their declaration.
    std::string file = folder / "scores.db";
    std::string out;
    std::string error;

    // The words after the file, steps apart by ",".
    int Run(std::vector<std::string> words)
    {
        words.insert(words.begin(), file);
        out.clear();
        error.clear();
        return RunDbTool(words, out, error);
    }
    void MakeTables()
    {
        ASSERT_EQ(Run({"sql", "CREATE TABLE scores (player TEXT, score INTEGER, car TEXT)", ",", "sql",
                       "INSERT INTO scores VALUES ('ana', 150, 'quad')", ",", "sql",
                       "CREATE TABLE ratings (track TEXT, voters TEXT, rating TEXT)", ",", "sql",
                       "CREATE TABLE entries (name TEXT, car TEXT)"}),
                  0)
            << error;
    }
};

} // namespace

// The score 120 leaves the 150 that MakeTables stored, so id 2 reads 150. Id 3 asks for ben, who
// has no row, and ends in state 4 instead of 3.
TEST_F(DbToolTest, PrintsEachRequestsIdStateAndResult)
{
    MakeTables();
    EXPECT_EQ(Run({"score", "scores", "player", "ana", "score", "120", "car", "buggy", ",", "wait", ",", "read", "scores",
                   "player", "ana", "score", ",", "read", "scores", "player", "ben", "score"}),
              0)
        << error;
    EXPECT_EQ(out, "score: id 1\n"
                   "id 1 state 3 result -\n"
                   "read: id 2\n"
                   "read: id 3\n"
                   "id 2 state 3 result 150\n"
                   "id 3 state 4 result -\n");
}

TEST_F(DbToolTest, AveragesTheRatingsOfTwoVoters)
{
    MakeTables();
    const std::vector<std::string> read = {",", "wait", ",", "read", "ratings", "track", "canyon", "voters", ",",
                                           "read", "ratings", "track", "canyon", "rating"};
    struct Case { std::vector<std::string> rate; const char* voters; const char* rating; };
    // The cases build on one another in the same table: 4 by one voter, then (4 + 2) / 2 = 3 by
    // two. The last gives a new and an old rating, so 5 takes the place of 4 and the voters stay
    // 2: (6 - 4 + 5) / 2 = 3.5.
    const Case cases[] = {
        {{"rate", "ratings", "track", "canyon", "voters", "rating", "4"}, "1", "4"},
        {{"rate", "ratings", "track", "canyon", "voters", "rating", "2"}, "2", "3.000000"},
        {{"rate", "ratings", "track", "canyon", "voters", "rating", "5", "4"}, "2", "3.500000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rating);
        std::vector<std::string> words = c.rate;
        words.insert(words.end(), read.begin(), read.end());
        ASSERT_EQ(Run(words), 0) << error;
        EXPECT_NE(out.find("id 1 state 3 result -\n"), std::string::npos) << out;
        EXPECT_NE(out.find(std::string("id 2 state 3 result ") + c.voters + "\n"), std::string::npos) << out;
        EXPECT_NE(out.find(std::string("id 3 state 3 result ") + c.rating + "\n"), std::string::npos) << out;
    }
}

TEST_F(DbToolTest, ShowsTheNewestWaitingRequestRunFirstAndReleasedIdsReused)
{
    MakeTables();
    // The one worker is kept on id 1, so ids 2 and 3 have to wait. When freed it takes id 3 first,
    // which makes car=newest the first row for ana and the one the last read finds.
    EXPECT_EQ(Run({"--workers", "1", "hold", ",", "read", "scores", "player", "ana", "car", ",", "running", "1", ",",
                   "release", "1", ",", "entry", "entries", "name=ana", "car=oldest", ",", "entry", "entries",
                   "name=ana", "car=newest", ",", "release", "2", ",", "free", ",", "wait", ",", "release", "2", ",",
                   "read", "entries", "name", "ana", "car"}),
              0)
        << error;
    // An id can be released only when its request is done: 2 is refused while waiting, accepted
    // after the wait, and then given to the next read.
    EXPECT_EQ(out, "read: id 1\n"
                   "release 1 false\n"
                   "entry: id 2\n"
                   "entry: id 3\n"
                   "release 2 false\n"
                   "id 1 state 3 result quad\n"
                   "id 2 state 3 result -\n"
                   "id 3 state 3 result -\n"
                   "release 2 true\n"
                   "read: id 2\n"
                   "id 2 state 3 result newest\n");
}

TEST_F(DbToolTest, AClosedClientRefusesRequests)
{
    EXPECT_EQ(Run({"close", ",", "read", "scores", "player", "ana", "car"}), 0) << error;
    EXPECT_EQ(out, "closed\nread: refused, no id\n");
}

TEST_F(DbToolTest, AWrongStepGetsTheUsage)
{
    EXPECT_EQ(Run({"read", "scores"}), 2);
    EXPECT_NE(error.find("usage: dbtool"), std::string::npos);
    EXPECT_EQ(Run({"read", "scores", "player", "ana", "car", ",", ","}), 2);
}
