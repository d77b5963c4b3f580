/*
 * Compresses 16-bit samples block by block. EncodeAdpcm starts each block with one WriteHeader per
 * channel, then hands the remaining 63 frames to EncodeOne, which picks a code through ChooseCode
 * and applies the decoder's own step to the channel state. That state runs on from sample to
 * sample, so the frames must be encoded in playing order.
 */
#include "tools/sound/AdpcmEncoder.h"

#include "platform/resources/AdpcmDecoder.h"

#include <algorithm>

namespace {

struct EncoderChannel {
    int32_t predictor = 0;
    int32_t stepIndex = 0;
};

// The code whose decoding comes closest to the sample, as the IMA rule picks it.
uint32_t ChooseCode(const EncoderChannel& channel, int32_t sample)
{
    // With a step of 16 and a difference of 27, 27 >= 16 sets 4 and leaves 11, 11 >= 8 sets 2 and
    // leaves 3, and 3 < 4 keeps bit 1 clear: code 6. A difference of -27 gives 14.
    const int32_t step = kAdpcmStepTable[channel.stepIndex];
    int32_t diff = sample - channel.predictor;
    uint32_t code = 0;
    if (diff < 0) {
        code = 8;
        diff = -diff;
    }
    if (diff >= step) {
        code |= 4;
        diff -= step;
    }
    if (diff >= step >> 1) {
        code |= 2;
        diff -= step >> 1;
    }
    if (diff >= step >> 2)
        code |= 1;
    return code;
}

uint32_t EncodeOne(EncoderChannel& channel, int32_t sample)
{
    const uint32_t code = ChooseCode(channel, sample);
    DecodeAdpcmCode(channel.predictor, channel.stepIndex, code);
    return code;
}

void WriteHeader(uint8_t* out, EncoderChannel& channel, int16_t first)
{
    // The predictor restarts at the exact sample, while the step index carries over from the block
    // before.
    channel.predictor = first;
    out[0] = static_cast<uint8_t>(first & 0xFF);
    out[1] = static_cast<uint8_t>((first >> 8) & 0xFF);
    out[2] = static_cast<uint8_t>(channel.stepIndex);
    out[3] = 0;
}

} // namespace

std::vector<uint8_t> EncodeAdpcm(const int16_t* interleaved, size_t frames, uint16_t channels)
{
    constexpr uint32_t kFrames = AdpcmCodec::kSamplesPerBlock;
    const uint32_t blockBytes = AdpcmWaveFormat::BlockAlignFor(channels, kFrames);
    const size_t blocks = (frames + kFrames - 1) / kFrames;
    std::vector<uint8_t> out(blocks * blockBytes, 0);
    // There is room for two channels, so channels must be 1 or 2.
    EncoderChannel state[2];
    auto sampleAt = [&](size_t frame, int c) {
        // With no frames there are no blocks, so frames - 1 is never taken of 0.
        return interleaved[std::min(frame, frames - 1) * channels + c];
    };
    for (size_t b = 0; b < blocks; ++b) {
        uint8_t* block = out.data() + b * blockBytes;
        const size_t first = b * kFrames;
        for (int c = 0; c < channels; ++c)
            WriteHeader(block + 4 * c, state[c], sampleAt(first, c));
        uint8_t* codes = block + 4 * channels;
        // Mono: codes in order. Stereo: groups of 4 bytes per channel, channel 0 first.
        for (uint32_t i = 1; i < kFrames; ++i) {
            for (int c = 0; c < channels; ++c) {
                const uint32_t code = EncodeOne(state[c], sampleAt(first + i, c));
                const uint32_t index = i - 1;
                // In stereo, index 9 of channel 1 lands in byte 8 + 4 + 0 = 12, in the high half
                // because 9 is odd.
                const size_t byte = channels == 1 ? index / 2 : (index / 8) * 8 + 4 * c + (index % 8) / 2;
                codes[byte] |= static_cast<uint8_t>((index & 1) ? code << 4 : code);
            }
        }
    }
    return out;
}
