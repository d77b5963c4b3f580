#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

/// Writes a whole file so that a crash or a failed write never loses the previous one: the parts go,
/// in order, into "<path>.tmp", which is flushed to the disk and then renamed over path in one step.
/// On any failure the temporary file is removed and path is left as it was.
struct ReplaceFile {
    /// Writes size bytes to an open descriptor; false when not all of them were written. Tests give
    /// one that fails part-way.
    using WriteStep = std::function<bool(int fd, const uint8_t* bytes, size_t size)>;

    static bool Write(const std::string& path, std::span<const std::span<const uint8_t>> parts,
                      const WriteStep& write = {});
    /// The plain write loop, retried on interruption.
    static bool WriteAll(int fd, const uint8_t* bytes, size_t size);
};
