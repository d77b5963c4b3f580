/*
 * Maps a codec id to one shared codec, which copies a member between memory and the wire. Pack
 * reads the member at src and Unpack writes it at dst; both move the stream past the whole member,
 * padding and unused text included, so that members can follow each other. Unpack reports a short
 * input as false, and apart from texts it checks the length before writing anything. The codecs
 * hold no state that changes between calls, so one table serves all callers.
 */
#include "net/CompField_Z.h"

#include <cstring>

namespace {

// Integers and the time stamp: the member's bytes as they are (the host is little-endian).
class CompRaw_Z : public CompField_Z {
public:
    CompRaw_Z(int id, int size) : id(id), size(size) {}
    int GetTypeId() const override { return id; }
    int GetSize() const override { return size; }
    int GetMemberSize() const override { return size; }
    void Pack(ComByteStream& stream) const override
    {
        // src is moved by hand here, so read has to be raised to match.
        for (int i = 0; i < size; ++i)
            stream.Put(*stream.src++);
        stream.read += static_cast<uint32_t>(size);
    }
    bool Unpack(ComByteStream& stream) const override
    {
        if (stream.Remaining() < static_cast<uint32_t>(size))
            return false;
        for (int i = 0; i < size; ++i)
            stream.Put(stream.Take());
        return true;
    }

private:
    int id;
    int size;
};

class CompQuantised_Z : public CompField_Z {
public:
    CompQuantised_Z(int id, const CompVal_Z& value) : id(id), value(value) {}
    int GetTypeId() const override { return id; }
    // kCompVec2100k_32 reports a fixed 6, while the length check in Unpack goes by the value's own
    // packed size.
    int GetSize() const override { return id == kCompVec2100k_32 ? 6 : value.GetPackedSize(); }
    int GetMemberSize() const override { return value.GetSize(); }
    void Pack(ComByteStream& stream) const override { value.Pack(stream); }
    bool Unpack(ComByteStream& stream) const override
    {
        if (stream.Remaining() < static_cast<uint32_t>(value.GetPackedSize()))
            return false;
        value.Unpack(stream);
        return true;
    }

private:
    int id;
    // A reference, so the value must outlive the codec. Codecs binds it to function statics that
    // are complete before the table is, and they are therefore destroyed after it.
    const CompVal_Z& value;
};

class CompMov3100k_Z : public CompField_Z {
public:
    // Rotation 4, position 9, velocity 6, angular velocity 6 and time 5 bytes make 30.
    static constexpr uint32_t kWireSize = 30;
    int GetTypeId() const override { return kCompMov3100k; }
    int GetSize() const override { return kWireSize; }
    int GetMemberSize() const override { return sizeof(ComMovedState); }
    void Pack(ComByteStream& stream) const override { Walk(stream, true); }
    bool Unpack(ComByteStream& stream) const override
    {
        // One check covers the whole state, because the steps of Walk have no way to report a
        // failure.
        if (stream.Remaining() < kWireSize)
            return false;
        Walk(stream, false);
        return true;
    }

private:
    // The member's padding is skipped on both sides, so the pointers land on each part.
    static void Walk(ComByteStream& stream, bool pack)
    {
        // Saved first, since each step moves src or dst; the end of the member is counted from
        // here. The order of the steps is the order of the fields in ComMovedState and also the
        // wire order, so both directions share it.
        const uint8_t* memberStart = pack ? stream.src : stream.dst;
        const auto step = [&](const CompVal_Z& value) { pack ? value.Pack(stream) : value.Unpack(stream); };
        step(CompValQuat_32_Z::Shared());
        step(CompValVec3100k_72_Z());
        step(CompValVec3300_48_Z());
        step(CompValVec3300_48_Z());
        for (int i = 0; i < 5; ++i)
            pack ? stream.Put(*stream.src++) : (void)(*stream.dst++ = stream.Take());
        // The parts fill 57 bytes, and float alignment rounds the struct up to 60. The steps have
        // counted 52, so 5 for the time and 3 of padding are added here.
        const uint8_t* memberEnd = memberStart + sizeof(ComMovedState);
        if (pack) {
            stream.read += 5 + static_cast<uint32_t>(memberEnd - stream.src);
            stream.src = memberEnd;
        } else {
            stream.written += 5 + static_cast<uint32_t>(memberEnd - stream.dst);
            stream.dst = const_cast<uint8_t*>(memberEnd);
        }
    }
};

// Texts: characters up to a terminator. The 16-character form sends no terminator for a full text
// and adds one on arrival; the 64-byte form always sends one and always ends what it writes with one.
class CompString_Z : public CompField_Z {
public:
    CompString_Z(int id, uint32_t chars, bool alwaysTerminated)
        : id(id), chars(chars), alwaysTerminated(alwaysTerminated)
    {
    }
    int GetTypeId() const override { return id; }
    // The most bytes a text takes on the wire: 16 for the 16-character form, whose member has 17,
    // and 64 for the other, whose member also has 64.
    int GetSize() const override { return alwaysTerminated ? static_cast<int>(chars) + 1 : static_cast<int>(chars); }
    int GetCount() const override { return 1; }
    int GetMemberSize() const override { return static_cast<int>(chars) + 1; }
    void Pack(ComByteStream& stream) const override
    {
        const auto* text = reinterpret_cast<const char*>(stream.src);
        // Bounded, so a member without a terminator is not read past its characters.
        const auto length = static_cast<uint32_t>(strnlen(text, chars));
        for (uint32_t i = 0; i < length; ++i)
            stream.Put(static_cast<uint8_t>(text[i]));
        // "abc" sends 4 bytes in either form; a full text sends 16 bytes in the short form and 64
        // in the long one.
        if (length < chars || alwaysTerminated)
            stream.Put(0);
        // The whole member is passed, however short the text, so that src lands on the next one.
        stream.src += GetMemberSize();
        stream.read += static_cast<uint32_t>(GetMemberSize());
    }
    bool Unpack(ComByteStream& stream) const override
    {
        const uint32_t wire = static_cast<uint32_t>(GetSize());
        uint8_t* out = stream.dst;
        for (uint32_t i = 0; i < wire; ++i) {
            // Input that ends early leaves an empty text and dst where it was; characters after
            // the first may already be overwritten.
            if (stream.Remaining() == 0)
                return out[0] = 0, false;
            const uint8_t c = stream.Take();
            out[i] = c;
            if (c == 0)
                break;
        }
        // Ends a text that came without a terminator. In the 64-byte form this replaces the last
        // byte received, so at most 63 characters remain.
        out[chars] = 0;
        stream.dst += GetMemberSize();
        stream.written += static_cast<uint32_t>(GetMemberSize());
        return true;
    }
    int Compare(const void* shadow, const void* current) const override
    {
        // Stops at the terminator, so old bytes behind it do not count as a change, as they would
        // in the base's memcmp.
        return std::strncmp(static_cast<const char*>(shadow), static_cast<const char*>(current), chars);
    }

private:
    int id;
    uint32_t chars;
    bool alwaysTerminated;
};

struct Codecs {
    CompRaw_Z u8{kCompU_8, 1};
    CompRaw_Z u16{kCompU_16, 2};
    CompString_Z string16{kCompString_16, 16, false};
    CompQuantised_Z vec31k{kCompVec31k_48, CompValVec31k_48_Z()};
    CompQuantised_Z vec3300{kCompVec3300_48, CompValVec3300_48_Z()};
    CompQuantised_Z vec3100k{kCompVec3100k_72, CompValVec3100k_72_Z()};
    CompQuantised_Z quat{kCompQuat_32, CompValQuat_32_Z::Shared()};
    CompMov3100k_Z mov;
    CompRaw_Z time{kCompTIME_40, 5};
    CompQuantised_Z vec2100k48{kCompVec2100k_48, CompValVec2100k_48_Z()};
    CompString_Z string64{kCompString_64, 63, true};
    CompRaw_Z u32{kCompU_32, 4};
    CompQuantised_Z vec2100k32{kCompVec2100k_32, CompValVec2100k_32_Z()};
    CompRaw_Z u64{kCompU_64, 8};

