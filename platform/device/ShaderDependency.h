#pragma once

#include <cstdint>

/// One file a shader program was built from: its name relative to the shader folder as the source
/// or include line wrote it, and its last-write time as 100 ns counts since 1601 split in halves
/// (both halves 0xFFFFFFFF when the file cannot be read). Kept in a program's dependency list and in
/// its cache file.
struct ShaderDependency {
    static constexpr uint32_t kNameBytes = 20;     ///< 19 characters and the terminating zero
    static constexpr uint32_t kMissingStamp = 0xFFFFFFFFu;

    char name[kNameBytes] = {};
    uint32_t stampLow = 0;
    uint32_t stampHigh = 0;
};

/// A file's stamp, the two halves of a 64-bit file time.
struct ShaderStamp {
    uint32_t low = ShaderDependency::kMissingStamp;
    uint32_t high = ShaderDependency::kMissingStamp;

    bool operator==(const ShaderStamp&) const = default;
};
