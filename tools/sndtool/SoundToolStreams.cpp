/*
 * Converts between PCM samples, raw compressed music files, cue WAV files and sound banks, one
 * command per call. RunStreamSoundCommand picks the command by its first word. The writing
 * commands gather interleaved 16-bit samples through ReadPcm16 or AppendTone, build the complete
 * output in memory and only then replace the target file, so bad input leaves an existing target
 * untouched. The decode command goes the other way through DecodeRange and WritePcm. No state is
 * kept between calls.
 */
#include "tools/sndtool/SoundToolStreams.h"

#include "engine/kernel/ByteWriter.h"
#include "engine/kernel/File_Z.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/io/ReplaceWholeFile.h"
#include "platform/host/audio/WavFileWriter.h"
#include "platform/resources/AdpcmDecoder.h"
#include "platform/resources/SoundBankDirectory.h"
#include "platform/resources/WaveInfo.h"
#include "tools/sndtool/SoundTool.h"
#include "tools/sound/AdpcmEncoder.h"
#include "tools/sound/SoundBankWriter.h"
#include "tools/sound/WavCueWriter.h"
#include "tools/sound/WavFileReader.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The limit is per tone, not per file: a text with several tone lines can add up to more.
constexpr double kMaxToneSeconds = 600.0;

// An empty file counts as read and gives true with no bytes, so callers that need content check
// for it.
bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// 16-bit samples of a WAV file with the channel count asked for (0: the file's own).
bool ReadPcm16(const std::string& path, uint16_t channels, std::vector<int16_t>& samples, uint32_t& rate,
               std::string& why)
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        why = "cannot read " + path;
        return false;
    }
    WavFileContent wav;
    if (!ReadWavFile(bytes.data(), bytes.size(), wav, why))
        return false;
    // A channels value of 0 accepts whatever the file has. The caller is not told the count it
    // got, so one that passes 0 must find it out separately.
    if (wav.bits != 16 || (channels != 0 && wav.channels != channels)) {
        why = path + " is not 16-bit with the channels asked for";
        return false;
    }
    samples.resize(wav.samples.size() / 2);
    // Joins two bytes, low one first: 0x34 0x12 gives 0x1234, and 0xFF 0xFF gives 65535, which the
    // cast turns into -1.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(wav.samples[2 * i] | wav.samples[2 * i + 1] << 8);
    rate = wav.sampleRate;
    return true;
}

// Adds a sine tone behind the samples already there, with the same value in each channel of a
// frame. The phase starts at zero on each call, so two tones in a row do not join smoothly. On
// false nothing has been added.
bool AppendTone(std::vector<int16_t>& samples, uint32_t rate, uint16_t channels, double seconds, double frequency)
{
    // Written as negated range tests so that a NaN, which fails each comparison, is refused as
    // well.
    if (!(seconds >= 0.0 && seconds <= kMaxToneSeconds) || !(frequency >= 0.0 && frequency < rate))
        return false;
    // A part of a frame is dropped: 0.5 s at 22050 Hz gives 11025 frames, which in stereo are
    // 22050 samples.
    const auto frames = static_cast<size_t>(seconds * rate);
    for (size_t f = 0; f < frames; ++f) {
        const auto value = static_cast<int16_t>(9000.0 * std::sin(2.0 * M_PI * frequency * static_cast<double>(f) / rate));
        for (uint16_t c = 0; c < channels; ++c)
            samples.push_back(value);
    }
    return true;
}

// One byte of loudness per 1/30 s: the peak of that slice on a 0-to-255 scale.
std::vector<uint8_t> EnvelopeOf(const std::vector<int16_t>& samples, uint32_t rate)
{
    // At 22050 Hz a slice is 735 samples. For a rate below 30 the division gives 0, and without
    // the minimum of 1 the loop below would never advance.
    const size_t slice = std::max<size_t>(1, rate / 30);
    std::vector<uint8_t> envelope;
    for (size_t start = 0; start < samples.size(); start += slice) {
        int peak = 0;
        // The last slice may be shorter than the others and still gets its byte. Widening to int
        // before abs matters for -32768, whose positive value does not fit in 16 bits.
        for (size_t i = start; i < std::min(samples.size(), start + slice); ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        // A peak of 9000, the height of the tones made here, gives 9000 * 255 / 32767 = 70. Full
        // scale gives 255.
        envelope.push_back(static_cast<uint8_t>(std::min(255, peak * 255 / 32767)));
    }
    return envelope;
}

// The words of a text line; a word in double quotes may hold blanks.
std::vector<std::string> SplitLine(const std::string& line)
{
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        // A carriage return counts as a blank, so texts with Windows line ends read the same.
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        // A # starts a comment only where a word would begin: "a #b" gives one word, while "a#b"
        // stays whole.
        if (i >= line.size() || line[i] == '#')
            break;
        std::string word;
        if (line[i] == '"') {
            const size_t end = line.find('"', i + 1);
            // Without a closing quote the word runs to the end of the line. The quotes themselves
            // are left out, and "" gives an empty word, which callers have to expect.
            word = line.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? line.size() : end + 1;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                word += line[i++];
        }
        words.push_back(word);
    }
    return words;
}

