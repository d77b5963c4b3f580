/*
 * Turns the text of effect scripts into checked lines of a keyword, an optional word and numbers.
 * A constexpr table for each script type gives the keywords and their number counts; FxReadLines
 * applies it, and the Read methods then test what a table cannot express, such as curve names or
 * references to earlier lines. Code that runs the lines can index the numbers directly because of
 * these checks. Each Read works on local data and assigns its members after the last check, so a
 * refused text leaves the object unchanged and error tells why.
 */
#include "tools/weather/FxEmitterScripts.h"

#include "game/weather/SpecialEffectsParticle_G.h"
#include "tools/weather/FxKeywordLines.h"

#include <cmath>
#include <sstream>

namespace {

// None refuses anything that is not a number, Required wants one word ahead of the numbers, and
// Optional lets a word stand first or after one number.
enum class FxScriptWord : uint8_t { None, Required, Optional };

/// A keyword: how many numbers it takes, its word, and the range of its numbers when they must be
/// whole (integerMax below 0: any finite number).
struct FxScriptKeyword {
    const char* name;
    // Both counts are inclusive; equal values demand an exact count.
    uint8_t minNumbers;
    uint8_t maxNumbers;
    FxScriptWord word;
    // The whole-number range covers all numbers of the line, so a keyword that mixes a frame with
    // coordinates cannot use it and has its frame checked separately.
    double integerMin;
    double integerMax;
};

// Switches off the whole-number test, including integerMin: the 0 beside it in the tables is no
// lower limit, and "velocity" may take negative numbers.
constexpr double kFxAny = -1.0;
// The highest frame a line may name, itself included. FxCheckPathLine writes the number out in its
// message, so the two change together.
constexpr double kFxFrames = 1000000.0;

// ApplyConfigLine indexes the numbers by these counts without checking them. Six numbers are two
// vectors, eight are two colours of four parts. The upper limits also keep values within the
// integer types they are cast to, such as 255 for the uint8_t of "flags".
constexpr FxScriptKeyword kFxConfigKeywords[] = {
    {"kind", 0, 0, FxScriptWord::Required, 0, kFxAny},
    {"layer", 1, 1, FxScriptWord::None, 0, 255},
    {"spawnmode", 1, 1, FxScriptWord::None, 0, 0xFFFF},
    {"autostop", 1, 1, FxScriptWord::None, 0, 3},
    {"flags", 1, 1, FxScriptWord::None, 0, 255},
    {"motion", 1, 1, FxScriptWord::None, 0, 4},
    {"drawflags", 1, 1, FxScriptWord::None, 0, 0xFFFF},
    {"material", 1, 1, FxScriptWord::None, -1, 1000},
    {"perspawn", 1, 1, FxScriptWord::None, 0, 100},
    {"handover", 1, 1, FxScriptWord::None, 0, 1},
    {"maxtime", 1, 1, FxScriptWord::None, 0, kFxAny},
    {"maxcount", 1, 1, FxScriptWord::None, -1000000, 1000000},
    {"opacity", 0, 1, FxScriptWord::Required, 0, 0xFFFF},
    {"sizecurve", 0, 1, FxScriptWord::Required, 0, 0xFFFF},
    {"interval", 2, 2, FxScriptWord::None, 0, kFxAny},
    {"step", 2, 2, FxScriptWord::None, 0, kFxAny},
    {"size", 2, 2, FxScriptWord::None, 0, kFxAny},
    {"life", 2, 2, FxScriptWord::None, 0, kFxAny},
    {"rotation", 2, 2, FxScriptWord::None, 0, kFxAny},
    {"rotationspeed", 2, 2, FxScriptWord::None, 0, kFxAny},
    {"ribbonlength", 2, 2, FxScriptWord::None, 0, kFxAny},
    {"velocity", 6, 6, FxScriptWord::None, 0, kFxAny},
    {"acceleration", 6, 6, FxScriptWord::None, 0, kFxAny},
    {"offset", 6, 6, FxScriptWord::None, 0, kFxAny},
    {"colour", 8, 8, FxScriptWord::None, 0, kFxAny},
};

// The frame comes first; "camera FRAME none" takes the word instead of a position.
constexpr FxScriptKeyword kFxPathKeywords[] = {
    {"camera", 1, 4, FxScriptWord::Optional, 0, kFxAny},
    {"emitter", 4, 4, FxScriptWord::None, 0, kFxAny},
    {"start", 1, 1, FxScriptWord::None, 0, kFxFrames},
    {"stop", 1, 1, FxScriptWord::None, 0, kFxFrames},
    {"pause", 1, 1, FxScriptWord::None, 0, kFxFrames},
};

// RunTrailScript relies on these counts when it reads n[0] to n[2].
constexpr FxScriptKeyword kFxTrailKeywords[] = {
    {"size", 1, 1, FxScriptWord::None, 0, kFxAny},   {"scale", 1, 1, FxScriptWord::None, 0, kFxAny},
    {"offset", 1, 1, FxScriptWord::None, 0, kFxAny}, {"ages", 1, 1, FxScriptWord::None, 0, 1},
    {"opacity", 1, 1, FxScriptWord::None, 0, kFxAny}, {"up", 3, 3, FxScriptWord::None, 0, kFxAny},
    {"colour", 3, 3, FxScriptWord::None, 0, kFxAny}, {"extra", 2, 2, FxScriptWord::None, 0, kFxAny},
    {"point", 3, 3, FxScriptWord::None, 0, kFxAny},  {"update", 0, 0, FxScriptWord::None, 0, kFxAny},
};

// There is no "point" here, because a ribbon makes its points from the head position when it
// updates.
constexpr FxScriptKeyword kFxRibbonKeywords[] = {
    {"size", 1, 1, FxScriptWord::None, 0, kFxAny},
    {"segment", 1, 1, FxScriptWord::None, 0, kFxAny},
    {"head", 3, 3, FxScriptWord::None, 0, kFxAny},
    {"update", 0, 0, FxScriptWord::None, 0, kFxAny},
};

// With a single keyword, each line read is a point, so the number of lines is the number of
// points.
constexpr FxScriptKeyword kFxRouteKeywords[] = {
    {"point", 3, 3, FxScriptWord::None, 0, kFxAny},
};

// The frame comes first on every line of a scene that acts at a time.
constexpr FxScriptKeyword kFxStormKeywords[] = {
    {"frames", 1, 1, FxScriptWord::None, 1, 100000},  {"step", 1, 1, FxScriptWord::None, 0, kFxAny},
    {"param", 2, 2, FxScriptWord::None, 0, kFxAny},   {"wind", 3, 3, FxScriptWord::None, 0, kFxAny},
    {"camera", 4, 4, FxScriptWord::None, 0, kFxAny},  {"tornado", 4, 4, FxScriptWord::Optional, 0, kFxAny},
    {"base", 5, 5, FxScriptWord::None, 0, kFxAny},    {"fadeout", 2, 2, FxScriptWord::None, 0, kFxFrames},
    {"strength", 3, 3, FxScriptWord::None, 0, kFxAny}, {"debris", 2, 2, FxScriptWord::None, 0, kFxFrames},
    {"storm", 1, 1, FxScriptWord::None, 0, kFxFrames}, {"place", 5, 5, FxScriptWord::None, 0, kFxAny},
    {"remove", 2, 2, FxScriptWord::None, 0, kFxFrames},
};

// Trails and ribbons are kept to a size a test scene needs; a route to a long drive's.
constexpr size_t kFxMaxPoints = 4096;
// The messages in the Read methods spell out both limits as text and must follow a change here.
constexpr size_t kFxMaxRoutePoints = 65536;

bool FxCheckWhole(const FxScriptKeyword& k, const FxScriptLine& line, std::string& error)
{
    if (k.integerMax < 0.0)
        return true;
    for (float v : line.numbers) {
        if (v != std::floor(v) || v < k.integerMin || v > k.integerMax) {
            error = FxLineError(line.lineNumber, line.keyword + " takes whole numbers from " +
                                                     std::to_string(static_cast<long long>(k.integerMin)) + " to " +
                                                     std::to_string(static_cast<long long>(k.integerMax)));
            return false;
        }
    }
    return true;
}

/// Splits the text into checked lines of the table; false with error at the first bad one.
template <size_t N>
bool FxReadLines(const std::string& text, const FxScriptKeyword (&keywords)[N], std::vector<FxScriptLine>& out,
                 std::string& error)
{
    // Collected aside so that out stays untouched when a later line is refused.
    std::vector<FxScriptLine> read;
    const auto readLine = [&](int32_t number, const std::string& name, const FxScriptKeyword& keyword,
                              std::istringstream& words) {
        FxScriptLine line;
        line.lineNumber = number;
        line.keyword = name;
        std::string word;
        while (words >> word) {
            float value = 0.0f;
            // A number is tried first, so text that reads as a number can't serve as the word.
            if (FxKeywordNumber(word, value)) {
                line.numbers.push_back(value);
                continue;
            }
            // A word stands first, or after the frame of a path line.
            const bool wordAllowed = keyword.word != FxScriptWord::None && line.word.empty() &&
                                     line.numbers.size() <= (keyword.word == FxScriptWord::Optional ? 1u : 0u);
            // In "camera 5 none" one number precedes the word, which Optional permits; in "camera
            // 5 1 none" two do, and the line is refused. A second word fails as well, since
            // line.word is already filled.
            if (!wordAllowed) {
                error = FxLineError(number, "not a number: " + word);
                return false;
            }
            line.word = word;
        }
        // Counted after the whole line is read, so too few and too many numbers give the same
        // message: "interval 1" yields "interval takes 2 numbers", and "opacity" without a word
        // yields "opacity takes 0 to 1 numbers after a word".
        const bool countOk = line.numbers.size() >= keyword.minNumbers && line.numbers.size() <= keyword.maxNumbers;
        if (!countOk || (keyword.word == FxScriptWord::Required && line.word.empty())) {
            error = FxLineError(number, line.keyword + " takes " + std::to_string(keyword.minNumbers) +
                                            (keyword.maxNumbers != keyword.minNumbers
                                                 ? " to " + std::to_string(keyword.maxNumbers)
                                                 : std::string()) +
                                            " numbers" + (keyword.word == FxScriptWord::Required ? " after a word" : ""));
            return false;
        }
        if (!FxCheckWhole(keyword, line, error))
            return false;
        read.push_back(std::move(line));
        return true;
    };
    if (!FxReadKeywordLines(text, keywords, readLine, error))
        return false;
    out = std::move(read);
    return true;
}

// Writes kind when the line sets it, so the last "kind" line wins. Curve names are looked up here
// so that an unknown one is refused with its line number, before ApplyConfigLine passes the
// lookup's result to a setter.
bool FxCheckConfigLine(const FxScriptLine& line, std::string& kind, std::string& error)
{
    if (line.keyword == "kind") {
        if (line.word != "particle" && line.word != "quad" && line.word != "ribbon") {
            error = FxLineError(line.lineNumber, "kind is particle, quad or ribbon: " + line.word);
            return false;
        }
        kind = line.word;
    } else if ((line.keyword == "opacity" || line.keyword == "sizecurve") &&
               FindParticleCurve(line.word.c_str()) == nullptr) {
        error = FxLineError(line.lineNumber, "unknown curve " + line.word);
        return false;
    }
    return true;
}

bool FxCheckPathLine(const FxScriptLine& line, std::string& error)
{
    // Present on all path lines, as the table asks for at least one number. The frame is tested
    // here because "camera" and "emitter" also carry fractional coordinates.
    const float frame = line.numbers[0];
    if (frame != std::floor(frame) || frame < 0.0f || frame > static_cast<float>(kFxFrames)) {
        error = FxLineError(line.lineNumber, line.keyword + " starts with a frame from 0 to 1000000");
        return false;
    }
    // The table's 1 to 4 numbers would let "camera 5 1 2" through; this narrows it to one number
    // with "none", or four without a word.
    if (line.keyword == "camera" && !(line.word == "none" ? line.numbers.size() == 1 : line.word.empty() &&
                                                                                          line.numbers.size() == 4)) {
        error = FxLineError(line.lineNumber, "camera takes FRAME X Y Z or FRAME none");
        return false;
    }
    return true;
}

/// A whole number from 0 to high, in words for the error.
bool FxStormWhole(const FxScriptLine& line, size_t at, double high, const char* what, std::string& error)
{
    // The caller passes an index below the keyword's minimum count, so the element exists.
    const float v = line.numbers[at];
    if (v == std::floor(v) && v >= 0.0f && static_cast<double>(v) <= high)
        return true;
    error = FxLineError(line.lineNumber, line.keyword + ": " + what + " is a whole number from 0 to " +
                                             std::to_string(static_cast<long long>(high)));
    return false;
}

// Must be called in file order, because tornadoes counts the "tornado" lines so far and later
// lines are checked against it.
bool FxCheckStormLine(const FxScriptLine& line, int32_t& tornadoes, std::string& error)
{
    const std::string& k = line.keyword;
    // These, like "step" and "param" below, have no frame in front, so they return before the
    // frame test.
    if (k == "frames" || k == "wind")
        return true;
    if (k == "step") {
        if (line.numbers[0] > 0.0f && line.numbers[0] <= 1.0f)
            return true;
        error = FxLineError(line.lineNumber, "step is a time above 0 and at most 1 second");
        return false;
    }
    if (k == "param")
        return FxStormWhole(line, 0, 8191.0, "INDEX", error);
    if (!FxStormWhole(line, 0, kFxFrames, "FRAME", error))
        return false;
    // The table marks the word as optional to allow it after the frame; this test makes it
    // mandatory, as in "tornado 10 big 0 0 0".
    if (k == "tornado") {
        if (line.word != "big" && line.word != "small") {
            error = FxLineError(line.lineNumber, "tornado takes FRAME big|small X Y Z");
            return false;
        }
        ++tornadoes;
        return true;
    }
    if (k == "base" || k == "fadeout" || k == "strength") {
        if (!FxStormWhole(line, 1, 1000.0, "N", error))
            return false;
        if (line.numbers[1] >= static_cast<float>(tornadoes)) {
            error = FxLineError(line.lineNumber, k + " names a tornado of no earlier line");
            return false;
        }
        return true;
    }
    if (k == "debris")
        return FxStormWhole(line, 1, 65536.0, "COUNT", error);
    if (k == "place" || k == "remove")
        return FxStormWhole(line, 1, 1000.0, "SLOT", error);
    // "camera" and "storm" end here, with nothing but their frame to check.
    return true;
}

} // namespace

