/*
 * Drives the asynchronous database client against a real database and checks its work by reading
 * the tables back through db with plain SQL. The fixture opens the database, makes the tables and
 * connects a client. A test then submits a request, receives an id, waits until the state for that
 * id settles, may fetch a result text, and releases the id. Submitting only tells whether the
 * request was taken; how the SQL went shows in the state. The parameter picks SQLite or MariaDB,
 * so one test body has to hold for both.
 */
#include "platform/modules/ComDBodbc_Z.h"

#include "tests/support/ScoreDatabase.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace {

// Each test runs on SQLite and on the MariaDB server when one was started.
class ScoreDatabaseTest : public ::testing::TestWithParam<const char*> {
protected:
    TempFolder folder;
    ScoreDatabase db{GetParam(), folder};
    // Guards output, since the client's callback may run on a worker thread. Members are destroyed
    // in reverse order, so both this and output must stay declared before client.
    std::mutex outputGuard;
    std::vector<std::string> output;   ///< the client's debug output; outlives the client
    std::unique_ptr<ComDBodbc_Z> client;

    // A skip or a failed ASSERT returns early and googletest then leaves out the test body, so a
    // body can rely on client being set. TearDown still runs.
    void SetUp() override
    {
        if (!db.Available())
            GTEST_SKIP() << ScoreDatabase::SkipReason();
        ASSERT_TRUE(db.Open()) << db.admin.LastError().message;
        db.MakeTables();
        Start(ComDBodbc_Z::kWorkerCount);
    }

    // Can be called again in a test to swap the client for one with another number of workers. The
    // new client is built before the assignment destroys the old one, and ids given out by the old
    // one mean nothing to the new one.
    void Start(uint32_t workers)
    {
        client = std::make_unique<ComDBodbc_Z>(db.settings, workers);
        client->SetDebugOutput([this](const std::string& line) {
            const std::lock_guard<std::mutex> guard(outputGuard);
            output.push_back(line);
        });
        ASSERT_TRUE(db.Connect(*client));
    }

    // Takes one request from submission to release and returns its final state. The id is given
    // back at the end, so tests that look at an id later, or keep several requests open, call the
    // client directly.
    int32_t Run(bool submitted, uint16_t id)
    {
        EXPECT_TRUE(submitted);
        EXPECT_NE(id, 0);
        const int32_t state = ScoreDatabase::WaitState(*client, id);
        EXPECT_TRUE(client->ReleaseRequest(id));
        return state;
    }
    int32_t Score(const char* player, const char* score, const char* car)
    {
        uint16_t id = 0;
        // The call has its own statement so that id is filled before it is passed on; C++ does not
        // fix the order in which the arguments of one call are evaluated.
        const bool submitted = client->SetScoreIfGreater(id, "scores", "player", player, "score", score, "car", car);
        return Run(submitted, id);
    }
    int32_t Rate(const char* rating, const char* previous)
    {
        uint16_t id = 0;
        return Run(client->SetRate(id, "ratings", "track", "canyon", "voters", "rating", rating, previous), id);
    }
    /// The state and the result text of a read.
    std::pair<int32_t, std::string> Read(const char* table, const char* key, const char* column)
    {
        uint16_t id = 0;
        EXPECT_TRUE(client->ReadValue(id, table, table == std::string("ratings") ? "track" : "player", key, column));
        const int32_t state = ScoreDatabase::WaitState(*client, id);
        // Preset to a known text. GetResult must succeed exactly when the state is kDone, so a
        // missing row and an error both come back as "(none)".
        char result[ComDBodbc_Z::kResultBytes] = "(none)";
        const bool hasResult = client->GetResult(id, result);
        EXPECT_EQ(hasResult, state == ComDB_Z::kDone);
        EXPECT_TRUE(client->ReleaseRequest(id));
        return {state, hasResult ? result : "(none)"};
    }
    // Puts all rows of a query into one text with "|" between them: rows 1 and 2 give "1|2", and
    // no row gives an empty text. Comparing with a single value therefore also shows that there is
    // no second filled row.
    std::string Joined(const std::string& query)
    {
        std::string text;
        for (const std::string& row : db.Rows(query))
            text += (text.empty() ? "" : "|") + row;
        return text;
    }
};

} // namespace

