/*
 * Turns a list of command words into one finished action and an exit code. RunSoundTool handles
 * the help, tone and mix commands itself and hands other words to RunStreamSoundCommand. For tone
 * and mix, ParseSoundToolWords first splits the words into file names and numeric options, and the
 * command then reads each option with its own default. Failures travel as text in error beside a
 * false result, which RunSoundTool turns into the exit code.
 */
#include "tools/sndtool/SoundTool.h"

#include "tools/sndtool/SoundToolStreams.h"

#include "engine/kernel/SoundManager_Z.h"
#include "platform/host/audio/AudioMixer.h"
#include "platform/host/audio/WavFileWriter.h"
#include "platform/host/audio/WavSink.h"
#include "tools/sound/ToneSamples.h"
#include "tools/sound/WavFileReader.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

namespace {

// Names in files keep the order of the command line, which is how mix tells input from output.
// Option names in values have no leading dashes, and an option given twice keeps its last value.
struct SoundToolOptions {
    std::vector<std::string> files;
    std::map<std::string, double> values;
};

// Sorts the words after the command into files and "--name number" pairs. It stops at the first
// bad option, leaving what was gathered before it in options, so callers must not use options
// after false.
bool ParseSoundToolWords(const std::vector<std::string>& words, const std::vector<std::string>& allowed,
                         SoundToolOptions& options, std::string& error)
{
    for (size_t i = 1; i < words.size(); ++i) {
        // Only a double dash marks an option. A value such as -0.5 in "--pan -0.5" never reaches
        // this test, because the option before it consumes the word.
        if (words[i].rfind("--", 0) != 0) {
            options.files.push_back(words[i]);
            continue;
        }
        const std::string name = words[i].substr(2);
        bool known = false;
        for (const std::string& a : allowed)
            known = known || a == name;
        char* end = nullptr;
        const double value = i + 1 < words.size() ? std::strtod(words[i + 1].c_str(), &end) : 0.0;
        // The whole next word has to be a number: "440" passes, "440Hz" stops at the H and fails.
        // The test for a missing word comes before the two that use end, since end is still null
        // when the option is the last word.
        if (!known || i + 1 >= words.size() || end == words[i + 1].c_str() || *end != '\0') {
            error = ">? sndtool: \"" + words[i] + "\" needs a number or is not an option of " + words[0] + "\n";
            return false;
        }
        options.values[name] = value;
        // Steps over the value, so that the loop does not take it for a file name.
        ++i;
    }
    return true;
}

// A missing option and one set to the default value look the same to the caller.
double SoundToolValue(const SoundToolOptions& options, const std::string& name, double fallback)
{
    const auto found = options.values.find(name);
    return found == options.values.end() ? fallback : found->second;
}

// Builds the whole tone in memory, then writes it as 16-bit mono. The limits are checked first:
// they bound the sample memory, at most 600 s at 192000 Hz, and keep the amplitude within what 16
// bits hold.
bool WriteToneFile(const std::string& path, const SoundToolOptions& options, std::string& error)
{
    const double rate = SoundToolValue(options, "rate", 44100.0);
    const double seconds = SoundToolValue(options, "seconds", 1.0);
    const double amplitude = SoundToolValue(options, "amplitude", 12000.0);
    if (rate < 1.0 || rate > 192000.0 || seconds < 0.0 || seconds > 600.0 || amplitude < 0.0 || amplitude > 32767.0) {
        error = ">? sndtool tone: rate, seconds or amplitude out of range\n";
        return false;
    }
    // The fraction is dropped, so a rate of 22050.7 becomes 22050 both for the samples and for the
    // file's header.
    const auto sampleRate = static_cast<uint32_t>(rate);
    const std::vector<uint8_t> samples = MakeToneSamples(
        sampleRate, static_cast<float>(SoundToolValue(options, "frequency", 440.0)), static_cast<float>(seconds),
        static_cast<float>(amplitude));
    host::WavFileWriter writer;
    if (!writer.Begin(path, {sampleRate, 1, 16}) || !writer.Append(samples.data(), samples.size()) || !writer.Finish()) {
        error = ">? sndtool tone: cannot write " + path + "\n";
        return false;
    }
    return true;
}

// Loads the input into a mixer with a single voice, sets that voice up as the game would, and lets
// a WavSink pull the mixed output into the output file. The voice must be configured and playing
// before the sink advances, because the whole length is rendered in that one call.
bool MixFile(const std::string& in, const std::string& outPath, const SoundToolOptions& options, std::string& error)
{
    std::ifstream file(in, std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    WavFileContent wav;
    std::string why;
    // A file that did not open stops here. One that opened but is empty still has a good stream,
    // so it goes on to ReadWavFile.
    if (!file.good() && bytes.empty()) {
        error = ">? sndtool mix: cannot read " + in + "\n";
        return false;
    }
    if (!ReadWavFile(bytes.data(), bytes.size(), wav, why)) {
        error = ">? sndtool mix: " + in + ": " + why + "\n";
        return false;
    }
    host::AudioMixer mixer(1);
    const host::AudioFormat format{wav.sampleRate, static_cast<uint8_t>(wav.channels), static_cast<uint8_t>(wav.bits)};
    const int32_t buffer = mixer.CreateBuffer(format, wav.samples.data(), wav.samples.size());
    const double frequency = SoundToolValue(options, "frequency", wav.sampleRate);
    // Limits the number before the cast, since a double beyond the int32_t range has no defined
    // conversion. ClampFrequency then applies the engine's own range.
    const auto hz = static_cast<int32_t>(std::clamp(frequency, 0.0, 1e6));
    mixer.Duplicate(buffer, 0);
    // The same conversions as the game's per-frame push to its voices.
    mixer.SetVolume(0, SoundManager_Z::VolumeToCentibels(static_cast<float>(SoundToolValue(options, "volume", 1.0))));
    // Pan is applied to mono input alone; for a stereo file the option is accepted but has no
    // effect.
    if (wav.channels == 1)
        mixer.SetPan(0, SoundManager_Z::PanToCentibels(static_cast<float>(SoundToolValue(options, "pan", 0.0))));
    mixer.SetFrequency(0, static_cast<uint32_t>(SoundManager_Z::ClampFrequency(hz)));
    const double frames = static_cast<double>(wav.samples.size()) / format.BlockAlign();
    // Length follows the playback frequency, not the file's rate: 176400 bytes of 16-bit stereo
    // are 44100 frames, which last 1 s at 44100 Hz and 2 s at 22050 Hz.
    const double length = frames / SoundManager_Z::ClampFrequency(hz);
    const double seconds = SoundToolValue(options, "seconds", length);
    // The limit holds for the default length too, so an input that plays for more than 600 s needs
    // an explicit --seconds.
    if (seconds < 0.0 || seconds > 600.0) {
        error = ">? sndtool mix: seconds out of range\n";
        return false;
    }
    mixer.Play(0, false);
    host::WavSink sink(outPath);
    if (!sink.Open(mixer)) {
        error = ">? sndtool mix: cannot write " + outPath + "\n";
        return false;
    }
    sink.Advance(static_cast<float>(seconds));
    sink.Close();
    return true;
}

} // namespace

const char* SoundToolUsage()
{
    return "usage: sndtool tone OUT.wav [--frequency HZ] [--seconds S] [--rate HZ] [--amplitude A]\n"
           "       sndtool mix IN.wav OUT.wav [--volume V] [--pan P] [--frequency HZ] [--seconds S]\n"
           "tone writes a 16-bit mono sine tone (440 Hz, 1 s, 44100 Hz, amplitude 12000 by default).\n"
           "mix plays IN once on a voice of the game's mixer at volume V (0 to 1), pan P (-1 left to 1\n"
           "right), playback frequency HZ (the file's rate by default) for S seconds (its length by\n"
           "default) and writes the 44100 Hz 16-bit stereo output to OUT.\n"
           "       sndtool adpcm IN.wav OUT.AIF | adpcm tone SECONDS FREQUENCY RATE OUT.AIF\n"
           "       sndtool wav TEXT.txt OUT.wav\n"
           "       sndtool bank LIST.txt OUT.SDX\n"
           "       sndtool info FILE\n"
           "       sndtool decode IN.AIF OUT.wav | decode BANK.SDX NAME OUT.wav\n"
           "adpcm compresses a 16-bit WAV file (or a tone) into a raw compressed music file.\n"
           "wav writes a RIFF file from TEXT lines: rate HZ, channels N, tone SECONDS FREQUENCY,\n"
           "file IN.wav (16-bit, same rate and channels), cue LABEL SAMPLE.\n"
           "bank writes a sound bank from LIST lines: rate HZ, line \"NAME\" tone SECONDS FREQUENCY,\n"
           "line \"NAME\" file IN.wav (16-bit mono); envelopes are measured from the samples.\n"
           "info prints a WAV or raw compressed file's format, data offset and size, and markers.\n"
           "decode turns a raw compressed file or a bank line back into 16-bit PCM through the\n"
           "engine's decoder.\n";
}

// Each command leaves its text in out or error and prints nothing itself; the caller does the
// printing.
int RunSoundTool(const std::vector<std::string>& words, std::string& out, std::string& error)
{
    // The empty list is tested first because words[0] does not exist then. Asking for help
    // succeeds and answers in out, while giving no command is a failure that shows the same usage
    // in error.
    if (words.empty() || words[0] == "--help" || words[0] == "-h") {
        if (words.empty()) {
            error = std::string(">? sndtool: no command\n") + SoundToolUsage();
            return kSoundToolFailed;
        }
        out = SoundToolUsage();
        return kSoundToolOk;
    }
    SoundToolOptions options;
    if (words[0] == "tone") {
        if (!ParseSoundToolWords(words, {"frequency", "seconds", "rate", "amplitude"}, options, error))
            return kSoundToolFailed;
        if (options.files.size() != 1) {
            error = ">? sndtool tone: needs one output file\n";
            return kSoundToolFailed;
        }
        return WriteToneFile(options.files[0], options, error) ? kSoundToolOk : kSoundToolFailed;
    }
    if (words[0] == "mix") {
        if (!ParseSoundToolWords(words, {"volume", "pan", "frequency", "seconds"}, options, error))
            return kSoundToolFailed;
        if (options.files.size() != 2) {
            error = ">? sndtool mix: needs an input and an output file\n";
            return kSoundToolFailed;
        }
        return MixFile(options.files[0], options.files[1], options, error) ? kSoundToolOk : kSoundToolFailed;
    }
    // The exit code alone cannot tell a stream command that failed from a word that is no command,
    // since both give kSoundToolFailed. The flag does, and so keeps the command's own error from
    // being replaced by the one below.
    bool handled = false;
    const int streamed = RunStreamSoundCommand(words, out, error, handled);
    if (handled)
        return streamed;
    error = ">? sndtool: unknown command \"" + words[0] + "\"\n" + SoundToolUsage();
    return kSoundToolFailed;
}