bool FxStormScript::Read(const std::string& text, std::string& error)
{
    std::vector<FxScriptLine> read;
    if (!FxReadLines(text, kFxStormKeywords, read, error))
        return false;
    int32_t tornadoes = 0;
    // Used when the text has no "frames" or "step" line: one frame of a thirtieth of a second.
    // Starting from locals keeps values of an earlier Read from carrying over.
    int32_t readFrames = 1;
    float readStep = 1.0f / 30.0f;
    for (const FxScriptLine& line : read) {
        if (!FxCheckStormLine(line, tornadoes, error))
            return false;
        // A repeated "frames" or "step" line replaces the one before it. The cast is exact, since
        // the table allows whole numbers from 1 to 100000.
        if (line.keyword == "frames")
            readFrames = static_cast<int32_t>(line.numbers[0]);
        if (line.keyword == "step")
            readStep = line.numbers[0];
    }
    frames = readFrames;
    step = readStep;
    lines = std::move(read);
    return true;
}

bool FxEmitterConfig::Read(const std::string& text, std::string& error)
{
    std::vector<FxScriptLine> read;
    if (!FxReadLines(text, kFxConfigKeywords, read, error))
        return false;
    // The default when no "kind" line follows, even if this object held another kind before.
    std::string readKind = "particle";
    for (const FxScriptLine& line : read)
        if (!FxCheckConfigLine(line, readKind, error))
            return false;
    kind = readKind;
    lines = std::move(read);
    return true;
}

