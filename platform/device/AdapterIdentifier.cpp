#include "platform/device/AdapterIdentifier.h"

namespace {

// 64-bit FNV-1a: two different offsets over the same text give the identifier's two halves.
uint64_t HashText(const std::string& text, uint64_t hash)
{
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

void StoreLittleEndian(uint64_t value, uint8_t* out)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

AdapterIdentifier AdapterIdentifier::From(const host::GfxAdapterInfo& info)
{
    AdapterIdentifier id;
    id.description = info.description;
    id.driver = info.driver;
    id.vendorId = info.vendorId;
    id.deviceId = info.deviceId;
    // The separator keeps ("ab", "c") and ("a", "bc") apart.
    const std::string text = info.description + '\n' + info.driver + '\n' + std::to_string(info.vendorId) + ':' +
                             std::to_string(info.deviceId);
    StoreLittleEndian(HashText(text, 0xCBF29CE484222325ull), id.deviceIdentifier.data());
    StoreLittleEndian(HashText(text, 0x84222325CBF29CE4ull), id.deviceIdentifier.data() + 8);
    return id;
}
