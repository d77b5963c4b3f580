/*
 * Decodes IMA ADPCM blocks to 16-bit samples and reads or builds the format record that describes
 * them. InitDecoder has to succeed first, because it chooses the mono or stereo routine that
 * DecodeBlocks calls for each block. That routine takes a starting sample and step index per
 * channel from the block header, then passes both through DecodeAdpcmCode, which updates them code
 * by code. The codec itself is not changed while decoding.
 */
#include "platform/resources/AdpcmDecoder.h"

#include "engine/kernel/ByteReader.h"

#include <algorithm>
#include <cstring>

const int16_t kAdpcmStepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Magnitudes 0 to 3 shrink the step by one place and 4 to 7 enlarge it by 2 to 8. Bit 3 is the
// sign and has no influence, so both halves are equal.
const int8_t kAdpcmIndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

namespace {

constexpr uint32_t kHeaderBytes = 4;

// A channel's predictor and step index from its 4-byte block header; false for an index above 88.
bool ReadChannelHeader(const uint8_t* header, int32_t& predictor, int32_t& stepIndex)
{
    // The cast restores the sign: 0xFFFF becomes -1.
    predictor = static_cast<int16_t>(ByteReader(header, 2).ReadU16());
    stepIndex = header[2];
    // The index comes straight from the data and selects one of 89 table entries, so a larger
    // value must be rejected before any code is decoded.
    return stepIndex <= AdpcmCodec::kMaxStepIndex;
}

// Decodes the 8 codes of 4 bytes (low nibble first) into every stride-th sample of out, stopping
// after count samples.
void DecodeCodes(const uint8_t* codes, int32_t& predictor, int32_t& stepIndex, int16_t* out, int stride,
                 int count)
{
    for (int i = 0; i < count; ++i) {
        const uint8_t byte = codes[i >> 1];
        // Even codes take the low nibble and odd ones the high: a byte of 0x53 gives 3, then 5.
        const uint32_t code = (i & 1) ? (byte >> 4) : (byte & 0x0F);
        out[i * stride] = DecodeAdpcmCode(predictor, stepIndex, code);
    }
}

bool DecodeMonoBlock(const uint8_t* block, int16_t* output)
{
    int32_t predictor = 0;
    int32_t stepIndex = 0;
    if (!ReadChannelHeader(block, predictor, stepIndex))
        return false;
    // The header's predictor is itself the first sample, so 63 codes complete the 64.
    output[0] = static_cast<int16_t>(predictor);
    // 64 codes follow; the last one is never used.
    DecodeCodes(block + kHeaderBytes, predictor, stepIndex, output + 1, 1, AdpcmCodec::kSamplesPerBlock - 1);
    return true;
}

bool DecodeStereoBlock(const uint8_t* block, int16_t* output)
{
    int32_t predictor[2] = {};
    int32_t stepIndex[2] = {};
    if (!ReadChannelHeader(block, predictor[0], stepIndex[0]) ||
        !ReadChannelHeader(block + kHeaderBytes, predictor[1], stepIndex[1]))
        return false;
    output[0] = static_cast<int16_t>(predictor[0]);
    output[1] = static_cast<int16_t>(predictor[1]);
    // Behind the two headers, each group of 8 bytes holds 4 bytes for the first channel, then 4
    // for the second.
    const uint8_t* groups = block + 2 * kHeaderBytes;
    // Eight groups of 8 codes per channel; the 64th code of each channel is never used.
    for (int group = 0; group < 8; ++group) {
        // Seven groups of 8 and one of 7 make 63 samples, which with the header's sample fill the
        // block without writing past it.
        const int count = group == 7 ? 7 : 8;
        // The 1 skips the header's frame: group 2 starts at frame 17, which is output index 34.
        int16_t* out = output + 2 * (1 + group * 8);
        DecodeCodes(groups + group * 8, predictor[0], stepIndex[0], out, 2, count);
        DecodeCodes(groups + group * 8 + 4, predictor[1], stepIndex[1], out + 1, 2, count);
    }
    return true;
}

} // namespace

AdpcmWaveFormat AdpcmWaveFormat::Read(const uint8_t* bytes)
{
    ByteReader in(bytes, kStoredBytes);
    AdpcmWaveFormat format;
    format.formatTag = in.ReadU16();
    format.channels = in.ReadU16();
    format.samplesPerSec = in.ReadU32();
    format.avgBytesPerSec = in.ReadU32();
    format.blockAlign = in.ReadU16();
    format.bitsPerSample = in.ReadU16();
    format.extraSize = in.ReadU16();
    format.samplesPerBlock = in.ReadU16();
    return format;
}

