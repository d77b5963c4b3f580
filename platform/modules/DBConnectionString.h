#pragma once

#include <cstdint>
#include <string>

/// Where the score database is, from the settings: the ODBC driver's name ("ScoreDatabaseDriver",
/// SQLite's by default), the folder of an SQLite file named without a folder (the user data
/// folder) and the time-out of every connection and statement.
struct DBConnectionSettings {
    static constexpr const char* kDefaultDriver = "SQLite3";
    static constexpr uint32_t kDefaultTimeoutSeconds = 5;

    std::string driver = kDefaultDriver;
    std::string dataFolder;
    uint32_t timeoutSeconds = kDefaultTimeoutSeconds;

    /// True for an SQLite driver: the database is then a file and the server, port, user and
    /// password are not used.
    bool IsFileDriver() const;
    /// The file of an SQLite database word: the word itself when it holds a "/", else in dataFolder.
    std::string FileOf(const std::string& database) const;
};

/// The ODBC connection string of the settings and Connect's words. Each value is written as it is,
/// or in braces (a "}" doubled) when it holds ";", "{", "}" or outer spaces, so that no value can
/// add an attribute. A server word starting with "/" is the server's local socket. Holds the
/// password: never logged.
std::string BuildConnectionString(const DBConnectionSettings& settings, const std::string& server, int32_t port,
                                  const std::string& database, const std::string& user, const std::string& pwd);

/// The same without user and password, for the log: "driver X, file F" or "driver X, server S, database D".
std::string DescribeConnection(const DBConnectionSettings& settings, const std::string& server, int32_t port,
                               const std::string& database);
