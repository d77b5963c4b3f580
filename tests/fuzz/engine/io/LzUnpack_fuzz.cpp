#include "engine/io/Pack_Z.h"
#include "engine/io/UnPack_Z.h"

#include <cstdlib>
#include <cstring>
#include <vector>

// Arbitrary bytes as an LZ block, decoded both into an owned buffer and into a destination sized
// exactly; what decodes must pack and unpack to the same bytes again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    UnPack_Z unpack;
    if (unpack.Unpack(data, size) != LzStatus::Ok)
        return 0;
    const std::vector<uint8_t> bytes(unpack.Buffer(), unpack.Buffer() + unpack.UnpackedSize());

    std::vector<uint8_t> exact(bytes.size());
    if (UnPack_Z::Decode(data, unpack.PackedSize(), exact.data(), static_cast<uint32_t>(exact.size())) != LzStatus::Ok ||
        exact != bytes)
        std::abort();

    Pack_Z packer;
    packer.Pack(bytes.data(), static_cast<uint32_t>(bytes.size()));
    UnPack_Z again;
    if (again.Unpack(packer.Output(), packer.PackedSize()) != LzStatus::Ok || again.UnpackedSize() != bytes.size() ||
        (!bytes.empty() && std::memcmp(again.Buffer(), bytes.data(), bytes.size()) != 0))
        std::abort();
    return 0;
}
