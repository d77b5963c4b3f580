#include "engine/io/PackerArith_Z.h"

#include <cstdlib>
#include <vector>

// Arbitrary bytes as an arithmetic block, the first byte choosing the model and the build of the
// coder's loops; what decodes must pack and unpack to the same bytes again, with either build.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    // Past its bytes the stream reads as zeros and still decodes: large unpacked sizes only make
    // runs slow, so the harness keeps them to 64 KB.
    if (size >= 9 && (data[7] | data[8]) != 0)
        return 0;
    const int32_t kind = data[0] & 1;
    const bool fastLoops = (data[0] & 2) == 0;
    PackerArith_Z::Job job{kind, {}, fastLoops};
    if (!PackerArith_Z::Unpack(job, data + 1, size - 1))
        return 0;
    const std::vector<uint8_t> bytes = job.data;

    PackerArith_Z::Job repack{kind, {}, !fastLoops};
    if (!PackerArith_Z::Pack(repack, bytes.data(), bytes.size()))
        std::abort();
    PackerArith_Z::Job again{kind, {}, fastLoops};
    if (!PackerArith_Z::Unpack(again, repack.data.data(), repack.data.size()) || again.data != bytes)
        std::abort();
    return 0;
}