// The whole word must be a finite number, so "12x", "inf" and an empty word fail. The value is
// overwritten even on false, so it counts only after a true result.
bool ToNumber(const std::string& text, double& value)
{
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && *end == '\0' && std::isfinite(value);
}

// Keeps the slash, so a file name can be appended directly: "snd/list.txt" gives "snd/". A path
// without a slash gives an empty folder, which leaves names relative to the working directory.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// "adpcm IN.wav OUT.AIF" or "adpcm tone SECONDS FREQUENCY RATE OUT.AIF".
int RunAdpcm(const std::vector<std::string>& words, std::string& error)
{
    std::vector<int16_t> samples;
    uint32_t rate = 0;
    uint16_t channels = 1;
    std::string why;
    std::string outPath;
    double seconds = 0.0;
    double frequency = 0.0;
    double toneRate = 0.0;
    // Six words with a malformed number or a rate outside 1000 to 96000 fall through to the usage
    // error below; a bad duration or frequency gets the "out of range" message from AppendTone's
    // result.
    if (words.size() == 6 && words[1] == "tone" && ToNumber(words[2], seconds) && ToNumber(words[3], frequency) &&
        ToNumber(words[4], toneRate) && toneRate >= 1000.0 && toneRate <= 96000.0) {
        rate = static_cast<uint32_t>(toneRate);
        if (!AppendTone(samples, rate, 1, seconds, frequency)) {
            error = ">? sndtool adpcm: tone out of range\n";
            return kSoundToolFailed;
        }
        outPath = words[5];
    } else if (words.size() == 3) {
        if (!ReadPcm16(words[1], 0, samples, rate, why)) {
            error = ">? sndtool adpcm: " + why + "\n";
            return kSoundToolFailed;
        }
        // The file is parsed a second time for its channel count, which ReadPcm16 does not hand
        // back. The count is needed to split the interleaved samples into frames.
        std::vector<uint8_t> bytes;
        ReadWholeFile(words[1], bytes);
        WavFileContent wav;
        ReadWavFile(bytes.data(), bytes.size(), wav, why);
        channels = wav.channels;
        outPath = words[2];
    } else {
        error = ">? sndtool adpcm: needs IN.wav OUT.AIF, or tone SECONDS FREQUENCY RATE OUT.AIF\n";
        return kSoundToolFailed;
    }
    // The encoder takes frames, not samples: 2000 stereo samples are 1000 frames.
    const size_t frames = samples.size() / channels;
    if (frames == 0) {
        error = ">? sndtool adpcm: no samples\n";
        return kSoundToolFailed;
    }
    const AdpcmWaveFormat format = AdpcmWaveFormat::Make(channels, rate);
    std::vector<uint8_t> file;
    // The fields come to 2 + 2 + 4 + 4 + 2 + 2 + 2 + 2 = 20 bytes, and the compressed blocks
    // follow at once. RunDecode skips the same 20 bytes, so a change to this layout has to be made
    // there too.
    ByteWriter header(file);
    header.WriteU16(format.formatTag);
    header.WriteU16(format.channels);
    header.WriteU32(format.samplesPerSec);
    header.WriteU32(format.avgBytesPerSec);
    header.WriteU16(format.blockAlign);
    header.WriteU16(format.bitsPerSample);
    header.WriteU16(format.extraSize);
    header.WriteU16(format.samplesPerBlock);
    const std::vector<uint8_t> blocks = EncodeAdpcm(samples.data(), frames, channels);
    file.insert(file.end(), blocks.begin(), blocks.end());
    if (!ReplaceWholeFile(outPath, file)) {
        error = ">? sndtool adpcm: " + CannotWriteText(outPath) + "\n";
        return kSoundToolFailed;
    }
    return kSoundToolOk;
}

