#pragma once

#include "platform/modules/DBConnectionString.h"

#include <cstdint>
#include <string>

class Options;

/// The score database that "StartDataBase" connects to, from the settings store: "ScoreDatabaseDriver"
/// (SQLite's driver by default), "ScoreDatabaseName" (for SQLite the file, "scores.db" in the user data
/// folder by default), and for a server "ScoreDatabaseServer" (a host, or a local socket's path),
/// "ScoreDatabasePort" and "ScoreDatabaseUser". The password is never a setting: it comes from the
/// environment's RIDGE_SCORE_DATABASE_PASSWORD, empty when unset.
struct ScoreDatabaseSettings {
    static constexpr const char* kPasswordVariable = "RIDGE_SCORE_DATABASE_PASSWORD";
    static constexpr const char* kDefaultName = "scores.db";
    static constexpr int32_t kDefaultPort = 3306;

    DBConnectionSettings connection;
    std::string server = "localhost";
    int32_t port = kDefaultPort;
    std::string database = kDefaultName;
    std::string user;
    std::string pwd;

    static ScoreDatabaseSettings Read(const Options& options, const std::string& dataFolder);
};
