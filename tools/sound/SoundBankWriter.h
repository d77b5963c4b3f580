#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// A sound bank to write: dialogue lines, each a name, a rate, its loudness envelope (one byte per
/// 1/30 s) and 16-bit mono samples, compressed with our encoder. Used by sndtool's "bank" command
/// and by tests.
struct SoundBankLine {
    std::string name;
    uint16_t rate = 22050;
    std::vector<uint8_t> envelope;
    std::vector<int16_t> samples;
};

/// The ".SDX" bytes: a 16-byte header (bytes 4 to 7: the entry count), the 16-byte entries (key of
/// the name followed by ".WAV", rate, envelope length, offset, size), then each line's envelope and
/// blocks. At most 1,023 lines, envelopes of at most 65,535 bytes and non-zero rates; anything
/// else is refused (empty result).
std::vector<uint8_t> WriteSoundBank(const std::vector<SoundBankLine>& lines);
