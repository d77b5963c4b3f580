#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// Result codes in the Windows convention that the title update's steps answer: 0 success, negative
/// failure.
using HResult = int32_t;
constexpr HResult kResultOk = 0;
constexpr HResult kResultFail = static_cast<HResult>(0x80004005);              ///< E_FAIL
constexpr HResult kResultInvalidArgument = static_cast<HResult>(0x80070057);   ///< E_INVALIDARG
/// Windows error 122 (buffer too small) as a result code; the bounded copies answer it for a cut text.
constexpr HResult kResultInsufficientBuffer = static_cast<HResult>(0x8007007A);
constexpr HResult kResultPathNotFound = static_cast<HResult>(0x80070003);      ///< Windows error 3

/// Bounded wide (UTF-16) texts in fixed buffers, and their conversions from and to UTF-8.
struct WideText {
    /// Copies text into dest[size] with its terminator. kResultInvalidArgument for a size of 0;
    /// a text that does not fit is cut, terminated, and answers kResultInsufficientBuffer.
    static HResult Copy(char16_t* dest, size_t size, std::u16string_view text);
    /// Appends text after dest's terminated text. kResultInvalidArgument for a size of 0 or a
    /// dest with no terminator within size; a cut text answers kResultInsufficientBuffer.
    static HResult Append(char16_t* dest, size_t size, std::u16string_view text);
    /// UTF-8 to UTF-16; a byte that starts no valid sequence becomes U+FFFD.
    static std::u16string FromUtf8(std::string_view text);
    /// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
    static std::string ToUtf8(std::u16string_view text);
};
