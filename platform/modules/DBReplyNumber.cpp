/*
 * Converts between reply text and numbers with from_chars and to_chars, which ignore the locale.
 * Both readers share ReadWhole, which stores the value only once the whole text has been accepted,
 * so a caller's variable is unchanged after a failure.
 */
#include "platform/modules/DBReplyNumber.h"

#include <charconv>
#include <cmath>

namespace {

template <class T>
bool ReadWhole(std::string_view text, T& value, std::string& error, const char* kind)
{
    // from_chars takes no leading "+"; a server may still write one.
    std::string_view digits = text;
    if (!digits.empty() && digits[0] == '+')
        digits.remove_prefix(1);
    T read{};
    const auto [end, result] = std::from_chars(digits.data(), digits.data() + digits.size(), read);
    // Counts the removed "+" back in, so the position refers to the original text: "+12x" stops
    // after 2 digits, at becomes 3 and the error names character 4.
    const size_t at = static_cast<size_t>(end - digits.data()) + (text.size() - digits.size());
    if (text.empty()) {
        error = std::string("an empty text is not ") + kind;
        return false;
    }
    // Tested before the position, so a number too large for the type is reported as out of range
    // even when other characters follow it.
    if (result == std::errc::result_out_of_range) {
        error = std::string(kind) + " out of range";
        return false;
    }
    if (result != std::errc() || at != text.size()) {
        error = std::string("not ") + kind + " at character " + std::to_string(at + 1);
        return false;
    }
    value = read;
    return true;
}

} // namespace

bool DBReplyNumber::ReadInteger(std::string_view text, int32_t& value, std::string& error)
{
    return ReadWhole(text, value, error, "an integer");
}

bool DBReplyNumber::ReadDecimal(std::string_view text, double& value, std::string& error)
{
    double read = 0.0;
    if (!ReadWhole(text, read, error, "a decimal number"))
        return false;
    // from_chars also accepts "inf" and "nan" as doubles, so these have to be refused separately.
    if (!std::isfinite(read)) {
        error = "not a finite decimal number";
        return false;
    }
    value = read;
    return true;
}

std::string DBReplyNumber::FormatDecimal(double value)
{
    // The largest finite double has 309 digits before the point.
    char text[400];
    // A sign, 309 digits, the point and 6 decimals make 317 characters, which fits the buffer. No
    // terminator is written, hence the string built from the two pointers.
    const auto [end, result] = std::to_chars(text, text + sizeof(text), value, std::chars_format::fixed, 6);
    return result == std::errc() ? std::string(text, end) : std::string();
}
