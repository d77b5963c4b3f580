#pragma once

#include "platform/host/odbc/OdbcConnection.h"

#include <string>
#include <vector>

namespace host {

/// What a fetch found.
enum class OdbcFetch { Row, NoRow, Failed };

/// One prepared statement of a connection. Values are bound as text parameters, never written into
/// the statement's text. The statement waits at most its connection's time-out. Freed with the
/// object. Failures note their diagnostic in the connection's LastError.
class OdbcStatement {
public:
    explicit OdbcStatement(OdbcConnection& connection);
    ~OdbcStatement();
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    /// False when the handle could not be made or the text not prepared.
    bool Prepare(const std::string& text);
    /// Binds the values as parameters 1, 2, ... in order; they are kept until the statement goes.
    bool Bind(std::vector<std::string> values);
    bool Execute();
    /// Columns of the result; -1 when the driver cannot tell.
    int ColumnCount();
    /// Fetches the next row and reads its first column as text, cut to at most limit bytes; a
    /// NULL reads as an empty text.
    OdbcFetch FetchText(std::string& text, size_t limit);

private:
    OdbcConnection& connection;
    void* statement = nullptr;
    std::vector<std::string> boundValues;
    std::vector<long> boundLengths;
};

} // namespace host