// Each TEST_P below runs once per name; GetParam hands the name to the ScoreDatabase member. Where
// that database is not available, SetUp skips the test.
INSTANTIATE_TEST_SUITE_P(Servers, ScoreDatabaseTest, ::testing::Values("SQLite", "MariaDB"));

TEST_P(ScoreDatabaseTest, ReadsAStoredValueAndReportsAMissingRowWithoutResult)
{
    ASSERT_TRUE(db.Exec("INSERT INTO scores (player, score, car) VALUES ('ana', 150, 'quad')"));
    EXPECT_EQ(Read("scores", "ana", "car"), std::make_pair(ComDB_Z::kDone, std::string("quad")));
    EXPECT_EQ(Read("scores", "ben", "car"), std::make_pair(ComDB_Z::kNoRow, std::string("(none)")));
}

TEST_P(ScoreDatabaseTest, KeepsTheGreaterScoreWithItsSecondValue)
{
    struct Case { const char* player; const char* score; const char* car; const char* stored; };
    // The cases share one table and build on each other: the third must beat the 150 that the
    // first two left in place. The car tells whether the second column moves together with the
    // score or stays with it.
    const Case cases[] = {
        {"ana", "120", "buggy", "150 quad"},      // lower than the stored 150: the row stays
        {"ana", "150", "buggy", "150 quad"},      // equal: stays too
        {"ana", "200", "truck", "200 truck"},     // higher: both columns change
        {"ben", "90", "suv", "90 suv"},           // no row: inserted
    };
    ASSERT_TRUE(db.Exec("INSERT INTO scores (player, score, car) VALUES ('ana', 150, 'quad')"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.player) + " " + c.score);
        EXPECT_EQ(Score(c.player, c.score, c.car), ComDB_Z::kDone);
        EXPECT_EQ(Joined(std::string("SELECT score FROM scores WHERE player='") + c.player + "'") + " " +
                      Joined(std::string("SELECT car FROM scores WHERE player='") + c.player + "'"),
                  c.stored);
    }
    // One row for ana, changed in place, and one inserted for ben. A third would mean that an
    // update had been done as an insert.
    EXPECT_EQ(Joined("SELECT COUNT(*) FROM scores"), "2");
}

TEST_P(ScoreDatabaseTest, AveragesRatingsAndChangesAVotersRating)
{
    struct Case { const char* rating; const char* previous; const char* voters; const char* average; };
    // The order matters, since each average is worked out from the stored row. The second vote
    // gives (4 * 1 + 2) / 2 = 3; the change gives (3 * 2 - 4 + 5) / 2 = 3.5 and leaves the voters
    // at 2. The first vote is stored as the text it came in, "4", while worked-out averages have
    // six decimals.
    const Case cases[] = {
        {"4", nullptr, "1", "4"},          // the first vote inserts the row
        {"2", nullptr, "2", "3.000000"},   // a second voter
        {"5", "4", "2", "3.500000"},       // the first voter changes 4 to 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rating);
        EXPECT_EQ(Rate(c.rating, c.previous), ComDB_Z::kDone);
        EXPECT_EQ(Joined("SELECT voters FROM ratings"), c.voters);
        EXPECT_EQ(Joined("SELECT rating FROM ratings"), c.average);
    }
}

TEST_P(ScoreDatabaseTest, RefusesToChangeAVoteWhenNoVoterIsCounted)
{
    // A previous rating says that this voter is already counted, which contradicts a count of 0,
    // and the average would need a division by that 0. The request must end in an error and leave
    // the row as it was.
    ASSERT_TRUE(db.Exec("INSERT INTO ratings (track, voters, rating) VALUES ('canyon', '0', '0')"));
    EXPECT_EQ(Rate("5", "4"), ComDB_Z::kError);
    EXPECT_EQ(Joined("SELECT voters FROM ratings") + " " + Joined("SELECT rating FROM ratings"), "0 0");
}

