#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// A number read from a database reply (or a caller's value): the whole text must be the number,
/// in the "C" form whatever the locale. On failure, what is written in error says what was wrong and
/// at which character.
struct DBReplyNumber {
    /// A decimal integer, optionally signed, that fits 32 bits ("150", "-3").
    static bool ReadInteger(std::string_view text, int32_t& value, std::string& error);
    /// A finite decimal number ("3.5", "4", "3.000000", "1e2").
    static bool ReadDecimal(std::string_view text, double& value, std::string& error);
    /// "%f" of value: six decimals, the "C" form.
    static std::string FormatDecimal(double value);
};