// "wav TEXT.txt OUT.wav": lines "rate HZ", "channels N", "tone SECONDS FREQUENCY", "file IN.wav"
// (relative to the text's folder) and "cue LABEL SAMPLE".
int RunWav(const std::vector<std::string>& words, std::string& error)
{
    // The count is tested before words[1] is touched, because the command may have come without
    // arguments.
    std::ifstream text(words.size() == 3 ? words[1] : std::string());
    if (words.size() != 3 || !text) {
        error = ">? sndtool wav: needs a readable TEXT.txt and OUT.wav\n";
        return kSoundToolFailed;
    }
    WavCueFile wav;
    std::vector<int16_t> samples;
    std::string line;
    int number = 0;
    while (std::getline(text, line)) {
        ++number;
        const std::vector<std::string> w = SplitLine(line);
        double a = 0.0;
        double b = 0.0;
        std::string why;
        // From here a branch clears ok when its line is bad. The rate and channels branches do all
        // their checks in the condition, so a wrong value there ends in the last else.
        bool ok = !w.empty();
        if (w.empty())
            continue;
        // Rate and channels are accepted only while there are no samples, because samples already
        // gathered were made for the earlier values and would play at the wrong speed or be split
        // wrongly.
        if (w[0] == "rate" && w.size() == 2 && ToNumber(w[1], a) && a >= 1000.0 && a <= 96000.0 && samples.empty())
            wav.sampleRate = static_cast<uint32_t>(a);
        else if (w[0] == "channels" && w.size() == 2 && (w[1] == "1" || w[1] == "2") && samples.empty())
            wav.channels = static_cast<uint16_t>(w[1][0] - '0');
        else if (w[0] == "tone" && w.size() == 3 && ToNumber(w[1], a) && ToNumber(w[2], b))
            ok = AppendTone(samples, wav.sampleRate, wav.channels, a, b);
        else if (w[0] == "file" && w.size() == 2) {
            std::vector<int16_t> more;
            uint32_t rate = 0;
            // Nothing is resampled: the input must already have the rate and channel count in
            // force at this line.
            ok = ReadPcm16(FolderOf(words[1]) + w[1], wav.channels, more, rate, why) && rate == wav.sampleRate;
            samples.insert(samples.end(), more.begin(), more.end());
        } else if (w[0] == "cue" && w.size() == 3 && ToNumber(w[2], a) && a >= 0.0 && a < 4294967295.0) {
            // Cue and label are tied by this shared id, which counts from 1 in the order of the
            // cue lines. The sample position is not compared with the length of the data, and the
            // bound above keeps it within 32 bits.
            const auto id = static_cast<uint32_t>(wav.cues.size() + 1);
            wav.cues.push_back({id, static_cast<uint32_t>(a)});
            wav.labels.push_back({id, w[1]});
        } else
            ok = false;
        if (!ok) {
            error = ">? sndtool wav: " + words[1] + " line " + std::to_string(number) + ": " +
                    (why.empty() ? "not understood" : why) + "\n";
            return kSoundToolFailed;
        }
    }
    // The samples are copied byte for byte as they lie in memory, which gives the low-byte-first
    // order of a WAV file on a little-endian host.
    const auto* bytes = reinterpret_cast<const uint8_t*>(samples.data());
    wav.data.assign(bytes, bytes + samples.size() * 2);
    if (!ReplaceWholeFile(words[2], wav.Write())) {
        error = ">? sndtool wav: " + CannotWriteText(words[2]) + "\n";
        return kSoundToolFailed;
    }
    return kSoundToolOk;
}

