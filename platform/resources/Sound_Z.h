#pragma once

#include "engine/scene/ResourceObject_Z.h"

#include <cstdint>
#include <memory>

/// A sound sample read from a big file: its header (sample rate, size, format flags) and its
/// sample data, kept in memory until the sound manager plays it. Owned by the class manager;
/// main thread.
class Sound_Z : public ResourceObject_Z {
public:
    /// Bits of the format byte.
    static constexpr uint8_t kFormat16Bit = 0x1;   ///< else 8-bit unsigned
    static constexpr uint8_t kFormatLooping = 0x2;
    static constexpr uint8_t kFormatStereo = 0x4;  ///< else one channel
    static constexpr uint32_t kHeaderBytes = 14;

    ~Sound_Z() override;
    /// Name key, sample rate, data size and the two parameter bytes; false, logged and unchanged
    /// when the header runs short.
    bool ReadKey(ByteReader& cursor) override;
    /// The data size's bytes of samples; false, logged and unchanged when they run past the payload.
    bool Load(ByteReader& cursor) override;
    /// Parameters and size back to 0; the sample data stays.
    void Reset() override;
    /// Releases the output's buffer of the sample, then frees the sample data.
    void Minimize() override;

    uint32_t GetSampleRate() const { return sampleRate; }
    uint32_t GetDataSize() const { return dataSize; }
    uint8_t GetFormatFlags() const { return formatFlags; }
    uint8_t GetSpareByte() const { return spareByte; }
    const uint8_t* GetData() const { return data.get(); }
    bool IsLooping() const { return (formatFlags & kFormatLooping) != 0; }
    bool IsStereo() const { return (formatFlags & kFormatStereo) != 0; }
    uint32_t GetBlockAlign() const { return ((formatFlags & kFormat16Bit) ? 2u : 1u) * (IsStereo() ? 2u : 1u); }

    /// The output's buffer made for this sample, −1 when none.
    int32_t bufferId = -1;

private:
    uint32_t sampleRate = 0;
    uint32_t dataSize = 0;
    uint8_t formatFlags = 0;
    uint8_t spareByte = 0;
    std::unique_ptr<uint8_t[]> data;
};
