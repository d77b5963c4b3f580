#pragma once

#include <cstdint>
#include <string>

namespace host {

/// The first diagnostic record of a failed ODBC call: the call's name, the five-character state,
/// the driver's native error and its message (at most 255 characters). read is false when the
/// driver had no record to give.
struct OdbcDiagnostic {
    std::string call;
    std::string state;
    int32_t nativeError = 0;
    std::string message;
    bool read = false;
};

} // namespace host