uint32_t AdpcmWaveFormat::BlockAlignFor(uint32_t channels, uint32_t samplesPerBlock)
{
    // Without this, samplesPerBlock - 1 would wrap to a huge value.
    if (samplesPerBlock == 0)
        return 0;
    // For 64 mono samples the divisions give 259 / 8 = 32, then 39 / 8 = 4, so the block has 4 ×
    // (1 + 8) = 36 bytes; stereo gives 72.
    return 4 * (channels + 2 * (((4 * channels * (samplesPerBlock - 1) + 7) / 8 + 7) / 8));
}

AdpcmWaveFormat AdpcmWaveFormat::Make(uint16_t channels, uint32_t rate)
{
    AdpcmWaveFormat format;
    format.formatTag = kTag;
    format.channels = channels;
    format.samplesPerSec = rate;
    format.blockAlign = static_cast<uint16_t>(BlockAlignFor(channels, AdpcmCodec::kSamplesPerBlock));
    // The division comes first, so only whole blocks per second count: 22,050 Hz mono gives 344 ×
    // 36 = 12,384.
    format.avgBytesPerSec = rate / AdpcmCodec::kSamplesPerBlock * format.blockAlign;
    format.bitsPerSample = 4;
    format.extraSize = 2;
    format.samplesPerBlock = AdpcmCodec::kSamplesPerBlock;
    return format;
}

// The code's low three bits add the step, its half and its quarter to a base of one eighth, and
// bit 3 negates the sum. From predictor 0 and index 0 (step 7), code 7 gives 0 + 7 + 3 + 1 = 11
// and moves the index to 8. The index must be within 0 to 88 on entry.
int16_t DecodeAdpcmCode(int32_t& predictor, int32_t& stepIndex, uint32_t code)
{
    const int32_t step = kAdpcmStepTable[stepIndex];
    int32_t diff = step >> 3;
    if (code & 4)
        diff += step;
    if (code & 2)
        diff += step >> 1;
    if (code & 1)
        diff += step >> 2;
    if (code & 8)
        diff = -diff;
    // Both values are clamped before they are kept: the predictor so it fits 16 bits, the index so
    // the next table lookup stays in range.
    predictor = std::clamp(predictor + diff, -32768, 32767);
    stepIndex = std::clamp(stepIndex + kAdpcmIndexTable[code & 15], 0, AdpcmCodec::kMaxStepIndex);
    return static_cast<int16_t>(predictor);
}

bool InitDecoder(AdpcmCodec& codec, const AdpcmWaveFormat& format)
{
    // Only this one block layout is accepted, because the routines have its sizes built in. On
    // false the codec is left unchanged.
    if (format.formatTag != AdpcmWaveFormat::kTag || format.extraSize != 2 || format.bitsPerSample != 4 ||
        (format.channels != 1 && format.channels != 2) ||
        format.samplesPerBlock != AdpcmCodec::kSamplesPerBlock ||
        format.blockAlign != AdpcmWaveFormat::BlockAlignFor(format.channels, format.samplesPerBlock))
        return false;
    codec.format = format;
    codec.mode = 0;
    codec.stepIndex[0] = codec.stepIndex[1] = 0;
    codec.blockRoutine = format.channels == 1 ? &DecodeMonoBlock : &DecodeStereoBlock;
    return true;
}

bool DecodeBlocks(const AdpcmCodec& codec, const uint8_t* input, int16_t* output, uint32_t blockCount)
{
    // Counts samples over all channels. Stereo block 3 is therefore read from byte 216 and written
    // from sample 384.
    const uint32_t samplesPerBlock = AdpcmCodec::kSamplesPerBlock * codec.format.channels;
    if (blockCount == 0)
        return true;
    std::memset(output, 0, static_cast<size_t>(blockCount) * samplesPerBlock * sizeof(int16_t));
    for (uint32_t block = 0; block < blockCount; ++block) {
        if (!codec.blockRoutine(input + static_cast<size_t>(block) * codec.format.blockAlign,
                                output + static_cast<size_t>(block) * samplesPerBlock))
            return false;
    }
    return true;
}
