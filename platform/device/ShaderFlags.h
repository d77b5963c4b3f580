#pragma once

#include <cstdint>
#include <span>

class ShaderDecl_Z;

/// Outcome of turning a declaration's flag strings into its flag text.
enum class ShaderFlagStatus : uint8_t {
    Ok,
    TokenTooLong,       ///< a flag of more than 255 characters
    TooManyFlags,       ///< more than kMaxShaderFlags: the compiler's macro table has no room
    TextTooLong,        ///< the flag text would not fit its 196 bytes
};

/// Flags a program can carry: the macro table holds 32 entries, "_PC" and the end marker included.
constexpr uint32_t kMaxShaderFlags = 30;

/// Normalises the flag strings of a declaration into the program: each string is split at "#", "+"
/// and "-" (a token after "-" is removed, every other one added); the added flags are sorted without
/// case, a run of equal ones counts once, "bCompil" only asks for compilation at once. Fills the flag
/// text ("bEnvmap#bSpecular#"), the variant key (name keys of source, entry point and every kept flag)
/// and appends the key to the cache name as "%x8d#". The source name, the entry point and the start
/// of the cache name must be set. On a status other than Ok the program is left as it was.
ShaderFlagStatus NormalizeShaderFlags(ShaderDecl_Z& program, std::span<const char* const> flagStrings,
                                      bool& compileAtOnce);

/// The text of a status for log lines.
const char* ShaderFlagStatusText(ShaderFlagStatus status);
