#include "tools/sound/SoundBankWriter.h"

#include "engine/kernel/NameKey_Z.h"
#include "tools/sound/AdpcmEncoder.h"

namespace {

constexpr size_t kBankHeaderBytes = 16;
constexpr size_t kBankEntryBytes = 16;
constexpr size_t kBankMaxLines = 1023;

void PutLe(std::vector<uint8_t>& out, size_t at, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

std::vector<uint8_t> WriteSoundBank(const std::vector<SoundBankLine>& lines)
{
    if (lines.size() > kBankMaxLines)
        return {};
    for (const SoundBankLine& line : lines)
        if (line.envelope.size() > 0xFFFF || line.rate == 0)
            return {};
    std::vector<uint8_t> bank(kBankHeaderBytes + lines.size() * kBankEntryBytes, 0);
    bank[0] = 'S';
    bank[1] = 'D';
    bank[2] = 'X';
    bank[3] = '1';
    PutLe(bank, 4, static_cast<uint32_t>(lines.size()), 4);
    for (size_t i = 0; i < lines.size(); ++i) {
        const SoundBankLine& line = lines[i];
        const std::vector<uint8_t> blocks =
            line.samples.empty() ? std::vector<uint8_t>() : EncodeAdpcm(line.samples.data(), line.samples.size(), 1);
        const size_t entry = kBankHeaderBytes + i * kBankEntryBytes;
        PutLe(bank, entry, NameKeyOf((line.name + ".WAV").c_str()), 4);
        PutLe(bank, entry + 4, line.rate, 2);
        PutLe(bank, entry + 6, static_cast<uint32_t>(line.envelope.size()), 2);
        PutLe(bank, entry + 8, static_cast<uint32_t>(bank.size()), 4);
        PutLe(bank, entry + 12, static_cast<uint32_t>(line.envelope.size() + blocks.size()), 4);
        bank.insert(bank.end(), line.envelope.begin(), line.envelope.end());
        bank.insert(bank.end(), blocks.begin(), blocks.end());
    }
    return bank;
}
