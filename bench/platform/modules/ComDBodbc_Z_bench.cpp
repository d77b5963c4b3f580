// The score database client's requests a second on an SQLite file with its ten workers, beside the same
// statements run one after another on one connection through SQLite's own C API. Items are requests.

#include "platform/modules/ComDBodbc_Z.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kPlayers = 100;
constexpr int kBatch = 200;

// Names repeat after kPlayers, so Player(250) is "p50", and a batch of 200 requests reaches each
// player twice.
std::string Player(int i)
{
    // Appended, not "p" + text: g++ 12 warns wrongly about the copy that operator+ inlines.
    std::string name = "p";
    name += std::to_string(i % kPlayers);
    return name;
}

// A fresh file with kPlayers rows in a folder removed afterwards.
struct BenchDatabase {
    // Every score starts at 0. The rows go in under one transaction, so SQLite commits once and
    // not a hundred times. The table has no index, so each statement that looks for a player scans
    // its rows, on both sides of the comparison.
    BenchDatabase()
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE scores (player TEXT, score INTEGER, car TEXT)", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < kPlayers; ++i)
            sqlite3_exec(db, ("INSERT INTO scores VALUES ('" + Player(i) + "', 0, 'quad')").c_str(), nullptr, nullptr,
                         nullptr);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // The folder must be declared before file, whose initializer uses it.
    TempFolder folder;
    std::string file = folder / "scores.db";
};

// Any state from kDone upwards ends the wait for a request. Since all of them must finish, the
// order of waiting does not matter. Each id is released only after its request has ended, and
// there is no time limit.
void WaitAll(ComDBodbc_Z& client, const std::vector<uint16_t>& ids)
{
    for (const uint16_t id : ids) {
        while (client.GetRequestState(id) < ComDB_Z::kDone)
            std::this_thread::yield();
        client.ReleaseRequest(id);
    }
}

// range(0): 0 reads, 1 scores set if greater.
void BM_ClientRequests(benchmark::State& state)
{
    // Declared before the client, so the client is gone before the folder with the database file
    // is removed.
    BenchDatabase db;
    ComDBodbc_Z client;
    client.SetDebugOutput([](const std::string&) {});
    if (!client.Connect("", 0, db.file.c_str(), "", "")) {
        state.SkipWithError("no SQLite ODBC driver");
        return;
    }
    const bool scores = state.range(0) == 1;
    // Counts on across iterations, so the scores sent for a player keep rising: p50 gets 50, 150,
    // 250 and so on. Restarting at 0 would soon leave nothing greater to store and turn the
    // updates into plain reads.
    int next = 0;
    std::vector<uint16_t> ids;
    for (auto _ : state) {
        ids.clear();
        for (int i = 0; i < kBatch; ++i, ++next) {
            const std::string player = Player(next);
            const std::string score = std::to_string(next);
            uint16_t id = 0;
            if (scores)
                client.SetScoreIfGreater(id, "scores", "player", player.c_str(), "score", score.c_str(), "car", "truck");
            else
                client.ReadValue(id, "scores", "player", player.c_str(), "score");
            ids.push_back(id);
        }
        // The whole batch is sent before the first wait, which lets the workers handle requests
        // side by side.
        WaitAll(client, ids);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_ClientRequests)->Arg(0)->Arg(1)->ArgName("scores")->UseRealTime();

// The same statements on one connection: a read, or the held read-compare-update of a score.
void BM_SqliteCApi(benchmark::State& state)
{
    BenchDatabase db;
    sqlite3* connection = nullptr;
    sqlite3_open(db.file.c_str(), &connection);
    const bool scores = state.range(0) == 1;
    // Statements are prepared once, before timing starts, so the loop pays only for binding and
    // running them.
    auto prepare = [&](const char* text) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(connection, text, -1, &statement, nullptr);
        return statement;
    };
    // Sets the score to itself and so changes nothing, but as a write it takes SQLite's write
    // lock. A plain BEGIN takes no lock, so without this another connection could write between
    // the read and the update.
    sqlite3_stmt* hold = prepare("UPDATE scores SET score=score WHERE player=?");
    sqlite3_stmt* read = prepare("SELECT score FROM scores WHERE player=?");
    sqlite3_stmt* update = prepare("UPDATE scores SET score=? WHERE player=?");
    sqlite3_stmt* second = prepare("UPDATE scores SET car=? WHERE player=?");
    // Binds one or two texts, takes a single step and returns the first column, or -1 if the step
    // gave no row, as for the updates. The value has to be fetched before the reset, which also
    // makes the statement ready for its next use.
    auto run = [](sqlite3_stmt* statement, const std::string& a, const std::string* b) {
        sqlite3_bind_text(statement, 1, a.c_str(), -1, SQLITE_TRANSIENT);
        if (b)
            sqlite3_bind_text(statement, 2, b->c_str(), -1, SQLITE_TRANSIENT);
        const int step = sqlite3_step(statement);
        const int64_t value = step == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
        sqlite3_reset(statement);
        return value;
    };
    int next = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i, ++next) {
            const std::string player = Player(next);
            if (!scores) {
                benchmark::DoNotOptimize(run(read, player, nullptr));
                continue;
            }
            const std::string score = std::to_string(next);
            const std::string car = "truck";
            sqlite3_exec(connection, "BEGIN", nullptr, nullptr, nullptr);
            run(hold, player, nullptr);
            // The very first request compares 0 with 0 and writes nothing. Request 100 goes to the
            // same player, finds 0 < 100 and runs both updates. The score is bound as text, which
            // the column's INTEGER type turns into a number.
            if (run(read, player, nullptr) < next) {
                run(update, score, &player);
                run(second, car, &player);
            }
            sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    // sqlite3_close refuses to close a connection that still has unfinalized statements, so these
    // go first.
    for (sqlite3_stmt* statement : {hold, read, update, second})
        sqlite3_finalize(statement);
    sqlite3_close(connection);
}
BENCHMARK(BM_SqliteCApi)->Arg(0)->Arg(1)->ArgName("scores")->UseRealTime();

} // namespace