TEST_P(ScoreDatabaseTest, AQuotedKeyIsAValueNotSql)
{
    ASSERT_TRUE(db.Exec("INSERT INTO scores (player, score, car) VALUES ('ana', 150, 'quad')"));
    // Pasted into the SQL text, this key would close the quote and make the condition true for all
    // rows, so the read would find ana's car. Passed as a value, it matches no row.
    const char* key = "x' OR '1'='1";
    EXPECT_EQ(Read("scores", key, "car").first, ComDB_Z::kNoRow);
    uint16_t id = 0;
    // As no row has this key, the request has to insert one. Had the key acted as SQL, 999 would
    // have beaten ana's 150 and changed her row.
    ASSERT_TRUE(client->SetScoreIfGreater(id, "scores", "player", key, "score", "999", "car", "hack"));
    EXPECT_EQ(ScoreDatabase::WaitState(*client, id), ComDB_Z::kDone);
    EXPECT_EQ(Joined("SELECT score FROM scores WHERE player='ana'"), "150") << "no other row changes";
    EXPECT_EQ(Joined("SELECT car FROM scores WHERE score=999"), "hack") << "the key is stored as it was given";
    // The key must not turn up in the debug output either; a part of it is searched for, so a line
    // that quotes only some of the key is caught too.
    for (const std::string& line : output)
        EXPECT_EQ(line.find("OR '1'"), std::string::npos) << line;
}

TEST_P(ScoreDatabaseTest, RefusesNamesOutsideTheIdentifierPatternAndOverlongTexts)
{
    // One byte over the limit. The cases below also pass the same buffer from its second character
    // on, which gives a text of exactly the limit; longName does this for 65 and 64 characters.
    // Both strings must outlive the table, which only points into them.
    const std::string longText(ComDBodbc_Z::kMaxText + 1, 'a');
    const std::string longName(65, 'a');
    struct Case { const char* table; const char* column; const char* key; bool accepted; };
    const Case cases[] = {
        {"scores", "car", "ana", true},
        {"scores", "car; DROP TABLE scores", "ana", false},
        {"scores", "1car", "ana", false},
        {"scores", longName.c_str(), "ana", false},
        {"scores", longName.c_str() + 1, "ana", true},   // 64 characters: the longest name
        {"sco res", "car", "ana", false},
        {"scores", "car", longText.c_str(), false},
        {"scores", "car", longText.c_str() + 1, true},   // 255 bytes: the longest text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " " + c.column);
        // Starts at a value other than 0, so the check below shows that a refused request sets the
        // id to 0 and does not just leave it alone.
        uint16_t id = 77;
        EXPECT_EQ(client->ReadValue(id, c.table, "player", c.key, c.column), c.accepted);
        EXPECT_EQ(id != 0, c.accepted);
        // Accepted here means only that the names and texts passed the checks. The column of 64
        // letters is not one the table is known to have, so any settled state will do, an error
        // included.
        if (id != 0)
            EXPECT_NE(ScoreDatabase::WaitState(*client, id), 0);
        client->ReleaseRequest(id);
    }
    EXPECT_EQ(Joined("SELECT COUNT(*) FROM scores"), "0");
}

