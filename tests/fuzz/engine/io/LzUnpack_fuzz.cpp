#include "engine/io/Pack_Z.h"
#include "engine/io/UnPack_Z.h"
#include "tests/support/ReferenceLzPack.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The packer's bytes for input must be the plain reference packer's.
void LzFuzzExpectReferenceBytes(Pack_Z& packer, const uint8_t* input, size_t size)
{
    const auto count = static_cast<uint32_t>(size);
    packer.Pack(input, count);
    const std::vector<uint8_t> expected = reference_lz::Pack(input, count);
    if (packer.PackedSize() != expected.size() || std::memcmp(packer.Output(), expected.data(), expected.size()) != 0)
        std::abort();
}

} // namespace

// Arbitrary bytes as an LZ block, decoded both into an owned buffer and into a destination sized
// exactly; what decodes must pack and unpack to the same bytes again. The bytes themselves, and what
// they decode to, pack to what the plain reference packer writes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Pack_Z packer;
    LzFuzzExpectReferenceBytes(packer, data, size);
    UnPack_Z unpack;
    if (unpack.Unpack(data, size) != LzStatus::Ok)
        return 0;
    const std::vector<uint8_t> bytes(unpack.Buffer(), unpack.Buffer() + unpack.UnpackedSize());

    std::vector<uint8_t> exact(bytes.size());
    if (UnPack_Z::Decode(data, unpack.PackedSize(), exact.data(), static_cast<uint32_t>(exact.size())) != LzStatus::Ok ||
        exact != bytes)
        std::abort();

    if (bytes.size() <= 65536)
        LzFuzzExpectReferenceBytes(packer, bytes.data(), bytes.size());
    packer.Pack(bytes.data(), static_cast<uint32_t>(bytes.size()));
    UnPack_Z again;
    if (again.Unpack(packer.Output(), packer.PackedSize()) != LzStatus::Ok || again.UnpackedSize() != bytes.size() ||
        (!bytes.empty() && std::memcmp(again.Buffer(), bytes.data(), bytes.size()) != 0))
        std::abort();
    return 0;
}
