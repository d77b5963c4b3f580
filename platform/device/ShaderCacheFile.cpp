/*
 * Turns the bytes of a shader cache file into a record and back, and decides whether a stored
 * record still fits the adapter and its source files. Parsing fills a local record field by field,
 * stops at the first bad one and hands the record over only at the end. Writing emits the same
 * fields in the same order, so the two functions must change together. The key check is separate
 * from parsing: a record that parses can still be out of date.
 */
#include "platform/device/ShaderCacheFile.h"

#include "engine/kernel/ByteReader.h"
#include "engine/kernel/ByteWriter.h"

#include <cstring>
#include <string_view>

namespace {

// Two stamps and a name length, 4 bytes each: the least a stored dependency can take, used to
// bound the count before the list is sized.
constexpr size_t kDependencyFixedBytes = 12;

ShaderCacheStatus ReadShaderDependency(ByteReader& in, ShaderDependency& out)
{
    out.stampLow = in.ReadU32();
    out.stampHigh = in.ReadU32();
    const uint32_t length = in.ReadU32();
    if (in.Failed())
        return ShaderCacheStatus::Short;
    if (length > ShaderDependency::kNameBytes || length > in.Remaining())
        return ShaderCacheStatus::BadLength;
    std::memset(out.name, 0, sizeof out.name);
    if (length == 0)
        return ShaderCacheStatus::BadName;
    in.ReadBytes(out.name, length);
    // The last stored byte must be zero before strlen runs: a 20-byte name fills the whole array,
    // so nothing after it would stop the scan.
    if (out.name[length - 1] != '\0' || !IsShaderFileName(out.name, std::strlen(out.name)))
        return ShaderCacheStatus::BadName;
    return ShaderCacheStatus::Ok;
}

} // namespace

ShaderCacheStatus ParseShaderCache(const uint8_t* bytes, size_t size, ShaderCacheRecord& out)
{
    ByteReader in(bytes, size);
    ShaderCacheRecord record;
    record.version = in.ReadU32();
    record.key = in.ReadU32();
    const uint32_t codeSize = in.ReadU32();
    if (in.Failed())
        return ShaderCacheStatus::Short;
    if (record.version != ShaderCacheRecord::kVersion)
        return ShaderCacheStatus::WrongVersion;
    if (codeSize > in.Remaining() || codeSize > DynArray_Z<uint8_t, 32>::kMaxCount)
        return ShaderCacheStatus::BadLength;
    record.byteCode.SetCount(codeSize, false);
    in.ReadBytes(record.byteCode.GetArray(), codeSize);
    const uint32_t profileLength = in.ReadU32();
    if (in.Failed())
        return ShaderCacheStatus::Short;
    if (profileLength > ShaderCacheRecord::kProfileBytes || profileLength > in.Remaining())
        return ShaderCacheStatus::BadLength;
    // A length of 0 reads nothing and leaves the profile as the empty string the record started
    // with.
    in.ReadBytes(record.profile, profileLength);
    if (profileLength > 0 && record.profile[profileLength - 1] != '\0')
        return ShaderCacheStatus::BadLength;
    const uint32_t count = in.ReadU32();
    if (in.Failed())
        return ShaderCacheStatus::Short;
    // Dividing the bytes left avoids the overflow that count x 12 could have in 32 bits. With 30
    // bytes left, at most 2 dependencies are accepted.
    if (count > in.Remaining() / kDependencyFixedBytes)
        return ShaderCacheStatus::BadLength;
    record.dependencies.SetCount(count, false);
    // The file holds the list from its last entry to its first.
    for (uint32_t i = count; i-- > 0;) {
        const ShaderCacheStatus status = ReadShaderDependency(in, record.dependencies[i]);
        if (status != ShaderCacheStatus::Ok)
            return status;
    }
    out = std::move(record);
    return ShaderCacheStatus::Ok;
}

void SerializeShaderCache(const ShaderCacheRecord& record, std::vector<uint8_t>& out)
{
    ByteWriter w(out);
    w.WriteU32(record.version);
    w.WriteU32(record.key);
    w.WriteU32(record.byteCode.GetCount());
    w.WriteBytes(record.byteCode.GetArray(), record.byteCode.GetCount());
    // The scan stops at 15 characters, so the length with its zero is 1 to 16 and stays within the
    // parser's limit. A two-character profile is stored as length 3.
    const size_t profileLength = strnlen(record.profile, ShaderCacheRecord::kProfileBytes - 1) + 1;
    w.WriteU32(static_cast<uint32_t>(profileLength));
    w.WriteBytes(record.profile, profileLength - 1);
    w.WriteU8(0);
    const uint32_t count = record.dependencies.GetCount();
    w.WriteU32(count);
    for (uint32_t i = count; i-- > 0;) {
        const ShaderDependency& d = record.dependencies[i];
        const size_t nameLength = strnlen(d.name, ShaderDependency::kNameBytes - 1) + 1;
        w.WriteU32(d.stampLow);
        w.WriteU32(d.stampHigh);
        w.WriteU32(static_cast<uint32_t>(nameLength));
        w.WriteBytes(d.name, nameLength - 1);
        w.WriteU8(0);
    }
}

uint32_t SumShaderStamps(const DynArray_Z<ShaderDependency, 8>& dependencies)
{
    uint32_t sum = 0;
    // Addition makes the order of the list irrelevant. Stamps 5 and 3 add 6; an unreadable file,
    // with both halves 0xFFFFFFFF, adds 0.
    for (const ShaderDependency& d : dependencies)
        sum += d.stampLow ^ d.stampHigh;
    return sum;
}

bool CheckShaderCacheKey(const ShaderCacheRecord& record, uint32_t adapterKey)
{
    return adapterKey + SumShaderStamps(record.dependencies) == record.key;
}

const char* ShaderCacheStatusText(ShaderCacheStatus status)
{
    switch (status) {
    case ShaderCacheStatus::Ok:
        return "ok";
    case ShaderCacheStatus::Short:
        return "file ends inside a field";
    case ShaderCacheStatus::WrongVersion:
        return "wrong version";
    case ShaderCacheStatus::BadLength:
        return "length past its limit";
    case ShaderCacheStatus::BadName:
        return "bad dependency name";
    }
    return "?";
}

bool IsShaderFileName(const char* name, size_t length)
{
    if (length == 0 || length >= ShaderDependency::kNameBytes || name[0] == '/' || name[0] == '\\')
        return false;
    const std::string_view text(name, length);
    if (text.find(':') != std::string_view::npos || text.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // Whole components are compared, so "a/../b" is refused while "a..b" passes. The last
    // component sets start to size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = text.size();
        if (text.substr(start, end - start) == "..")
            return false;
        start = end + 1;
    }
    return true;
}