TEST_P(ScoreDatabaseTest, AFailedReadIsAnErrorAndInsertsNothing)
{
    EXPECT_EQ(Read("missing", "ana", "car").first, ComDB_Z::kError);
    uint16_t id = 0;
    // The request first has to learn the stored score, and reading the column "laps" fails. That
    // failure must not be taken for a missing row, or the client would go on to insert one.
    ASSERT_TRUE(client->SetScoreIfGreater(id, "scores", "player", "ana", "laps", "3", "car", "quad"));
    EXPECT_EQ(ScoreDatabase::WaitState(*client, id), ComDB_Z::kError);
    EXPECT_EQ(Joined("SELECT COUNT(*) FROM scores"), "0");
    ASSERT_FALSE(output.empty());
    // rfind with position 0 tests for a prefix. Two prefixes are allowed because a driver may
    // report an unknown table when the statement is prepared or only when it is executed.
    EXPECT_EQ(output[0].rfind("ODBC: SQL error SQLPrepare: ", 0) == 0 ||
                  output[0].rfind("ODBC: SQL error SQLExecute: ", 0) == 0,
              true)
        << output[0];
}

TEST_P(ScoreDatabaseTest, RecordsANewEntryOnceAndRefusesLongFields)
{
    const char* columns[] = {"name", "car", "lap"};
    const char* values[] = {"ana", "quad", "61.5"};
    // The second pass sends the same entry again. It must also end in kDone but add nothing: with
    // two rows, Joined would give "61.5|61.5".
    for (int pass = 0; pass < 2; ++pass) {
        uint16_t id = 0;
        ASSERT_TRUE(client->RecordNewEntry(id, "entries", 3, columns, values));
        EXPECT_EQ(ScoreDatabase::WaitState(*client, id), ComDB_Z::kDone) << "pass " << pass;
        EXPECT_TRUE(client->ReleaseRequest(id));
    }
    EXPECT_EQ(Joined("SELECT lap FROM entries"), "61.5");
    // The car has 16 characters, one of the texts that RecordNewEntry must refuse at submission. A
    // call with no columns is refused as well, and id stays 0 after both.
    const char* longValues[] = {"ana", "a sixteen chars.", "1"};
    uint16_t id = 0;
    EXPECT_FALSE(client->RecordNewEntry(id, "entries", 3, columns, longValues));
    EXPECT_FALSE(client->RecordNewEntry(id, "entries", 0, columns, values));
    EXPECT_EQ(id, 0);
}

TEST_P(ScoreDatabaseTest, RecordsAServersStatusAndUpdatesItLater)
{
    ASSERT_TRUE(db.Exec("CREATE TABLE servers (host VARCHAR(64), lasttick TIMESTAMP NULL, c0 VARCHAR(16), "
                        "c1 VARCHAR(16), c2 VARCHAR(16), c3 VARCHAR(16), c4 VARCHAR(16), c5 VARCHAR(16), "
                        "c6 VARCHAR(16), c7 VARCHAR(16), c8 VARCHAR(16), c9 VARCHAR(16))"));
    for (const char* last : {"first", "second"}) {
        // Names and values alternate, ten pairs in all. Only the last value differs between the
        // passes, so reading c9 shows both that the tenth pair arrives and that the second pass
        // updates the row.
        const char* pairs[] = {"c0", "a", "c1", "b", "c2", "c", "c3", "d", "c4", "e",
                               "c5", "f", "c6", "g", "c7", "h", "c8", "i", "c9", last};
        uint16_t id = 0;
        ASSERT_TRUE(client->SetServerStatus(id, "servers", "host", "box", pairs));
        EXPECT_EQ(ScoreDatabase::WaitState(*client, id), ComDB_Z::kDone);
        EXPECT_TRUE(client->ReleaseRequest(id));
        EXPECT_EQ(Joined("SELECT c9 FROM servers"), last);
    }
    // A count of 1 says two things: the second status made no second row, and the request filled
    // lasttick although no pair names it.
    EXPECT_EQ(Joined("SELECT COUNT(*) FROM servers WHERE lasttick IS NOT NULL"), "1");
    db.Exec("DROP TABLE servers");
}

