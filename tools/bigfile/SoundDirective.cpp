/*
 * Makes a SoundRecord from either a generated tone or a WAVE file, then serialises it and splits
 * the bytes between key and payload. The two makers share one contract: they fill the rate, the
 * format flags and the samples, or return false with what set. The name key and the looping flag
 * belong to both forms and are set by the caller, which touches its outputs only after a maker has
 * succeeded.
 */
#include "tools/bigfile/SoundDirective.h"

#include "tools/bigfile/BigFileManifest.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/NameKey_Z.h"
#include "tools/sound/SoundRecord.h"
#include "tools/sound/WavFileReader.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

constexpr uint8_t kSoundDirective16Bit = 0x1;
constexpr uint8_t kSoundDirectiveLooping = 0x2;
constexpr uint8_t kSoundDirectiveStereo = 0x4;
constexpr float kSoundDirectiveAmplitude = 12000.0f;

// The whole word must be one number within low and high, both included. An empty word fails
// because strtod then consumes nothing, "44100x" because text is left over, and a NaN because it
// compares false with both limits.
bool SoundDirectiveNumber(const std::string& word, double low, double high, double& value)
{
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return end != word.c_str() && *end == '\0' && value >= low && value <= high;
}

bool ToneRecord(const std::vector<std::string>& words, size_t count, SoundRecord& record, std::string& what)
{
    double rate = 0.0;
    double frequency = 0.0;
    double seconds = 0.0;
    if (count != 5 || !SoundDirectiveNumber(words[2], 1.0, 192000.0, rate) ||
        !SoundDirectiveNumber(words[3], 0.0, 96000.0, frequency) || !SoundDirectiveNumber(words[4], 0.0, 60.0, seconds)) {
        what = "sound tone takes a rate, a frequency and seconds";
        return false;
    }
    // The fraction is dropped before the samples are made, so the stored rate and the tone agree:
    // 22050.9 gives 22050 for both.
    record.sampleRate = static_cast<uint32_t>(rate);
    record.formatFlags = kSoundDirective16Bit;
    record.samples = MakeToneSamples(record.sampleRate, static_cast<float>(frequency), static_cast<float>(seconds),
                                     kSoundDirectiveAmplitude);
    return true;
}

bool WavRecord(const std::vector<std::string>& words, size_t count, const std::string& fileFolder,
               SoundRecord& record, std::string& what)
{
    if (count != 3) {
        what = "sound wav takes one file";
        return false;
    }
    if (!IsManifestFileName(words[2])) {
        what = "sound wav " + words[2] + ": a file name must stay inside the manifest's folder";
        return false;
    }
    const std::string path = fileFolder.empty() ? words[2] : fileFolder + "/" + words[2];
    std::ifstream file(path, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    WavFileContent wav;
    std::string why;
    // A file that did not open gives no bytes and is refused before ReadWavFile is called; why is
    // then empty and the general message is used.
    if (!file.is_open() || !ReadWavFile(bytes.data(), bytes.size(), wav, why)) {
        what = "sound wav " + path + ": " + (why.empty() ? "cannot read it" : why);
        return false;
    }
    record.sampleRate = wav.sampleRate;
    // A 16-bit stereo file gives 0x1 | 0x4 = 0x5, an 8-bit mono one 0.
    record.formatFlags = static_cast<uint8_t>((wav.bits == 16 ? kSoundDirective16Bit : 0) |
                                              (wav.channels == 2 ? kSoundDirectiveStereo : 0));
    record.samples = std::move(wav.samples);
    return true;
}

} // namespace

bool AppendSoundDirective(const std::vector<std::string>& words, const std::string& objectName,
                          const std::string& fileFolder, std::vector<uint8_t>& key, std::vector<uint8_t>& payload,
                          std::string& what)
{
    // A last word "loop" is taken as the option and left out of count, so the makers can test for
    // an exact number of words. "sound wav loop" therefore names no file (count 2), while "sound
    // wav loop loop" plays a file called loop (count 3).
    const bool loop = words.size() > 2 && words.back() == "loop";
    const size_t count = words.size() - (loop ? 1 : 0);
    SoundRecord record;
    record.nameKey = ComputeNameKey(0, objectName);
    // The last branch uses the comma operator to set the message and yield false in one
    // expression.
    const bool made = count >= 2 && words[1] == "tone"  ? ToneRecord(words, count, record, what)
                      : count >= 2 && words[1] == "wav" ? WavRecord(words, count, fileFolder, record, what)
                                                        : (what = "sound takes tone or wav", false);
    if (!made)
        return false;
    if (loop)
        record.formatFlags |= kSoundDirectiveLooping;
    std::vector<uint8_t> stored;
    ByteWriter writer(stored);
    record.Write(writer);
    // The header is the key part; what follows it is the payload.
    constexpr size_t kHeaderBytes = 14;
    // The record is written to a buffer of its own first, because Write puts out header and
    // samples in one run that is cut here at byte 14.
    key.insert(key.end(), stored.begin(), stored.begin() + kHeaderBytes);
    payload.insert(payload.end(), stored.begin() + kHeaderBytes, stored.end());
    return true;
}
