#include "engine/kernel/Globals.h"
#include "platform/resources/AdpcmDecoder.h"
#include "platform/resources/SoundBankDirectory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A sound bank's bytes: the directory, then every line the game could look up, decoded as a
// dialogue stream decodes it. A line that is found must lie inside the bank.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    gData.debugFlags[0] |= kDebugFlagDisableConsole;
    if (size > (1u << 20))
        return 0;
    SoundBankDirectory bank;
    if (!bank.Read(data, static_cast<uint32_t>(size), size))
        return 0;
    for (const char* name : {"TT 1", "TT 2", "TT 3", "A", "B"}) {
        const SoundBankDirectory::Entry* line = bank.Find(name);
        if (!line)
            continue;
        if (uint64_t{line->offset} + line->size > size || line->size < line->envelopeBytes)
            __builtin_trap();
        AdpcmCodec codec;
        if (!InitDecoder(codec, AdpcmWaveFormat::Make(1, line->rate)))
            continue;
        const uint32_t blocks = (line->size - line->envelopeBytes) / SoundBankDirectory::kBlockBytes;
        std::vector<int16_t> out(static_cast<size_t>(blocks) * AdpcmCodec::kSamplesPerBlock);
        DecodeBlocks(codec, data + line->offset + line->envelopeBytes, out.data(), blocks);
    }
    return 0;
}