// "bank LIST.txt OUT.SDX": lines "rate HZ" and "line NAME tone SECONDS FREQUENCY" or
// "line NAME file IN.wav" (16-bit mono); each line's envelope is measured from its samples.
int RunBank(const std::vector<std::string>& words, std::string& error)
{
    std::ifstream text(words.size() == 3 ? words[1] : std::string());
    if (words.size() != 3 || !text) {
        error = ">? sndtool bank: needs a readable LIST.txt and OUT.SDX\n";
        return kSoundToolFailed;
    }
    std::vector<SoundBankLine> lines;
    uint32_t rate = 22050;
    std::string line;
    int number = 0;
    while (std::getline(text, line)) {
        ++number;
        const std::vector<std::string> w = SplitLine(line);
        if (w.empty())
            continue;
        double a = 0.0;
        double b = 0.0;
        std::string why;
        bool ok = true;
        // The upper limit is 65535 because a bank entry stores its rate in 16 bits. Unlike in
        // RunWav, the rate may change between lines and holds for the tone lines that follow.
        if (w[0] == "rate" && w.size() == 2 && ToNumber(w[1], a) && a >= 1000.0 && a <= 65535.0) {
            rate = static_cast<uint32_t>(a);
        } else if (w[0] == "line" && w.size() >= 4 && !w[1].empty()) {
            SoundBankLine entry;
            entry.name = w[1];
            entry.rate = static_cast<uint16_t>(rate);
            // A tone keeps the current rate, while a file line replaces this with the file's own,
            // so one bank can mix rates. The entry's rate and its envelope slices both follow the
            // final value.
            uint32_t fileRate = rate;
            if (w[2] == "tone" && w.size() == 5 && ToNumber(w[3], a) && ToNumber(w[4], b))
                ok = AppendTone(entry.samples, rate, 1, a, b);
            else if (w[2] == "file" && w.size() == 4)
                ok = ReadPcm16(FolderOf(words[1]) + w[3], 1, entry.samples, fileRate, why) && fileRate <= 65535;
            else
                ok = false;
            entry.rate = static_cast<uint16_t>(fileRate);
            entry.envelope = EnvelopeOf(entry.samples, fileRate);
            // An entry is added even when its line failed, but the check below then returns before
            // the bank is written.
            lines.push_back(std::move(entry));
        } else {
            ok = false;
        }
        if (!ok) {
            error = ">? sndtool bank: " + words[1] + " line " + std::to_string(number) + ": " +
                    (why.empty() ? "not understood" : why) + "\n";
            return kSoundToolFailed;
        }
    }
    const std::vector<uint8_t> bank = WriteSoundBank(lines);
    // An empty result is how WriteSoundBank reports lines it cannot store, and in that case the
    // target file is not touched.
    if (bank.empty() || !ReplaceWholeFile(words[2], bank)) {
        error = ">? sndtool bank: cannot write " + words[2] + " (too many lines or envelopes too long?)\n";
        return kSoundToolFailed;
    }
    return kSoundToolOk;
}

// Tries the file as a WAV first and as a raw compressed file second. False covers a file that
// cannot be opened, an empty one and one that neither reader accepts.
bool ReadInfoOf(const std::string& path, WaveInfo& info)
{
    File_Z file(GetPlatformFile());
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes) || bytes.empty())
        return false;
    file.Open(static_cast<uint32_t>(bytes.size()), 0, path.c_str(), bytes.data());
    if (ReadWaveInfo(file, info))
        return true;
    // The first reader has moved the read position, and the raw header sits at the very start of
    // the file.
    file.SeekFromStart(0);
    return ReadRawAdpcmInfo(file, info);
}

int RunInfo(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    WaveInfo info;
    if (words.size() != 2 || !ReadInfoOf(words[1], info)) {
        error = ">? sndtool info: needs a readable WAV or raw compressed file\n";
        return kSoundToolFailed;
    }
    // The buffer is reused for each marker line, and snprintf cuts text that would not fit.
    char text[256];
    std::snprintf(text, sizeof text, "format 0x%X channels %u rate %u bits %u align %u\ndata offset %u size %u\n",
                  info.formatTag, info.channels, info.samplesPerSec, info.bitsPerSample, info.blockAlign,
                  info.dataOffset, info.dataSize);
    out += text;
    for (const WaveMarker& marker : info.markers) {
        std::snprintf(text, sizeof text, "marker 0x%08X at %d\n", marker.labelKey, marker.position);
        out += text;
    }
    return kSoundToolOk;
}

// Append counts in bytes, hence twice the number of samples. The first step that fails skips the
// rest and makes the result false.
bool WritePcm(const std::string& path, const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels)
{
    host::WavFileWriter writer;
    return writer.Begin(path, {rate, static_cast<uint8_t>(channels), 16}) &&
           writer.Append(reinterpret_cast<const uint8_t*>(samples.data()), samples.size() * 2) && writer.Finish();
}

