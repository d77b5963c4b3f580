#pragma once

#include "platform/host/odbc/OdbcDiagnostic.h"

#include <cstdint>
#include <string>

namespace host {

/// One connection through the ODBC driver manager: its environment (ODBC 3) and connection
/// handles. The driver never prompts; the login, the connection and every statement wait at most
/// the time-out given to Open, so a dead server makes calls fail instead of hanging. Used by one
/// thread at a time.
class OdbcConnection {
public:
    OdbcConnection() = default;
    ~OdbcConnection();
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    /// Connects with the connection string; false (the diagnostic in LastError) on failure, with
    /// every handle freed.
    bool Open(const std::string& connectionString, uint32_t timeoutSeconds);
    /// Disconnects and frees the handles; nothing when not open.
    void Close();
    bool IsOpen() const { return connection != nullptr; }
    uint32_t TimeoutSeconds() const { return timeoutSeconds; }

    /// Starts a transaction (automatic commits off) that EndTransaction commits or rolls back.
    bool BeginTransaction();
    /// Commits (or rolls back) and turns automatic commits on again; false when either fails.
    bool EndTransaction(bool commit);

    const OdbcDiagnostic& LastError() const { return lastError; }

    /// The driver manager's connection handle, for the statements of this connection.
    void* Handle() const { return connection; }
    /// Notes the diagnostic of a failed call on a handle of this connection.
    void NoteError(const char* call, int16_t handleType, void* handle);

private:
    void* environment = nullptr;
    void* connection = nullptr;
    uint32_t timeoutSeconds = 0;
    OdbcDiagnostic lastError;
};

} // namespace host