TEST_P(ScoreDatabaseTest, RunsTheNewestWaitingRequestFirstAndReusesReleasedIds)
{
    // With a single worker the order of execution is the order in which requests are taken from
    // the queue; several workers would blur it.
    Start(1);
    ASSERT_TRUE(db.Exec("INSERT INTO scores (player, score, car) VALUES ('ana', 150, 'quad')"));
    EXPECT_EQ(Read("scores", "ana", "car").first, ComDB_Z::kDone) << "the worker has connected";
    ASSERT_TRUE(db.HoldScores());
    uint16_t first = 0;
    ASSERT_TRUE(client->ReadValue(first, "scores", "player", "ana", "car"));
    // The worker must have taken this read before the others are submitted. While still queued, it
    // would be the oldest entry and run last, and the worker would not be held.
    ASSERT_EQ(ScoreDatabase::WaitState(*client, first, ComDB_Z::kRunning), ComDB_Z::kRunning);
    EXPECT_FALSE(client->ReleaseRequest(first)) << "running";
    // The one worker is held: these three wait, and the newest must run first. Each records the
    // same name, so the row that stays is the one of the request that ran first.
    const char* columns[] = {"name", "car"};
    const char* cars[] = {"oldest", "middle", "newest"};
    uint16_t waiting[3] = {};
    // The three ids stay open until the order has been checked. The values array ends with each
    // pass while its request still waits, so the client may not depend on the caller's array.
    for (int i = 0; i < 3; ++i) {
        const char* values[] = {"ana", cars[i]};
        ASSERT_TRUE(client->RecordNewEntry(waiting[i], "entries", 2, columns, values));
    }
    EXPECT_EQ(client->GetRequestState(waiting[0]), ComDB_Z::kQueued);
    EXPECT_FALSE(client->ReleaseRequest(waiting[0])) << "queued";
    ASSERT_TRUE(db.FreeScores());
    for (const uint16_t id : waiting)
        EXPECT_EQ(ScoreDatabase::WaitState(*client, id), ComDB_Z::kDone);
    EXPECT_EQ(Joined("SELECT car FROM entries"), "newest");

    EXPECT_EQ(ScoreDatabase::WaitState(*client, first), ComDB_Z::kDone);
    // The other finished requests keep their ids, so the middle one is the only id free for reuse
    // when the next read is submitted.
    EXPECT_TRUE(client->ReleaseRequest(waiting[1]));
    uint16_t next = 0;
    ASSERT_TRUE(client->ReadValue(next, "scores", "player", "ana", "car"));
    EXPECT_EQ(next, waiting[1]) << "a released id is handed out next";
}

TEST_P(ScoreDatabaseTest, RefusesRequestsWhenNotConnected)
{
    client->Close();
    EXPECT_FALSE(client->IsConnected());
    // Not 0 at the start, to show that the refused read resets it. No request was made in this
    // test, so id 1 is unknown and its state is 0.
    uint16_t id = 5;
    EXPECT_FALSE(client->ReadValue(id, "scores", "player", "ana", "car"));
    EXPECT_EQ(id, 0);
    EXPECT_FALSE(client->SetScoreIfGreater(id, "scores", "player", "ana", "score", "1", "car", "quad"));
    EXPECT_EQ(client->GetRequestState(1), 0);
}

TEST_P(ScoreDatabaseTest, TenWorkersKeepTheLargestOfAThousandScores)
{
    // The row exists first: on a server, two first inserts of one key at once are two rows.
    ASSERT_EQ(Score("ana", "0", "none"), ComDB_Z::kDone);
    std::mt19937 random(205);
    std::uniform_int_distribution<int> scores(1, 1000000);
    std::vector<uint16_t> ids;
    int largest = 0;
    // The expected maximum is worked out from the same draws, so the test does not hang on
    // particular numbers. Two equal draws do no harm, as the car text is made from the score.
    for (int i = 0; i < 1000; ++i) {
        const int score = scores(random);
        largest = std::max(largest, score);
        const std::string text = std::to_string(score);
        uint16_t id = 0;
        // Both texts are destroyed at the end of the pass while the request may still be waiting;
        // the test needs the client to keep what it was given.
        ASSERT_TRUE(client->SetScoreIfGreater(id, "scores", "player", "ana", "score", text.c_str(), "car",
                                              ("car" + text).c_str()));
        ids.push_back(id);
    }
    int errors = 0;
    for (const uint16_t id : ids)
        errors += ScoreDatabase::WaitState(*client, id) != ComDB_Z::kDone;
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(Joined("SELECT score FROM scores"), std::to_string(largest));
    // The car names the score it came with. A mismatch would mean that two workers had mixed their
    // writes, even if the largest score itself was kept.
    EXPECT_EQ(Joined("SELECT car FROM scores"), "car" + std::to_string(largest));
}

