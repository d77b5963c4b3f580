#include "tools/movietool/MovieTool.h"

#include "platform/host/movie/OgvMovie.h"
#include "platform/host/movie/OgvWriter.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr const char* kMovieToolUsage =
    "usage: movietool build <script.txt> <movie.ogv>   encode a movie described in text\n"
    "       movietool info <movie.ogv>                 print a movie's size, rate, frames and tracks\n"
    "       movietool --help | -h                      this text\n"
    "A script has one directive a line ('#' starts a comment):\n"
    "  size <width> <height>                 picture size (1 to 4096)\n"
    "  rate <frames> [<seconds>]              frames per so many seconds (default 12 per 1)\n"
    "  quality <0-63>                         Theora quality (default 48)\n"
    "  soundrate <hz>                         rate of the sound tracks (default 44100)\n"
    "  track <hz> <amplitude>                 a sine tone track lasting the movie, one line per track\n"
    "  frames <count> solid <RRGGBB>\n"
    "  frames <count> bars <RRGGBB>...        vertical bars, left to right\n"
    "  frames <count> checker <cell> <RRGGBB> <RRGGBB>\n"
    "  frames <count> gradient <RRGGBB> <RRGGBB>   left to right\n";

bool ReadMovieToolFile(const std::string& path, std::string& out)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    out.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

void AddTones(const MovieScript& script, host::OgvWriter& writer)
{
    const double seconds = static_cast<double>(script.FrameCount()) * script.rateDiv / script.rate;
    const auto count = static_cast<size_t>(std::ceil(seconds * script.soundRate));
    std::vector<float> samples(count);
    for (size_t track = 0; track < script.tones.size(); ++track) {
        const MovieTone& tone = script.tones[track];
        for (size_t i = 0; i < count; ++i)
            samples[i] = tone.amplitude *
                         static_cast<float>(std::sin(6.283185307179586 * tone.hertz * static_cast<double>(i) / script.soundRate));
        writer.AddSound(static_cast<int>(track), samples.data(), samples.size());
    }
}

int BuildCommand(const std::string& source, const std::string& target, std::ostream& out, std::ostream& err)
{
    std::string text;
    if (!ReadMovieToolFile(source, text)) {
        err << "movietool: cannot read " << source << "\n";
        return 1;
    }
    MovieScript script;
    std::string error;
    std::vector<uint8_t> bytes;
    if (!script.Parse(text, error) || !BuildMovie(script, bytes, error)) {
        err << "movietool: " << source << ": " << error << "\n";
        return 1;
    }
    // Written beside the target first, so that a failed write never leaves half a movie behind.
    const std::string partial = target + ".tmp";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file) {
            err << "movietool: cannot write " << partial << "\n";
            return 1;
        }
    }
    if (std::rename(partial.c_str(), target.c_str()) != 0) {
        err << "movietool: cannot replace " << target << "\n";
        return 1;
    }
    out << target << ": " << script.width << "x" << script.height << ", " << script.FrameCount() << " frames, "
        << script.tones.size() << " tracks, " << bytes.size() << " bytes\n";
    return 0;
}

int InfoCommand(const std::string& source, std::ostream& out, std::ostream& err)
{
    std::string bytes;
    host::OgvMovie movie;
    if (!ReadMovieToolFile(source, bytes)) {
        err << "movietool: cannot read " << source << "\n";
        return 1;
    }
    if (!movie.Open(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        err << "movietool: " << source << ": " << movie.Error() << "\n";
        return 1;
    }
    out << "size " << movie.Width() << " " << movie.Height() << "\nrate " << movie.FrameRate() << " "
        << movie.FrameRateDiv() << "\nframes " << movie.FrameCount() << "\n";
    for (int track = 0; track < movie.TrackCount(); ++track)
        out << "track " << track << " " << movie.Track(track).rate << " Hz " << int{movie.Track(track).channels}
            << " channels " << movie.Track(track).FrameCount() << " samples\n";
    return 0;
}

} // namespace

bool BuildMovie(const MovieScript& script, std::vector<uint8_t>& bytes, std::string& error)
{
    host::OgvWriterSettings settings;
    settings.width = script.width;
    settings.height = script.height;
    settings.rate = script.rate;
    settings.rateDiv = script.rateDiv;
    settings.quality = script.quality;
    settings.trackCount = static_cast<int>(script.tones.size());
    settings.soundRate = script.soundRate;
    host::OgvWriter writer;
    if (!writer.Begin(settings)) {
        error = writer.Error();
        return false;
    }
    std::vector<uint8_t> pixels;
    for (const MovieFrameRun& run : script.runs) {
        script.Draw(run, pixels);
        for (uint32_t frame = 0; frame < run.count; ++frame)
            if (!writer.AddFrame(pixels.data(), script.width * 4)) {
                error = writer.Error();
                return false;
            }
    }
    AddTones(script, writer);
    if (!writer.Finish(bytes)) {
        error = writer.Error();
        return false;
    }
    return true;
}

int RunMovieTool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err)
{
    if (arguments.size() == 1 && (arguments[0] == "--help" || arguments[0] == "-h")) {
        out << kMovieToolUsage;
        return 0;
    }
    if (arguments.size() == 3 && arguments[0] == "build")
        return BuildCommand(arguments[1], arguments[2], out, err);
    if (arguments.size() == 2 && arguments[0] == "info")
        return InfoCommand(arguments[1], out, err);
    err << kMovieToolUsage;
    return 2;
}