// Decodes a run of compressed blocks into interleaved samples. InitDecoder has to succeed first,
// since the block size that divides the data comes from the codec it sets up.
bool DecodeRange(const uint8_t* data, size_t size, uint16_t channels, uint32_t rate, std::vector<int16_t>& samples)
{
    AdpcmCodec codec;
    if (!InitDecoder(codec, AdpcmWaveFormat::Make(channels, rate)))
        return false;
    // Only whole blocks are decoded and a remainder is ignored: if a block took 36 bytes, 100
    // bytes would give 2 blocks and leave 28 unused.
    const auto blocks = static_cast<uint32_t>(size / codec.format.blockAlign);
    // The output is sized before decoding, as DecodeBlocks writes through a bare pointer: blocks
    // times samples per block times channels.
    samples.assign(static_cast<size_t>(blocks) * AdpcmCodec::kSamplesPerBlock * channels, 0);
    return DecodeBlocks(codec, data, samples.data(), blocks);
}

// "decode IN.AIF OUT.wav" or "decode BANK.SDX NAME OUT.wav".
int RunDecode(const std::vector<std::string>& words, std::string& error)
{
    std::vector<uint8_t> bytes;
    // The number of words alone decides the form, three for a raw file and four for a bank line;
    // the file's content or extension plays no part.
    if ((words.size() != 3 && words.size() != 4) || !ReadWholeFile(words[1], bytes)) {
        error = ">? sndtool decode: needs IN.AIF OUT.wav or BANK.SDX NAME OUT.wav\n";
        return kSoundToolFailed;
    }
    std::vector<int16_t> samples;
    uint32_t rate = 0;
    uint16_t channels = 1;
    if (words.size() == 3) {
        if (bytes.size() < AdpcmWaveFormat::kStoredBytes) {
            error = ">? sndtool decode: " + words[1] + " is too short\n";
            return kSoundToolFailed;
        }
        const AdpcmWaveFormat format = AdpcmWaveFormat::Read(bytes.data());
        rate = format.samplesPerSec;
        channels = format.channels;
        // Only the rate and channel count are taken from the header, and DecodeRange builds the
        // rest of the format anew from them. The data starts behind the 20 bytes that RunAdpcm
        // writes.
        if (!DecodeRange(bytes.data() + 20, bytes.size() - 20, channels, rate, samples)) {
            error = ">? sndtool decode: " + words[1] + " is not a raw compressed file the engine decodes\n";
            return kSoundToolFailed;
        }
    } else {
        SoundBankDirectory bank;
        const SoundBankDirectory::Entry* line = nullptr;
        // Find runs only if Read succeeded, so line is set whenever this test is passed. It points
        // to an entry of the bank, which therefore has to stay alive until the decoding below is
        // done.
        if (!bank.Read(bytes.data(), static_cast<uint32_t>(std::min<size_t>(bytes.size(), UINT32_MAX)), bytes.size()) ||
            !(line = bank.Find(words[2].c_str()))) {
            error = ">? sndtool decode: no line \"" + words[2] + "\" in " + words[1] + "\n";
            return kSoundToolFailed;
        }
        rate = line->rate;
        // A line's bytes hold its envelope first and its blocks after it, and size covers both:
        // with size 1000 and a 30-byte envelope, the blocks start 30 bytes past the offset and
        // take 970. Bank lines are decoded as mono.
        if (!DecodeRange(bytes.data() + line->offset + line->envelopeBytes, line->size - line->envelopeBytes, 1, rate,
                         samples)) {
            error = ">? sndtool decode: the line does not decode\n";
            return kSoundToolFailed;
        }
    }
    const std::string& outPath = words.back();
    if (!WritePcm(outPath, samples, rate, channels)) {
        error = ">? sndtool decode: cannot write " + outPath + "\n";
        return kSoundToolFailed;
    }
    return kSoundToolOk;
}

} // namespace

// Expects at least one word, as RunSoundTool ensures. The flag handled is true as soon as the
// command is known, even if it then fails. Only the info command answers in out; the others write
// files and report through error.
int RunStreamSoundCommand(const std::vector<std::string>& words, std::string& out, std::string& error, bool& handled)
{
    handled = true;
    if (words[0] == "adpcm")
        return RunAdpcm(words, error);
    if (words[0] == "wav")
        return RunWav(words, error);
    if (words[0] == "bank")
        return RunBank(words, error);
    if (words[0] == "info")
        return RunInfo(words, out, error);
    if (words[0] == "decode")
        return RunDecode(words, error);
    handled = false;
    return kSoundToolFailed;
}
