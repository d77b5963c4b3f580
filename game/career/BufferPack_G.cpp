/*
 * Builds and reads a career save as a run of named sections in one work buffer, and converts that
 * buffer to and from its packed form. Writing goes Reset, then BeginSection and the Write calls,
 * then Pack; reading goes SetPacked, Unpack, FindSection and the Read calls. Reads and writes
 * share one position, and section tells Write which length word to keep up to date. A rewrite in
 * place runs FindSection, the Write calls and CompactSection, in that order.
 */
#include "game/career/BufferPack_G.h"

#include "engine/kernel/Log_Z.h"
#include "engine/io/PackerArith_Z.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace {

constexpr int32_t kSavePackModel = 1;
constexpr char kSectionPrefix[] = "SECTION_";

} // namespace

void BufferPack_G::Clear()
{
    position = 0;
    size = 0;
    work = std::vector<uint8_t>();
    packed = std::vector<uint8_t>();
    section = -1;
}

void BufferPack_G::Reset()
{
    Clear();
    work.assign(kWorkBytes, 0);
    capacity = static_cast<int32_t>(kWorkBytes);
}

void BufferPack_G::Free()
{
    work = std::vector<uint8_t>();
    position = 0;
    size = 0;
    capacity = 0;
    section = -1;
}

void BufferPack_G::Pack()
{
    const size_t count = std::min(static_cast<size_t>(std::max({position, size, 0})), work.size());
    PackerArith_Z::Job job;
    job.modelKind = kSavePackModel;
    // A failed pack leaves the previous packed form in place.
    if (!PackerArith_Z::Pack(job, work.data(), count))
        return;
    packed = std::move(job.data);
}

bool BufferPack_G::Unpack(int32_t minimum, bool atEnd)
{
    position = 0;
    section = -1;
    work = std::vector<uint8_t>();
    PackerArith_Z::Job job;
    job.modelKind = kSavePackModel;
    if (packed.empty() || !PackerArith_Z::Unpack(job, packed.data(), packed.size())) {
        LogF(0, 0, ">? Save buffer: the packed form (%zu bytes) does not unpack", packed.size());
        size = 0;
        capacity = 0;
        return false;
    }
    const int32_t length = static_cast<int32_t>(job.data.size());
    capacity = std::max(minimum, length);
    // Size takes in the zero tail as well: minimum 1000 and length 600 give size 1000, with
    // position 600 when atEnd is set.
    size = capacity;
    work.assign(static_cast<size_t>(capacity), 0);
    std::copy(job.data.begin(), job.data.end(), work.begin());
    if (atEnd)
        position = length;
    return true;
}

void BufferPack_G::SetPacked(const uint8_t* block, size_t blockSize)
{
    packed.assign(kPackedBlockBytes, 0);
    if (block != nullptr)
        std::copy_n(block, std::min(blockSize, kPackedBlockBytes), packed.begin());
}

std::string BufferPack_G::TagOf(std::string_view name)
{
    std::string tag(kSectionPrefix);
    tag.append(name);
    for (char& c : tag)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return tag;
}

void BufferPack_G::BeginSection(std::string_view name)
{
    // Closed first, so that the tag, filler and length word are not counted into the previous
    // section's payload.
    section = -1;
    const std::string tag = TagOf(name);
    Write(tag.c_str(), tag.size() + 1);
    // A tag of 11 characters written at 0 leaves position 12, so the length word goes to 16 and
    // the payload to 20.
    const int32_t lengthAt = Aligned(position);
    // The filler is zero: the work buffer starts zero-filled, and a rewrite puts it back.
    const uint8_t zeros[4] = {};
    Write(zeros, static_cast<size_t>(lengthAt - position));
    WriteU32(0);
    // Set only now, or the length word would have counted its own four bytes.
    section = lengthAt;
    storedLength = -1;
}

void BufferPack_G::CompactSection()
{
    if (section < 0 || static_cast<size_t>(section) + 4 > work.size()) {
        section = -1;
        return;
    }
    uint32_t written = 0;
    std::memcpy(&written, work.data() + section, 4);
    const int32_t newLength = static_cast<int32_t>(written);
    // Stored 40 and rewritten 24 leave a gap of 16: the bytes from position + 16 move down to
    // position and size drops by 16. This needs position to stand at the end of the new payload. A
    // section from BeginSection has storedLength -1 and is left alone.
    if (storedLength >= 1 && newLength < storedLength) {
        const int32_t gap = storedLength - newLength;
        const int32_t from = std::min(position + gap, size);
        if (from > position && from <= static_cast<int32_t>(work.size())) {
            std::memmove(work.data() + position, work.data() + from, static_cast<size_t>(size - from));
            size -= from - position;
        }
    }
    section = -1;
}

