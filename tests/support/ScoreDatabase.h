#pragma once

#include "platform/host/odbc/OdbcConnection.h"
#include "platform/host/odbc/OdbcStatement.h"
#include "platform/modules/ComDBodbc_Z.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

/// A score database for the client's tests: an SQLite file in a fresh folder, or the MariaDB
/// server that scripts/start-mariadb.sh started, named by the variables of its client.env
/// (RIDGE_TEST_MARIADB_SOCKET, _DATABASE, _USER, _PASSWORD, _PID). Its own connection makes the
/// tables and reads them back.
class ScoreDatabase {
public:
    static constexpr uint32_t kTimeoutSeconds = 5;

    explicit ScoreDatabase(const std::string& kind, const TempFolder& folder) : mariaDb(kind == "MariaDB")
    {
        settings.timeoutSeconds = kTimeoutSeconds;
        if (!mariaDb) {
            database = folder / "scores.db";
            available = true;
            return;
        }
        settings.driver = Variable("RIDGE_TEST_MARIADB_DRIVER", "MariaDB Unicode");
        server = Variable("RIDGE_TEST_MARIADB_SOCKET", "");
        database = Variable("RIDGE_TEST_MARIADB_DATABASE", "");
        user = Variable("RIDGE_TEST_MARIADB_USER", "");
        pwd = Variable("RIDGE_TEST_MARIADB_PASSWORD", "");
        available = !server.empty() && !database.empty();
    }

    bool Available() const { return available; }
    bool IsMariaDb() const { return mariaDb; }
    static const char* SkipReason()
    {
        return "MariaDB not started: run scripts/start-mariadb.sh and source the client.env it names";
    }

    /// The test's own connection.
    bool Open() { return admin.Open(ConnectionString(), kTimeoutSeconds); }
    std::string ConnectionString() const
    {
        return BuildConnectionString(settings, server, 0, database, user, pwd);
    }
    bool Connect(ComDBodbc_Z& client) const
    {
        return client.Connect(server.c_str(), 0, database.c_str(), user.c_str(), pwd.c_str());
    }

    bool Exec(const std::string& text) { return Exec(admin, text); }
    static bool Exec(host::OdbcConnection& connection, const std::string& text)
    {
        host::OdbcStatement statement(connection);
        return statement.Prepare(text) && statement.Execute();
    }
    /// The first column of every row of a query, in the order the server gives them.
    std::vector<std::string> Rows(const std::string& text)
    {
        std::vector<std::string> rows;
        host::OdbcStatement statement(admin);
        if (!statement.Prepare(text) || !statement.Execute())
            return {"(query failed)"};
        std::string value;
        while (statement.FetchText(value, 255) == host::OdbcFetch::Row)
            rows.push_back(value);
        return rows;
    }

    /// "scores" (player, score, car) and "ratings" (track, voters, rating), empty; texts for the
    /// counts and ratings, so that the stored forms can be compared.
    void MakeTables()
    {
        Exec("DROP TABLE IF EXISTS scores");
        Exec("DROP TABLE IF EXISTS ratings");
        Exec("DROP TABLE IF EXISTS entries");
        ASSERT_TRUE(Exec("CREATE TABLE scores (player VARCHAR(255), score INTEGER, car VARCHAR(255))"));
        ASSERT_TRUE(Exec("CREATE TABLE ratings (track VARCHAR(255), voters VARCHAR(32), rating VARCHAR(32))"));
        ASSERT_TRUE(Exec("CREATE TABLE entries (name VARCHAR(15), car VARCHAR(15), lap VARCHAR(15))"));
    }

    /// Holds the scores table (SQLite: the whole file) so that the workers wait on it.
    bool HoldScores()
    {
        return mariaDb ? Exec("LOCK TABLES scores WRITE") : Exec("BEGIN EXCLUSIVE");
    }
    bool FreeScores() { return mariaDb ? Exec("UNLOCK TABLES") : Exec("COMMIT"); }

    /// Spins (no sleep) until the request leaves the states below `state`; 0 after a minute.
    static int32_t WaitState(ComDBodbc_Z& client, uint16_t id, int32_t state = ComDB_Z::kDone)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
        for (;;) {
            const int32_t now = client.GetRequestState(id);
            if (now >= state)
                return now;
            if (std::chrono::steady_clock::now() > deadline)
                return 0;
            std::this_thread::yield();
        }
    }

    DBConnectionSettings settings;
    std::string server;
    std::string database;
    std::string user;
    std::string pwd;
    host::OdbcConnection admin;

private:
    static std::string Variable(const char* name, const char* fallback)
    {
        const char* value = std::getenv(name);
        return value ? value : fallback;
    }

    bool mariaDb;
    bool available = false;
};
