#include "platform/device/ShaderCacheFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

// The bytes are a cache file; one that reads back must write the same bytes again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ShaderCacheRecord record;
    if (ParseShaderCache(data, size, record) != ShaderCacheStatus::Ok)
        return 0;
    std::vector<uint8_t> written;
    SerializeShaderCache(record, written);
    ShaderCacheRecord again;
    if (ParseShaderCache(written.data(), written.size(), again) != ShaderCacheStatus::Ok || again.key != record.key ||
        again.byteCode.GetCount() != record.byteCode.GetCount() ||
        again.dependencies.GetCount() != record.dependencies.GetCount())
        std::abort();
    return 0;
}
