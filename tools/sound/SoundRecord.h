#pragma once

#include "engine/kernel/NameKey_Z.h"
#include "tools/sound/ToneSamples.h"

#include <cstdint>
#include <vector>

class ByteWriter;

/// What a stored Sound_Z holds: the writer side of Sound_Z's header and payload, used by the
/// big-file tool and by tests that need a sample.
struct SoundRecord {
    NameKey_Z nameKey = 0;
    uint32_t sampleRate = 44100;
    uint8_t formatFlags = 0;   ///< Sound_Z::kFormat... bits
    std::vector<uint8_t> samples;

    /// The header (name key, rate, size, format byte, spare byte) followed by the samples.
    void Write(ByteWriter& out) const;
};
