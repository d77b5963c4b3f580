#pragma once

#include "engine/kernel/DynArray_Z.h"
#include "platform/device/ShaderDependency.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// The in-memory image of one shader cache file, made fresh for each load. The byte code is the
/// program's preprocessed GLSL text.
///
/// File layout, little-endian, no header beyond these fields:
///   u32 version (62) | u32 validation key | u32 N | N bytes of byte code
///   | u32 P (0..16, zero included) | P profile characters
///   | u32 D | D dependencies, the last of the list first:
///       u32 stamp low | u32 stamp high | u32 L (0..20, zero included) | L name characters
/// The validation key is the adapter key plus, for each dependency, stamp low XOR stamp high.
struct ShaderCacheRecord {
    static constexpr uint32_t kVersion = 62;
    static constexpr uint32_t kProfileBytes = 16;

    ShaderCacheRecord() = default;
    ShaderCacheRecord(const ShaderCacheRecord&) = delete;
    ShaderCacheRecord& operator=(const ShaderCacheRecord&) = delete;
    ShaderCacheRecord(ShaderCacheRecord&&) = default;
    ShaderCacheRecord& operator=(ShaderCacheRecord&&) = default;

    uint32_t version = kVersion;
    uint32_t key = 0;
    DynArray_Z<uint8_t, 32> byteCode;
    char profile[kProfileBytes] = {};
    DynArray_Z<ShaderDependency, 8> dependencies;
};

/// Outcome of reading a cache file's bytes; anything but Ok means the program is compiled again.
enum class ShaderCacheStatus : uint8_t {
    Ok,
    Short,              ///< the bytes end inside a field
    WrongVersion,
    BadLength,          ///< a byte-code size, profile or name length past its limit or the file's end
    BadName,            ///< a dependency name that is not a plain file name of the shader folder
};

/// Reads the bytes of a cache file into `out`; `out` is replaced only when the result is Ok. Every
/// count and length is checked against what is left before anything is allocated. The stamps are
/// those stored in the file.
ShaderCacheStatus ParseShaderCache(const uint8_t* bytes, size_t size, ShaderCacheRecord& out);

/// The bytes of the record as a cache file (the record's key as the validation key).
void SerializeShaderCache(const ShaderCacheRecord& record, std::vector<uint8_t>& out);

/// Sum over the dependencies of stamp low XOR stamp high, modulo 2^32.
uint32_t SumShaderStamps(const DynArray_Z<ShaderDependency, 8>& dependencies);

/// True when the adapter key plus the stamps' sum equals the record's key: another adapter, cache
/// format or a changed source or include file fails it.
bool CheckShaderCacheKey(const ShaderCacheRecord& record, uint32_t adapterKey);

/// The text of a status for log lines.
const char* ShaderCacheStatusText(ShaderCacheStatus status);

/// True for a name a dependency may carry: 1 to 19 characters, no absolute path, no drive and no
/// ".." component, so that a name from a file never reaches outside the shader folder.
bool IsShaderFileName(const char* name, size_t length);
