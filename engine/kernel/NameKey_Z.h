#pragma once

#include <cstdint>
#include <string_view>

/// 32-bit key of a name: every lookup in the engine (classes, resources, commands, tweak
/// variables, fonts, input contexts) stores and compares only this key. 0 means no name.
using NameKey_Z = uint32_t;

/// Key of a zero-terminated name continued from startKey (0 for a fresh key). ASCII letters
/// are folded to lower case; bytes from 0x80 up are kept as they are. A null name adds nothing.
NameKey_Z ComputeNameKey(NameKey_Z startKey, const char* name);

/// The same over a string view, stopping at its end or at the first zero byte.
NameKey_Z ComputeNameKey(NameKey_Z startKey, std::string_view name);

/// Key of a counted block of bytes (zero bytes included), start value 0. A different function
/// from ComputeNameKey: its keys are never compared with name keys.
uint32_t ComputeBlockKey(uint32_t byteCount, const void* bytes);

/// Key of a name from a fresh start.
inline NameKey_Z NameKeyOf(const char* name)
{
    return ComputeNameKey(0, name);
}

/// Ordering of two 32-bit values for sorting: -1 when a < b (unsigned), otherwise 1, never 0.
int CompareKeys(uint32_t a, uint32_t b);
