#pragma once

#include <cstdint>

/// The compressed wave format of dialogue lines and compressed music (tag 0x69): IMA ADPCM, 4 bits
/// per sample, blocks of 36 bytes per channel holding 64 samples per channel. Stored as 20
/// little-endian bytes in that field order.
struct AdpcmWaveFormat {
    static constexpr uint16_t kTag = 0x69;
    static constexpr uint32_t kStoredBytes = 20;

    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t samplesPerSec = 0;
    uint32_t avgBytesPerSec = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    uint16_t extraSize = 0;
    uint16_t samplesPerBlock = 0;

    /// Reads the 20 stored bytes.
    static AdpcmWaveFormat Read(const uint8_t* bytes);
    /// The standard mono or stereo format at a rate.
    static AdpcmWaveFormat Make(uint16_t channels, uint32_t rate);
    /// The block size for c channels of s samples: 4 × (c + 2 × ⌊(⌊(4cs − 4c + 7) / 8⌋ + 7) / 8⌋).
    static uint32_t BlockAlignFor(uint32_t channels, uint32_t samplesPerBlock);
};

/// The decoder of one stream: set up once per format, then fed whole blocks. The channels' state
/// restarts from each block's header, so blocks decode independently.
struct AdpcmCodec {
    using BlockRoutine = bool (*)(const uint8_t* block, int16_t* output);

    static constexpr uint32_t kSamplesPerBlock = 64;
    static constexpr int32_t kMaxStepIndex = 88;

    AdpcmWaveFormat format;
    int32_t mode = 0;
    int32_t stepIndex[2] = {};
    BlockRoutine blockRoutine = nullptr;
};

/// True (mode 0, step indices 0, the routine for the channel count) for a format with tag 0x69,
/// extra size 2, 1 or 2 channels, 4 bits and the block size of its channels and samples.
bool InitDecoder(AdpcmCodec& codec, const AdpcmWaveFormat& format);

/// Decodes blockCount blocks of input into output (64 frames of 16-bit samples per block,
/// channels interleaved). The output region is cleared first; false at the first block whose header
/// step index is above 88, with the earlier blocks decoded and the rest left silent.
bool DecodeBlocks(const AdpcmCodec& codec, const uint8_t* input, int16_t* output, uint32_t blockCount);

/// One code through a channel's predictor and step index; the sample it gives.
int16_t DecodeAdpcmCode(int32_t& predictor, int32_t& stepIndex, uint32_t code);

/// The IMA step table (89 entries, 7 to 32,767).
extern const int16_t kAdpcmStepTable[89];
/// The IMA index adjustment of each 4-bit code.
extern const int8_t kAdpcmIndexTable[16];