bool BufferPack_G::FindSection(std::string_view name)
{
    const std::string tag = TagOf(name);
    const int32_t tagLength = static_cast<int32_t>(tag.size());
    const size_t tagBytes = tag.size() + 1;
    // Keeps the whole tag with its NUL inside the data; data shorter than the tag gives an end of
    // 0 or less and no search.
    const int32_t end = std::min(size, static_cast<int32_t>(work.size())) - tagLength;
    const uint8_t* bytes = work.data();
    for (int32_t at = 0; at < end;) {
        const void* hit = std::memchr(bytes + at, 'S', static_cast<size_t>(end - at));
        if (hit == nullptr)
            return false;
        at = static_cast<int32_t>(static_cast<const uint8_t*>(hit) - bytes);
        const int32_t lengthAt = Aligned(at + tagLength + 1);
        // Comparing the NUL too keeps the name CAR from matching SECTION_CARS.
        if (static_cast<size_t>(at) + tagBytes <= work.size() && std::memcmp(bytes + at, tag.c_str(), tagBytes) == 0 &&
            static_cast<size_t>(lengthAt) + 4 <= work.size()) {
            uint32_t length = 0;
            std::memcpy(&length, bytes + lengthAt, 4);
            storedLength = static_cast<int32_t>(length);
            // Write adds to this word, so a rewrite has to count from 0; the old length stays
            // available through FoundLength.
            std::memset(work.data() + lengthAt, 0, 4);
            section = lengthAt;
            position = lengthAt + 4;
            return true;
        }
        ++at;
    }
    return false;
}

void BufferPack_G::Write(const void* bytes, size_t count)
{
    if (section >= 0 && static_cast<size_t>(section) + 4 <= work.size()) {
        uint32_t length = 0;
        std::memcpy(&length, work.data() + section, 4);
        length += static_cast<uint32_t>(count);
        std::memcpy(work.data() + section, &length, 4);
    }
    const size_t at = static_cast<size_t>(std::max(position, 0));
    if (at < work.size())
        std::memcpy(work.data() + at, bytes, std::min(count, work.size() - at));
    position += static_cast<int32_t>(count);
    size = std::max(size, position);
}

void BufferPack_G::WriteVec3(const Vec3f& value)
{
    for (float f : {value.x, value.y, value.z})
        WriteF32(f);
}

void BufferPack_G::WriteQuat(const Quat& value)
{
    for (float f : {value.x, value.y, value.z, value.w})
        WriteF32(f);
}

void BufferPack_G::Read(void* bytes, size_t count)
{
    auto* out = static_cast<uint8_t*>(bytes);
    // Zeroed first, so a read across the end keeps zeros there: four bytes wanted with two left
    // gives those two and two zeros.
    std::memset(out, 0, count);
    const size_t at = static_cast<size_t>(std::max(position, 0));
    if (at < work.size())
        std::memcpy(out, work.data() + at, std::min(count, work.size() - at));
    position += static_cast<int32_t>(count);
}

uint8_t BufferPack_G::ReadU8()
{
    uint8_t value = 0;
    Read(&value, 1);
    return value;
}

int32_t BufferPack_G::ReadI32()
{
    int32_t value = 0;
    Read(&value, 4);
    return value;
}

uint32_t BufferPack_G::ReadU32()
{
    uint32_t value = 0;
    Read(&value, 4);
    return value;
}

float BufferPack_G::ReadF32()
{
    float value = 0.0f;
    Read(&value, 4);
    return value;
}

Vec3f BufferPack_G::ReadVec3()
{
    // Separate statements fix the read order to x, y, z, as WriteVec3 wrote them; as function
    // arguments their order would be unspecified.
    Vec3f value;
    value.x = ReadF32();
    value.y = ReadF32();
    value.z = ReadF32();
    return value;
}

Quat BufferPack_G::ReadQuat()
{
    Quat value;
    value.x = ReadF32();
    value.y = ReadF32();
    value.z = ReadF32();
    value.w = ReadF32();
    return value;
}
