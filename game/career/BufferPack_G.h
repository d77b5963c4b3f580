#pragma once

#include "engine/maths/Quat.h"
#include "engine/maths/Vec3f.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// The byte buffer in which the career is stored: named sections, each the tag "SECTION_NAME" with
/// its NUL, zero filler up to the next multiple of four (never none), a 32-bit payload length and
/// the payload, written into a zero-filled work buffer and kept packed (arithmetic packer, order-1
/// model) between saves. Reads past the data give zeros, never bytes outside the work buffer.
/// Main thread.
class BufferPack_G {
public:
    static constexpr size_t kWorkBytes = 400000;
    /// The packed block of a save: a packed form is read back from a zero-padded block this long.
    static constexpr size_t kPackedBlockBytes = 200000;
    /// Unpack's minimum that gives exactly the unpacked length.
    static constexpr int32_t kExactSize = -1;

    /// Position and size 0, both buffers freed; the capacity stays.
    void Clear();
    /// Clear, then a zero-filled work buffer of 400,000 bytes.
    void Reset();
    /// Frees the work buffer; position, size and capacity 0. The packed form stays.
    void Free();
    /// Packs the first max(position, size) bytes of the work buffer as the new packed form.
    void Pack();
    /// The packed form becomes the work buffer: capacity and size the larger of minimum and the
    /// unpacked length (kExactSize: that length), zero-filled beyond it; position 0, or the
    /// unpacked length with atEnd. False, with a ">?" log line and an empty work buffer, when the
    /// packed form does not unpack.
    bool Unpack(int32_t minimum, bool atEnd);
    /// A packed block of 200,000 bytes, filled from block (cut or zero-padded) when one is given.
    void SetPacked(const uint8_t* block, size_t size);

    /// Starts a fresh section named name (upper-cased) at the position.
    void BeginSection(std::string_view name);
    /// Closes the current section; a section found and rewritten shorter closes its gap.
    void CompactSection();
    /// Opens the first section of that name for reading (or rewriting) after its length word; false
    /// with the position unchanged when there is none.
    bool FindSection(std::string_view name);
    /// The payload length of the section FindSection opened.
    int32_t FoundLength() const { return storedLength; }

    /// Writes at the position; the current section counts the bytes. Bytes that would pass the
    /// work buffer's end are dropped (the position still moves), as writes never grow it.
    void Write(const void* bytes, size_t count);
    void WriteU8(uint8_t value) { Write(&value, 1); }
    void WriteI32(int32_t value) { Write(&value, 4); }
    void WriteU32(uint32_t value) { Write(&value, 4); }
    void WriteF32(float value) { Write(&value, 4); }
    void WriteVec3(const Vec3f& value);
    void WriteQuat(const Quat& value);

    /// Reads at the position; bytes past the work buffer read as 0.
    void Read(void* bytes, size_t count);
    uint8_t ReadU8();
    int32_t ReadI32();
    uint32_t ReadU32();
    float ReadF32();
    Vec3f ReadVec3();
    Quat ReadQuat();

    void SetSize(int32_t value) { size = value; }
    int32_t GetPosition() const { return position; }
    int32_t GetSize() const { return size; }
    int32_t GetCapacity() const { return capacity; }
    bool HasWork() const { return !work.empty(); }
    bool HasPacked() const { return !packed.empty(); }
    const std::vector<uint8_t>& Packed() const { return packed; }
    const std::vector<uint8_t>& Work() const { return work; }

private:
    /// "SECTION_" and the name, upper-cased.
    static std::string TagOf(std::string_view name);
    static int32_t Aligned(int32_t offset) { return (offset | 3) + 1; }

    int32_t position = 0;
    int32_t size = 0;
    int32_t capacity = -1;
    std::vector<uint8_t> work;
    std::vector<uint8_t> packed;
    int32_t storedLength = -1;
    /// Offset of the current section's length word in the work buffer; -1 outside a section.
    int32_t section = -1;
};
