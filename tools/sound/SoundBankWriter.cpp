/*
 * Builds a bank in memory in one pass: the header and a zeroed entry table come first, then each
 * line's data is appended and its entry filled in. The lines are checked before anything is built,
 * so a refusal leaves no partial bank.
 */
#include "tools/sound/SoundBankWriter.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"
#include "tools/sound/AdpcmEncoder.h"

namespace {

constexpr size_t kBankHeaderBytes = 16;
constexpr size_t kBankEntryBytes = 16;
constexpr size_t kBankMaxLines = 1023;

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
    ByteWriter(bank.data() + 4, 4).WriteU32(static_cast<uint32_t>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        const SoundBankLine& line = lines[i];
        const std::vector<uint8_t> blocks =
            line.samples.empty() ? std::vector<uint8_t>() : EncodeAdpcm(line.samples.data(), line.samples.size(), 1);
        // The entry is written before the inserts below, which may move the bank's memory and
        // leave this writer pointing at the old place. The bank's size at this point is the line's
        // offset: with two lines the first starts at 16 + 2 * 16 = 48.
        ByteWriter entry(bank.data() + kBankHeaderBytes + i * kBankEntryBytes, kBankEntryBytes);
        entry.WriteU32(NameKeyOf((line.name + ".WAV").c_str()));
        entry.WriteU16(line.rate);
        entry.WriteU16(static_cast<uint16_t>(line.envelope.size()));
        entry.WriteU32(static_cast<uint32_t>(bank.size()));
        entry.WriteU32(static_cast<uint32_t>(line.envelope.size() + blocks.size()));
        bank.insert(bank.end(), line.envelope.begin(), line.envelope.end());
        bank.insert(bank.end(), blocks.begin(), blocks.end());
    }
    return bank;
}
