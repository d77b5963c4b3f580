#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// Packs memory blocks with an adaptive arithmetic coder (31-bit range, one bit at a time, most
/// significant bit first) over a model: kind 0 order-0 (ModelOrder0C), kind 1 order-1 (ModelOrder1C).
/// Packed block, little-endian: u32 total size (= coder bytes + 9), u32 unpacked size, the coder's
/// bytes, one spare byte. There is no checksum; the caller's own checks catch damaged contents.
/// Stateless; each call builds and destroys its own model. Any thread.
class PackerArith_Z {
public:
    /// Largest input and unpacked size taken: it keeps every table's total, which is never
    /// rescaled, far below 2^29 even after the tail symbols that end a block.
    static constexpr uint32_t kMaxSize = 1u << 24;

    /// One packing or unpacking job: the model kind in, the packed block or unpacked bytes out.
    struct Job {
        int32_t modelKind = 1;
        std::vector<uint8_t> data;
        /// False runs the coder's loops built for any x86-64 processor even where the processor runs
        /// the faster build; both give the same bytes, which tests and fuzzing check.
        bool fastLoops = true;
    };

    /// Packs size bytes into job.data. False, with a ">?" log line, for an unknown model kind or
    /// an input larger than kMaxSize; job.data is then left as it was.
    static bool Pack(Job& job, const uint8_t* input, size_t size);

    /// Unpacks a block into job.data, trusting only the header's total for the block's length.
    /// False, with a ">?" log line, when the sizes do not fit the bytes given or the stream cannot
    /// be decoded to the unpacked size; job.data is then left as it was.
    static bool Unpack(Job& job, const uint8_t* block, size_t blockSize);
};
