/*
 * Builds the chain of ODBC handles, environment first and then connection, and takes it down in
 * reverse. Each failure path notes its diagnostic before freeing the handle that holds it, and
 * Close leaves lastError alone, so the reason outlives the handles. A later success does not clear
 * lastError. Statements borrow the connection handle and must be destroyed before Close or a new
 * Open, since disconnecting frees their handles as well.
 */
#include "platform/host/odbc/OdbcConnection.h"

#include "platform/host/odbc/OdbcCalls.h"

namespace host {

namespace {

// ODBC passes integer attributes in the pointer argument itself; the result is a number and is
// never dereferenced.
SQLPOINTER AsAttribute(uintptr_t value)
{
    return reinterpret_cast<SQLPOINTER>(value);
}

} // namespace

OdbcConnection::~OdbcConnection()
{
    Close();
}

void OdbcConnection::NoteError(const char* call, int16_t handleType, void* handle)
{
    // Cleared first, so that a call without a record does not show the state or message of an
    // earlier failure.
    lastError = OdbcDiagnostic{};
    lastError.call = call;
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[256] = {};
    SQLSMALLINT length = 0;
    // A message longer than the buffer is cut and reported as success with a warning, which still
    // counts as read.
    if (handle == nullptr || !OdbcSucceeded(SQLGetDiagRec(handleType, handle, 1, state, &native, message,
                                                      sizeof(message), &length)))
        return;
    lastError.state = reinterpret_cast<const char*>(state);
    lastError.nativeError = native;
    lastError.message = reinterpret_cast<const char*>(message);
    lastError.read = true;
}

bool OdbcConnection::Open(const std::string& connectionString, uint32_t timeout)
{
    // Frees the handles of an earlier Open, which would otherwise be overwritten and lost.
    Close();
    timeoutSeconds = timeout;
    if (!OdbcSucceeded(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) {
        environment = nullptr;
        NoteError("SQLAllocHandle", SQL_HANDLE_ENV, nullptr);
        return false;
    }
    // The version must be declared before a connection handle can be allocated from this
    // environment.
    if (!OdbcSucceeded(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION, AsAttribute(SQL_OV_ODBC3), 0))) {
        NoteError("SQLSetEnvAttr", SQL_HANDLE_ENV, environment);
        Close();
        return false;
    }
    if (!OdbcSucceeded(SQLAllocHandle(SQL_HANDLE_DBC, environment, &connection))) {
        // The failed allocation leaves its record on the parent, the environment, so that is the
        // handle asked.
        NoteError("SQLAllocHandle", SQL_HANDLE_ENV, environment);
        connection = nullptr;
        Close();
        return false;
    }
    // Both time-outs are finite: a server that stops answering fails the call instead of holding
    // the thread for ever.
    SQLSetConnectAttr(connection, SQL_ATTR_LOGIN_TIMEOUT, AsAttribute(timeout), 0);
    SQLSetConnectAttr(connection, SQL_ATTR_CONNECTION_TIMEOUT, AsAttribute(timeout), 0);
    SQLCHAR completed[1024] = {};
    SQLSMALLINT completedLength = 0;
    // SQLDriverConnect takes a non-const pointer, hence the copy. Its length argument is 16 bits
    // wide.
    std::string text = connectionString;
    const SQLRETURN result = SQLDriverConnect(connection, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                              static_cast<SQLSMALLINT>(text.size()), completed, sizeof(completed),
                                              &completedLength, SQL_DRIVER_NOPROMPT);
    if (!OdbcSucceeded(result)) {
        NoteError("SQLDriverConnect", SQL_HANDLE_DBC, connection);
        // Freed here and set to null so that Close does not disconnect a connection that was never
        // made.
        SQLFreeHandle(SQL_HANDLE_DBC, connection);
        connection = nullptr;
        Close();
        return false;
    }
    return true;
}

void OdbcConnection::Close()
{
    if (connection != nullptr) {
        SQLDisconnect(connection);
        SQLFreeHandle(SQL_HANDLE_DBC, connection);
        connection = nullptr;
    }
    if (environment != nullptr) {
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
        environment = nullptr;
    }
}

// There is no separate begin call: with automatic commits off, the next statement opens the
// transaction.
bool OdbcConnection::BeginTransaction()
{
    if (!OdbcSucceeded(SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT, AsAttribute(SQL_AUTOCOMMIT_OFF), 0))) {
        NoteError("SQLSetConnectAttr", SQL_HANDLE_DBC, connection);
        return false;
    }
    return true;
}

bool OdbcConnection::EndTransaction(bool commit)
{
    bool ended = OdbcSucceeded(SQLEndTran(SQL_HANDLE_DBC, connection, commit ? SQL_COMMIT : SQL_ROLLBACK));
    if (!ended)
        NoteError("SQLEndTran", SQL_HANDLE_DBC, connection);
    if (!OdbcSucceeded(SQLSetConnectAttr(connection, SQL_ATTR_AUTOCOMMIT, AsAttribute(SQL_AUTOCOMMIT_ON), 0))) {
        // When both steps fail, the diagnostic of the first, SQLEndTran, is kept.
        if (ended)
            NoteError("SQLSetConnectAttr", SQL_HANDLE_DBC, connection);
        ended = false;
    }
    return ended;
}

} // namespace host
