/*
 * Runs one parameterised statement: Prepare, then Bind if it has parameters, then Execute, then
 * ColumnCount or FetchText. Prepare allocates the handle that the others use, so it comes first
 * and once per object. The driver keeps pointers into boundValues and boundLengths from Bind until
 * execution. The connection must stay open and outlive the statement, as it supplies the handle
 * and time-out and receives the diagnostics.
 */
#include "platform/host/odbc/OdbcStatement.h"

#include "platform/host/odbc/OdbcCalls.h"

#include <type_traits>
#include <utility>

// The driver receives the addresses of boundLengths' elements as SQLLEN pointers, so the header's
// long must be the same type.
static_assert(std::is_same_v<SQLLEN, long>, "the bound lengths are kept as SQLLEN");

namespace host {

OdbcStatement::OdbcStatement(OdbcConnection& connection) : connection(connection)
{
}

OdbcStatement::~OdbcStatement()
{
    // The handle is null when Prepare was never called or could not allocate one.
    if (statement != nullptr) {
        SQLFreeStmt(statement, SQL_CLOSE);
        SQLFreeHandle(SQL_HANDLE_STMT, statement);
    }
}

bool OdbcStatement::Prepare(const std::string& text)
{
    if (!OdbcSucceeded(SQLAllocHandle(SQL_HANDLE_STMT, connection.Handle(), &statement))) {
        statement = nullptr;
        connection.NoteError("SQLAllocHandle", SQL_HANDLE_DBC, connection.Handle());
        return false;
    }
    SQLSetStmtAttr(statement, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(uintptr_t(connection.TimeoutSeconds())),
                   0);
    std::string copy = text;
    // SQL_NTS makes the driver read up to the terminating zero. If preparing fails, the handle is
    // kept and the destructor frees it.
    if (!OdbcSucceeded(SQLPrepare(statement, reinterpret_cast<SQLCHAR*>(copy.data()), SQL_NTS))) {
        connection.NoteError("SQLPrepare", SQL_HANDLE_STMT, statement);
        return false;
    }
    return true;
}

bool OdbcStatement::Bind(std::vector<std::string> values)
{
    // Binding stores addresses, not contents, so the values move into the object and both vectors
    // reach their final size before the loop. Growing either one later would leave the driver with
    // dangling pointers.
    boundValues = std::move(values);
    boundLengths.assign(boundValues.size(), 0);
    for (size_t i = 0; i < boundValues.size(); ++i) {
        std::string& value = boundValues[i];
        boundLengths[i] = static_cast<SQLLEN>(value.size());
        // A column size of 0 is refused by some drivers even for an empty text.
        const SQLULEN size = value.empty() ? 1 : value.size();
        // Parameters count from 1, so boundValues[0] is parameter 1. For "abc" the column size and
        // length are both 3; for an empty text they are 1 and 0.
        const SQLRETURN result = SQLBindParameter(statement, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT,
                                                  SQL_C_CHAR, SQL_VARCHAR, size, 0, value.data(),
                                                  static_cast<SQLLEN>(value.size()), &boundLengths[i]);
        if (!OdbcSucceeded(result)) {
            connection.NoteError("SQLBindParameter", SQL_HANDLE_STMT, statement);
            return false;
        }
    }
    return true;
}

bool OdbcStatement::Execute()
{
    const SQLRETURN result = SQLExecute(statement);
    // An update that changes no row answers "no data": that is a success here.
    if (!OdbcSucceeded(result) && result != SQL_NO_DATA) {
        connection.NoteError("SQLExecute", SQL_HANDLE_STMT, statement);
        return false;
    }
    return true;
}

int OdbcStatement::ColumnCount()
{
    // Stays 0 for a statement without a result set, such as an update.
    SQLSMALLINT columns = 0;
    if (!OdbcSucceeded(SQLNumResultCols(statement, &columns))) {
        connection.NoteError("SQLNumResultCols", SQL_HANDLE_STMT, statement);
        return -1;
    }
    return columns;
}

OdbcFetch OdbcStatement::FetchText(std::string& text, size_t limit)
{
    const SQLRETURN fetched = SQLFetch(statement);
    // The end of the rows is a normal outcome, so no diagnostic is noted and text is left as it
    // was.
    if (fetched == SQL_NO_DATA)
        return OdbcFetch::NoRow;
    if (!OdbcSucceeded(fetched)) {
        connection.NoteError("SQLFetch", SQL_HANDLE_STMT, statement);
        return OdbcFetch::Failed;
    }
    // One byte more than the limit, for the terminator the driver writes. With limit 4, "abcdef"
    // arrives as "abcd" with length 6, which is then brought down to 4.
    std::string buffer(limit + 1, '\0');
    SQLLEN length = 0;
    const SQLRETURN read = SQLGetData(statement, 1, SQL_C_CHAR, buffer.data(), static_cast<SQLLEN>(buffer.size()),
                                      &length);
    if (!OdbcSucceeded(read)) {
        connection.NoteError("SQLGetData", SQL_HANDLE_STMT, statement);
        return OdbcFetch::Failed;
    }
    // A longer text comes cut to the buffer, with its whole length or "no total" in length.
    if (length == SQL_NULL_DATA)
        length = 0;
    else if (length == SQL_NO_TOTAL || length > static_cast<SQLLEN>(limit))
        length = static_cast<SQLLEN>(limit);
    // Drops the terminator and the unused rest of the buffer.
    buffer.resize(static_cast<size_t>(length));
    text = std::move(buffer);
    return OdbcFetch::Row;
}

} // namespace host