TEST_P(ScoreDatabaseTest, ConnectingToAMissingDatabaseFailsAndStaysClosed)
{
    ComDBodbc_Z other(db.settings, 2);
    std::vector<std::string> lines;
    other.SetDebugOutput([&](const std::string& line) { lines.push_back(line); });
    // SQLite normally creates a file that does not exist, so a new file name would not fail; a
    // path through folders that do not exist does.
    const std::string missing = db.IsMariaDb() ? db.database + "_missing" : folder / "no/such/folder/x.db";
    EXPECT_FALSE(other.Connect(db.server.c_str(), 0, missing.c_str(), db.user.c_str(), db.pwd.c_str()));
    EXPECT_FALSE(other.IsConnected());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("ODBC: ", 0), 0u) << lines[0];
    // Searching for an empty text finds it at position 0, so without this condition a database
    // with no password would fail the check.
    if (!db.pwd.empty())
        EXPECT_EQ(lines[0].find(db.pwd), std::string::npos);
}

TEST_P(ScoreDatabaseTest, CloseReturnsWithinTheTimeOutAgainstAServerThatStoppedAnswering)
{
    // A real server's time-out is the behaviour here: one second.
    DBConnectionSettings quick = db.settings;
    quick.timeoutSeconds = 1;
    ComDBodbc_Z stuck(quick, 2);
    stuck.SetDebugOutput([](const std::string&) {});
    ASSERT_TRUE(db.Connect(stuck));
    for (int i = 0; i < 2; ++i) {
        uint16_t warm = 0;
        ASSERT_TRUE(stuck.ReadValue(warm, "scores", "player", "ana", "car"));
        EXPECT_EQ(ScoreDatabase::WaitState(stuck, warm), ComDB_Z::kNoRow) << "both workers have connected";
    }
    // SQLite: another connection holds the file. MariaDB: the server process is stopped.
    const pid_t server = db.IsMariaDb() ? static_cast<pid_t>(std::atoi(std::getenv("RIDGE_TEST_MARIADB_PID") ?: "0")) : 0;
    // The pid is 0 when the variable is not set. It must not reach kill, where 0 stands for the
    // whole process group of the caller and a negative number for other groups.
    if (db.IsMariaDb() && server <= 0)
        GTEST_SKIP() << "RIDGE_TEST_MARIADB_PID names no server process";
    ASSERT_TRUE(db.IsMariaDb() ? kill(server, SIGSTOP) == 0 : db.HoldScores());
    uint16_t id = 0;
    ASSERT_TRUE(stuck.ReadValue(id, "scores", "player", "ana", "car"));
    // Close has to meet a call that is already stuck in the database, so the test waits until the
    // worker runs the read.
    EXPECT_EQ(ScoreDatabase::WaitState(stuck, id, ComDB_Z::kRunning), ComDB_Z::kRunning);
    const auto start = std::chrono::steady_clock::now();
    stuck.Close();
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Done before the last checks, so that the database answers again whatever they find and the
    // fixture can clean up.
    if (db.IsMariaDb())
        kill(server, SIGCONT);
    else
        db.FreeScores();
    EXPECT_FALSE(stuck.IsConnected());
    // The running call ends at its time-out; no new connection is tried once closing.
    EXPECT_LT(seconds, 2.5);
}
