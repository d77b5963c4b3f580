#include "tools/movietool/MovieScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {

std::vector<std::string_view> MovieScriptWords(std::string_view line)
{
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r'))
            ++at;
        const size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r')
            ++at;
        if (at > start)
            words.push_back(line.substr(start, at - start));
    }
    return words;
}

bool MovieScriptNumber(std::string_view word, uint32_t low, uint32_t high, uint32_t& out)
{
    uint32_t value = 0;
    const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (fault != std::errc{} || end != word.data() + word.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

bool MovieScriptFloat(std::string_view word, float low, float high, float& out)
{
    // std::from_chars for floats follows the "C" rules whatever the locale.
    float value = 0.0f;
    const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (fault != std::errc{} || end != word.data() + word.size() || !(value >= low && value <= high))
        return false;
    out = value;
    return true;
}

bool MovieScriptColour(std::string_view word, uint32_t& out)
{
    if (word.size() != 6)
        return false;
    uint32_t value = 0;
    const auto [end, fault] = std::from_chars(word.data(), word.data() + 6, value, 16);
    if (fault != std::errc{} || end != word.data() + 6)
        return false;
    out = value;
    return true;
}

bool ParseMovieRun(const std::vector<std::string_view>& words, MovieFrameRun& run)
{
    if (words.size() < 3 || !MovieScriptNumber(words[1], 1, 100000, run.count))
        return false;
    size_t firstColour = 3;
    size_t colourCount = 0;
    if (words[2] == "solid") {
        run.pattern = MovieFrameRun::Pattern::Solid;
        colourCount = 1;
    } else if (words[2] == "bars") {
        run.pattern = MovieFrameRun::Pattern::Bars;
        colourCount = words.size() - 3;
    } else if (words[2] == "checker") {
        run.pattern = MovieFrameRun::Pattern::Checker;
        if (words.size() < 4 || !MovieScriptNumber(words[3], 1, 4096, run.cell))
            return false;
        firstColour = 4;
        colourCount = 2;
    } else if (words[2] == "gradient") {
        run.pattern = MovieFrameRun::Pattern::Gradient;
        colourCount = 2;
    } else {
        return false;
    }
    if (colourCount == 0 || words.size() != firstColour + colourCount)
        return false;
    for (size_t i = firstColour; i < words.size(); ++i) {
        uint32_t colour = 0;
        if (!MovieScriptColour(words[i], colour))
            return false;
        run.colours.push_back(colour);
    }
    return true;
}

uint8_t MovieChannel(uint32_t colour, int shift)
{
    return static_cast<uint8_t>(colour >> shift & 0xFF);
}

} // namespace

bool MovieScript::Parse(std::string_view text, std::string& error)
{
    MovieScript parsed;
    size_t lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        const std::vector<std::string_view> words = MovieScriptWords(line);
        if (words.empty())
            continue;
        const std::string_view key = words[0];
        bool good = false;
        uint32_t value = 0;
        if (key == "size") {
            good = words.size() == 3 && MovieScriptNumber(words[1], 1, 4096, parsed.width) &&
                   MovieScriptNumber(words[2], 1, 4096, parsed.height);
        } else if (key == "rate") {
            good = (words.size() == 2 || words.size() == 3) && MovieScriptNumber(words[1], 1, 1000, parsed.rate) &&
                   (words.size() == 2 || MovieScriptNumber(words[2], 1, 1000, parsed.rateDiv));
        } else if (key == "quality") {
            good = words.size() == 2 && MovieScriptNumber(words[1], 0, 63, value);
            parsed.quality = static_cast<int>(value);
        } else if (key == "soundrate") {
            good = words.size() == 2 && MovieScriptNumber(words[1], 8000, 96000, parsed.soundRate);
        } else if (key == "track") {
            MovieTone tone;
            good = words.size() == 3 && parsed.tones.size() < 8 && MovieScriptFloat(words[1], 0.0f, 20000.0f, tone.hertz) &&
                   MovieScriptFloat(words[2], 0.0f, 1.0f, tone.amplitude);
            parsed.tones.push_back(tone);
        } else if (key == "frames") {
            MovieFrameRun run;
            good = ParseMovieRun(words, run);
            parsed.runs.push_back(std::move(run));
        }
        if (!good) {
            std::ostringstream message;
            message << "line " << lineNumber << ": bad directive \"" << line << "\"";
            error = message.str();
            return false;
        }
    }
    if (parsed.runs.empty()) {
        error = "no frames";
        return false;
    }
    *this = std::move(parsed);
    return true;
}

uint32_t MovieScript::FrameCount() const
{
    uint32_t count = 0;
    for (const MovieFrameRun& run : runs)
        count += run.count;
    return count;
}

void MovieScript::Draw(const MovieFrameRun& run, std::vector<uint8_t>& pixels) const
{
    pixels.assign(size_t{width} * height * 4, 255);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint32_t colour = run.colours.front();
            switch (run.pattern) {
            case MovieFrameRun::Pattern::Solid:
                break;
            case MovieFrameRun::Pattern::Bars:
                colour = run.colours[size_t{x} * run.colours.size() / width];
                break;
            case MovieFrameRun::Pattern::Checker:
                colour = run.colours[((x / run.cell) + (y / run.cell)) % 2];
                break;
            case MovieFrameRun::Pattern::Gradient: {
                const float t = width > 1 ? static_cast<float>(x) / static_cast<float>(width - 1) : 0.0f;
                uint32_t mixed = 0;
                for (int shift = 0; shift < 24; shift += 8) {
                    const float a = MovieChannel(run.colours[0], shift);
                    const float b = MovieChannel(run.colours[1], shift);
                    mixed |= static_cast<uint32_t>(std::lround(a + (b - a) * t)) << shift;
                }
                colour = mixed;
                break;
            }
            }
            uint8_t* pixel = &pixels[(size_t{y} * width + x) * 4];
            pixel[0] = MovieChannel(colour, 0);
            pixel[1] = MovieChannel(colour, 8);
            pixel[2] = MovieChannel(colour, 16);
        }
    }
}
