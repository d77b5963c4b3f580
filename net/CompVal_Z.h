#pragma once

#include <cstdint>

/// The cursor that the value quantisers and the field codecs share: Pack reads a member at src and
/// writes wire bytes at dst, Unpack the other way round; both advance the pointers and the counts.
/// srcSize bounds what may be read (an unpack from a message sets it to the bytes left).
struct ComByteStream {
    const uint8_t* src = nullptr;
    uint8_t* dst = nullptr;
    uint32_t read = 0;
    uint32_t written = 0;
    uint32_t srcSize = UINT32_MAX;

    uint32_t Remaining() const { return srcSize - read; }
    uint8_t Take() { return ++read, *src++; }
    void Put(uint8_t byte) { ++written, *dst++ = byte; }
};

/// A value quantiser: turns floats (or a rotation) into a fixed number of wire bytes and back.
/// Stateless; one shared instance of each class serves the program (Shared()).
class CompVal_Z {
public:
    virtual ~CompVal_Z();
    /// Bytes of the value in memory.
    virtual int GetSize() const = 0;
    /// Bytes on the wire.
    virtual int GetPackedSize() const = 0;
    virtual void Pack(ComByteStream& stream) const = 0;
    /// The caller checks that GetPackedSize bytes remain.
    virtual void Unpack(ComByteStream& stream) const = 0;
};

/// One float as a signed integer of `bytes` bytes: q = floor(clamp(value x scale + 0.5)), decoded
/// as q x step, scale = 2^(8 bytes - 1) / range.
class CompValFloat_Z : public CompVal_Z {
public:
    CompValFloat_Z(int bytes, float range);
    int GetSize() const override { return 4; }
    int GetPackedSize() const override { return bytes; }
    void Pack(ComByteStream& stream) const override;
    void Unpack(ComByteStream& stream) const override;
    /// The integer that value packs to, and the value that q decodes to.
    int32_t Quantise(float value) const;
    float Decode(int32_t q) const;

private:
    int bytes;
    double scale;
    double step;
    int32_t low;
    int32_t high;
};

class CompValFloat100k_24_Z : public CompValFloat_Z {
public:
    CompValFloat100k_24_Z() : CompValFloat_Z(3, 100000.0f) {}
    static const CompValFloat100k_24_Z& Shared();
};
class CompValFloat100k_16_Z : public CompValFloat_Z {
public:
    CompValFloat100k_16_Z() : CompValFloat_Z(2, 100000.0f) {}
    static const CompValFloat100k_16_Z& Shared();
};
class CompValFloat1k_16_Z : public CompValFloat_Z {
public:
    CompValFloat1k_16_Z() : CompValFloat_Z(2, 1000.0f) {}
    static const CompValFloat1k_16_Z& Shared();
};
class CompValFloat300_16_Z : public CompValFloat_Z {
public:
    CompValFloat300_16_Z() : CompValFloat_Z(2, 300.0f) {}
    static const CompValFloat300_16_Z& Shared();
};

/// count floats through one scalar quantiser, in order x, y, z.
class CompValVec_Z : public CompVal_Z {
public:
    CompValVec_Z(int count, const CompValFloat_Z& component) : count(count), component(component) {}
    int GetSize() const override { return 4 * count; }
    int GetPackedSize() const override { return count * component.GetPackedSize(); }
    void Pack(ComByteStream& stream) const override;
    void Unpack(ComByteStream& stream) const override;

private:
    int count;
    const CompValFloat_Z& component;
};

/// A rotation (quaternion x, y, z, w) in one 32-bit word: its rotation vector with 10, 12 and 10
/// bits for x, y and z over +-pi.
class CompValQuat_32_Z : public CompVal_Z {
public:
    int GetSize() const override { return 16; }
    int GetPackedSize() const override { return 4; }
    void Pack(ComByteStream& stream) const override;
    void Unpack(ComByteStream& stream) const override;
    static uint32_t ToWord(const float quat[4]);
    static void FromWord(uint32_t word, float quat[4]);
    static const CompValQuat_32_Z& Shared();
};

/// The vector quantisers by their names.
const CompValVec_Z& CompValVec3100k_72_Z();
const CompValVec_Z& CompValVec2100k_48_Z();
const CompValVec_Z& CompValVec2100k_32_Z();
const CompValVec_Z& CompValVec31k_48_Z();
const CompValVec_Z& CompValVec3300_48_Z();
