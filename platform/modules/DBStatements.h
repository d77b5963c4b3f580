#pragma once

#include "platform/host/odbc/OdbcConnection.h"

#include <functional>
#include <string>
#include <vector>

/// What a statement routine found: the command executions turn it into a request state.
enum class DBStep { Failed = 1, Done = 2, NoRow = 3 };

/// The statements of the score database requests on one worker's connection. Table and column
/// names are checked identifiers written into the text; every value is a bound parameter. The
/// texts suit SQLite and MariaDB alike (no "LIMIT", CURRENT_TIMESTAMP for the time). A failed call
/// writes its diagnostic to the client's debug output, never a value. The worker's thread.
class DBStatements {
public:
    using Output = std::function<void(const std::string& line)>;

    DBStatements(host::OdbcConnection& connection, const Output& output) : connection(connection), output(output) {}

    /// "SELECT column FROM table WHERE key=?": Done with the first row's text (at most 255
    /// bytes), NoRow without a row (or with other than one column), Failed when the statement fails.
    DBStep Read(const std::string& table, const std::string& column, const std::string& keyColumn,
                const std::string& key, std::string& text);
    /// "UPDATE table SET column=? WHERE key=?".
    DBStep Update(const std::string& table, const std::string& column, const std::string& value,
                  const std::string& keyColumn, const std::string& key);
    /// The row's "lasttick" becomes the server's time.
    DBStep Touch(const std::string& table, const std::string& keyColumn, const std::string& key);
    /// "UPDATE table SET column=column WHERE key=?": in a transaction, holds the row (and, on
    /// SQLite, the whole file) for writing until the end, so that two workers never read the same
    /// old value and both write.
    DBStep Hold(const std::string& table, const std::string& column, const std::string& keyColumn,
                const std::string& key);
    /// One row of the columns and values; stamped puts "lasttick" at the server's time after the
    /// first column. When logged, the statement text follows the insert (it holds no value).
    DBStep Insert(const std::string& table, const std::vector<std::string>& columns,
                  const std::vector<std::string>& values, bool stamped, bool logged);

    bool Begin();
    bool End(bool commit);

    /// Writes the connection's last diagnostic in the client's error form.
    void ReportError();

private:
    DBStep Run(const std::string& text, std::vector<std::string> values);

    host::OdbcConnection& connection;
    const Output& output;
};
