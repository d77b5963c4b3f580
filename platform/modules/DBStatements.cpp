/*
 * Builds the SQL of the score requests and runs it on one connection, with values bound to "?"
 * marks and names joined into the text. The writing statements share Run; Read has its own path
 * because it must also fetch. A failure passes through ReportError, which takes the diagnostic
 * from the connection, so it has to be called before another call on that connection can replace
 * it. Connection and output are held by reference and must outlive the object. Names are not
 * checked here: callers must have passed them through a test such as IsDBIdentifier.
 */
#include "platform/modules/DBStatements.h"

#include "platform/host/odbc/OdbcStatement.h"

#include <cstdio>

namespace {

constexpr size_t kResultLimit = 255;

std::string JoinNames(const std::vector<std::string>& names, const char* separator)
{
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i != 0)
            text += separator;
        text += names[i];
    }
    return text;
}

// One mark per value, in binding order: a count of 3 gives "? , ? , ?".
std::string Placeholders(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += i == 0 ? "?" : " , ?";
    return text;
}

} // namespace

void DBStatements::ReportError()
{
    const host::OdbcDiagnostic& error = connection.LastError();
    if (!error.read) {
        output("ODBC: Error retrieving the error");
        return;
    }
    char line[512];
    // snprintf cuts a long message to 511 characters and still terminates the line.
    std::snprintf(line, sizeof(line), "ODBC: SQL error %s: %s %d %s", error.call.c_str(), error.message.c_str(),
                  static_cast<int>(error.nativeError), error.state.c_str());
    output(line);
}

// Gives Done or Failed, never NoRow: the number of rows changed is not looked at, so an update
// whose key matches nothing is also Done.
DBStep DBStatements::Run(const std::string& text, std::vector<std::string> values)
{
    host::OdbcStatement statement(connection);
    // The chain stops at the first step that fails, because each step needs the one before it: an
    // open connection, then the prepared text, the bound values and the execution.
    if (!connection.IsOpen() || !statement.Prepare(text) || !statement.Bind(std::move(values)) ||
        !statement.Execute()) {
        ReportError();
        return DBStep::Failed;
    }
    return DBStep::Done;
}

DBStep DBStatements::Read(const std::string& table, const std::string& column, const std::string& keyColumn,
                          const std::string& key, std::string& text)
{
    host::OdbcStatement statement(connection);
    // A read that fails (a missing table or column, a lost server) is an error, never "no row":
    // taken for no row, it would make the caller insert a duplicate.
    if (!connection.IsOpen() || !statement.Prepare("SELECT " + column + " FROM " + table + " WHERE " + keyColumn + "=?") ||
        !statement.Bind({key}) || !statement.Execute()) {
        ReportError();
        return DBStep::Failed;
    }
    const int columns = statement.ColumnCount();
    // A negative count means the call itself failed, so it must be told apart from a result of
    // another width, which counts as no row.
    if (columns < 0) {
        ReportError();
        return DBStep::Failed;
    }
    if (columns != 1)
        return DBStep::NoRow;
    switch (statement.FetchText(text, kResultLimit)) {
    case host::OdbcFetch::Row:
        return DBStep::Done;
    case host::OdbcFetch::NoRow:
        return DBStep::NoRow;
    // Leaves the switch for the shared error report below; the other two cases have already
    // returned.
    case host::OdbcFetch::Failed:
        break;
    }
    ReportError();
    return DBStep::Failed;
}

DBStep DBStatements::Update(const std::string& table, const std::string& column, const std::string& value,
                            const std::string& keyColumn, const std::string& key)
{
    return Run("UPDATE " + table + " SET " + column + "=? WHERE " + keyColumn + "=?", {value, key});
}

DBStep DBStatements::Touch(const std::string& table, const std::string& keyColumn, const std::string& key)
{
    return Run("UPDATE " + table + " SET lasttick=CURRENT_TIMESTAMP WHERE " + keyColumn + "=?", {key});
}

// Assigning the column to itself changes no data but makes the statement a write. The order for a
// safe change is Begin, Hold, Read, Update, End; with Read before Hold, another worker could
// change the value in between.
DBStep DBStatements::Hold(const std::string& table, const std::string& column, const std::string& keyColumn,
                          const std::string& key)
{
    return Run("UPDATE " + table + " SET " + column + "=" + column + " WHERE " + keyColumn + "=?", {key});
}

// Columns and values must match one to one and in order, without an entry for "lasttick".
DBStep DBStatements::Insert(const std::string& table, const std::vector<std::string>& columns,
                            const std::vector<std::string>& values, bool stamped, bool logged)
{
    std::string names = JoinNames(columns, " , ");
    std::string marks = Placeholders(values.size());
    // Both insertions go right after the first entry, which keeps names and marks aligned. Columns
    // name and score give "name , lasttick , score" and "? , CURRENT_TIMESTAMP , ?"; the two bound
    // values keep their order because the time is not a parameter.
    if (stamped && !columns.empty()) {
        names.insert(columns[0].size(), " , lasttick");
        marks.insert(1, " , CURRENT_TIMESTAMP");
    }
    const std::string text = "INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")";
    const DBStep step = Run(text, values);
    if (step == DBStep::Done && logged)
        output(text + "\n");
    return step;
}

bool DBStatements::Begin()
{
    if (connection.IsOpen() && connection.BeginTransaction())
        return true;
    ReportError();
    return false;
}

// A true commit keeps the changes and false rolls them back. A false result means the
// transaction's end failed and was reported.
bool DBStatements::End(bool commit)
{
    if (connection.IsOpen() && connection.EndTransaction(commit))
        return true;
    ReportError();
    return false;
}