bool FxEmitterPath::Read(const std::string& text, std::string& error)
{
    std::vector<FxScriptLine> read;
    if (!FxReadLines(text, kFxPathKeywords, read, error))
        return false;
    for (const FxScriptLine& line : read)
        if (!FxCheckPathLine(line, error))
            return false;
    lines = std::move(read);
    return true;
}

bool FxPointScript::Read(const std::string& text, bool forRibbon, std::string& error)
{
    std::vector<FxScriptLine> read;
    // The tables differ in length and so in array type, which gives two instantiations of
    // FxReadLines; that is why the choice is between calls and not between tables.
    if (!(forRibbon ? FxReadLines(text, kFxRibbonKeywords, read, error)
                    : FxReadLines(text, kFxTrailKeywords, read, error)))
        return false;
    size_t points = 0;
    for (const FxScriptLine& line : read) {
        // The count goes up on "point" lines alone: the 4096th passes and the 4097th is reported
        // with its own line number. Ribbon scripts have no such lines and don't reach the limit.
        if (line.keyword == "point" && ++points > kFxMaxPoints) {
            error = FxLineError(line.lineNumber, "a trail holds at most 4096 points");
            return false;
        }
    }
    ribbon = forRibbon;
    lines = std::move(read);
    return true;
}

bool FxRoutePolyline::Read(const std::string& text, std::string& error)
{
    std::vector<FxScriptLine> read;
    if (!FxReadLines(text, kFxRouteKeywords, read, error))
        return false;
    if (read.size() > kFxMaxRoutePoints) {
        // Indexes count from 0, so this is the first line beyond the limit; the size test above
        // guarantees that it exists.
        error = FxLineError(read[kFxMaxRoutePoints].lineNumber, "a route holds at most 65536 points");
        return false;
    }
    points = std::move(read);
    return true;
}
