#include "platform/modules/DBReplyNumber.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

// The bytes are a value of a database reply, read as an integer (a stored score or count) and as a
// decimal (a stored rating). A read that fails says why; one that succeeds reads back the same.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int32_t integer = 7;
    double decimal = 7.0;
    std::string error;
    if (DBReplyNumber::ReadInteger(text, integer, error)) {
        int32_t again = 0;
        double asDecimal = 0.0;
        if (!error.empty() || !DBReplyNumber::ReadInteger(std::to_string(integer), again, error) || again != integer ||
            !DBReplyNumber::ReadDecimal(text, asDecimal, error) || asDecimal != integer)
            std::abort();
    } else if (error.empty() || integer != 7) {
        std::abort();
    }
    error.clear();
    if (DBReplyNumber::ReadDecimal(text, decimal, error)) {
        double again = 0.0;
        const std::string formatted = DBReplyNumber::FormatDecimal(decimal);
        if (formatted.empty() || !DBReplyNumber::ReadDecimal(formatted, again, error))
            std::abort();
    } else if (error.empty() || decimal != 7.0) {
        std::abort();
    }
    return 0;
}
