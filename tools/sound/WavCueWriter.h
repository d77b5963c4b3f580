#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// A RIFF WAVE file to write: any format (PCM or the compressed tag 0x69), its sample bytes, and
/// cue points with their labels for dynamic music. Used by sndtool's "wav" command and by tests.
struct WavCueFile {
    struct Cue {
        uint32_t identifier = 0;
        uint32_t sampleOffset = 0;
    };
    struct Label {
        uint32_t cueIdentifier = 0;
        std::string text;
    };

    uint16_t formatTag = 1;
    uint16_t channels = 1;
    uint32_t sampleRate = 22050;
    uint16_t bitsPerSample = 16;
    uint16_t blockAlign = 0;        ///< 0: channels × bits / 8
    uint32_t bytesPerSecond = 0;    ///< 0: block alignment × rate
    std::vector<uint8_t> formatExtra; ///< bytes after the 16-byte format ("fmt " of 18 or 20 bytes)
    std::vector<uint8_t> data;
    std::vector<Cue> cues;
    std::vector<Label> labels;

    /// The file's bytes: "fmt ", "data", then "cue " (when there are cues) and "LIST"/"adtl" with
    /// one "labl" per label (when there are labels); odd chunks padded.
    std::vector<uint8_t> Write() const;
};
