#pragma once

#include <sql.h>
#include <sqlext.h>

namespace host {

/// An ODBC call succeeded, with or without a warning. For the layer's own sources only.
inline bool OdbcSucceeded(SQLRETURN result)
{
    return result == SQL_SUCCESS || result == SQL_SUCCESS_WITH_INFO;
}

} // namespace host
