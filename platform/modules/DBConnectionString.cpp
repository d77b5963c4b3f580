/*
 * Turns the database settings and the words of a connect request into an ODBC connection string,
 * or into a description for the log. The driver's name decides the form of both: a file driver
 * gets a file path, another driver gets a server or socket with the login and time-outs. Values
 * enter the connection string through Attribute, which does the quoting, so a new attribute should
 * go through it too.
 */
#include "platform/modules/DBConnectionString.h"

namespace {

std::string Attribute(const char* name, const std::string& value)
{
    // The empty test comes first because front() and back() need at least one character.
    const bool plain = value.find_first_of(";{}") == std::string::npos &&
                       (value.empty() || (value.front() != ' ' && value.back() != ' '));
    if (plain)
        return std::string(name) + "=" + value + ";";
    // Example: PWD with the value a;b}c becomes PWD={a;b}}c}; where the doubled brace stands for
    // one brace of the value and the single one ends it.
    std::string braced = "{";
    for (const char c : value) {
        braced += c;
        if (c == '}')
            braced += '}';
    }
    return std::string(name) + "=" + braced + "};";
}

} // namespace

// A case-sensitive prefix test: "SQLite" and "SQLite3" match, "sqlite3" does not.
bool DBConnectionSettings::IsFileDriver() const
{
    return driver.rfind("SQLite", 0) == 0;
}

// No separator is added, so dataFolder must end with "/": "/data/" and "scores.db" give
// "/data/scores.db".
std::string DBConnectionSettings::FileOf(const std::string& database) const
{
    return database.find('/') != std::string::npos ? database : dataFolder + database;
}

std::string BuildConnectionString(const DBConnectionSettings& settings, const std::string& server, int32_t port,
                                  const std::string& database, const std::string& user, const std::string& pwd)
{
    const std::string seconds = std::to_string(settings.timeoutSeconds);
    std::string text = Attribute("DRIVER", settings.driver);
    if (settings.IsFileDriver()) {
        // The SQLite driver waits at most Timeout milliseconds for a file another connection holds.
        return text + Attribute("DATABASE", settings.FileOf(database)) +
               Attribute("Timeout", std::to_string(settings.timeoutSeconds * 1000u));
    }
    if (!server.empty() && server[0] == '/')
        text += Attribute("SOCKET", server);
    else
        text += Attribute("SERVER", server) + Attribute("PORT", std::to_string(port));
    return text + Attribute("DATABASE", database) + Attribute("UID", user) + Attribute("PWD", pwd) +
           Attribute("CONN_TIMEOUT", seconds) + Attribute("READ_TIMEOUT", seconds) + Attribute("WRITE_TIMEOUT", seconds);
}

std::string DescribeConnection(const DBConnectionSettings& settings, const std::string& server, int32_t port,
                               const std::string& database)
{
    if (settings.IsFileDriver())
        return "driver " + settings.driver + ", file " + settings.FileOf(database);
    const std::string where = !server.empty() && server[0] == '/' ? "socket " + server
                                                                    : "server " + server + ":" + std::to_string(port);
    return "driver " + settings.driver + ", " + where + ", database " + database;
}