    // Indexed by codec id, so the order must follow FieldCodecType. The entries point into this
    // same object, which a copy would not correct.
    const CompField_Z* table[15] = {nullptr, &u8,   &u16,        &string16, &vec31k, &vec3300,    &vec3100k, &quat,
                                    &mov,    &time, &vec2100k48, &string64, &u32,    &vec2100k32, &u64};
};

} // namespace

CompField_Z::~CompField_Z() = default;

int CompField_Z::Compare(const void* shadow, const void* current) const
{
    // Compares bytes, not values: 0.0 and -0.0 count as different.
    return std::memcmp(shadow, current, static_cast<size_t>(GetMemberSize()));
}

const CompField_Z* GetFieldCodec(uint32_t typeId)
{
    // Built on the first call and shared from then on. Id 0 and ids above 14 give null, which the
    // functions below turn into 0 or false.
    static const Codecs codecs;
    return typeId >= 1 && typeId <= 14 ? codecs.table[typeId] : nullptr;
}

int GetFieldCodecSize(uint32_t typeId)
{
    const CompField_Z* codec = GetFieldCodec(typeId);
    return codec ? codec->GetSize() : 0;
}

int GetFieldCodecCount(uint32_t typeId)
{
    const CompField_Z* codec = GetFieldCodec(typeId);
    return codec ? codec->GetCount() : 0;
}

bool PackByType(uint32_t typeId, ComByteStream& stream)
{
    const CompField_Z* codec = GetFieldCodec(typeId);
    if (codec != nullptr)
        codec->Pack(stream);
    return codec != nullptr;
}

bool UnpackByType(uint32_t typeId, ComByteStream& stream)
{
    // False has two causes that the caller can't tell apart: an unknown id, or input that ends too
    // early.
    const CompField_Z* codec = GetFieldCodec(typeId);
    return codec != nullptr && codec->Unpack(stream);
}
