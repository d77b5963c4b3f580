/*
 * Plays a text script against one wheel emitter and prints the state of the emitter and its
 * sub-emitters after each frame line. The text is first parsed and checked in full into WheelLine
 * records, so the replay can index numbers and use lookups without testing them again. The replay
 * then applies the records in order: input lines change the wheel, the weather, the parameter
 * table or the debug flags, and a frame line steps the wheel and then the manager. The parameter
 * store and the debug flags are globals, so both are saved before the run and put back after it.
 */
#include "tools/weather/FxWheelRun.h"

#include "engine/kernel/AppendFormat.h"
#include "engine/kernel/ParameterStore.h"
#include "game/weather/FxDebugFlags.h"
#include "game/weather/SpecialEffectsEmitter_G.h"
#include "game/weather/SpecialEffectsManager_G.h"
#include "game/weather/SpecialEffectsWheelEmitter_G.h"
#include "game/weather/WeatherManager_G.h"
#include "tools/weather/FxKeywordLines.h"

#include <cstring>
#include <map>
#include <vector>

namespace {

constexpr float kWheelFrameTime = 1.0f / 30.0f;
// The error text in ReadWheelLines spells this limit out as 10000, so the two have to change
// together.
constexpr int32_t kWheelMaxFrames = 10000;

// The position in this list is the index into surfaceShares and also the number a script may write
// instead of the name, so reordering it changes what scripts mean.
const char* const kWheelSurfaceNames[kWheelSurfaceCount] = {
    "SP_TARMAC",    "SP_FLATDIRTROAD", "SP_ROUGHDIRTROAD", "SP_FLATEARTH",     "SP_ROUGHEARTH",    "SP_FLATROCK",
    "SP_ROUGHROCK", "SP_SMALLSTONES",  "SP_BIGSTONES",     "SP_FLATSAND",      "SP_ROUGHSAND",     "SP_FLATGRASS",
    "SP_ROUGHGRASS", "SP_FLATICE",     "SP_ROUGHICE",      "SP_FLATHARDSNOW",  "SP_ROUGHHARDSNOW", "SP_SOFTSNOW"};

// Shape of one script line: an optional word, then an exact count of numbers, as in "share
// SP_TARMAC 0.5" with word true and numbers 1.
struct WheelKeyword {
    const char* name;
    int32_t numbers;  ///< after the word, when the keyword takes one
    bool word;
};

constexpr WheelKeyword kWheelKeywords[] = {
    {"mode", 0, true},     {"param", 2, false}, {"velocity", 3, false}, {"spin", 1, false},
    {"skid", 1, false},    {"axle", 3, false},  {"share", 1, true},     {"colour", 4, false},
    {"water", 1, false},   {"rain", 1, false},  {"contact", 1, false},  {"position", 3, false},
    {"toggle", 1, true},   {"frame", 0, false},
};

struct WheelLine {
    std::string keyword, word;
    std::vector<float> numbers;
};

/// The script's parameter table: the entries of its "param" lines, 0 elsewhere.
class WheelScriptParameters : public ParameterStore {
public:
    // Put and Read do nothing because the table is filled straight through values by
    // ApplyWheelLine.
    bool Put(int32_t, uint32_t) override { return false; }
    void Read(int32_t) override {}
    float Get(int32_t index) const override
    {
        // Uses find rather than operator[], since Get is const and a lookup must not add entries.
        const auto found = values.find(index);
        return found != values.end() ? found->second : 0.0f;
    }
    std::map<int32_t, float> values;
};

int32_t WheelSurfaceIndex(const std::string& word)
{
    // Accepts the name or the plain decimal index: "SP_FLATSAND" and "9" both give 9, while "09"
    // matches neither form and gives -1.
    for (int32_t i = 0; i < kWheelSurfaceCount; ++i)
        if (word == kWheelSurfaceNames[i] || word == std::to_string(i))
            return i;
    return -1;
}

// Returns a pointer into the flags it is given, so one name table serves both the check, on a
// throwaway object, and the write to the global flags. An unknown name gives null.
uint8_t* WheelToggleByte(FxDebugFlags& flags, const std::string& word)
{
    if (word == "dust")
        return &flags.dustProjections;
    if (word == "water")
        return &flags.waterProjections;
    if (word == "rocks")
        return &flags.rockProjections;
    if (word == "trails")
        return &flags.wheelTrails;
    return nullptr;
}

// Checks the values that a plain count of words and numbers cannot. It reads numbers[0] directly,
// so the caller must have matched the count first.
bool CheckWheelLine(const WheelLine& line, int32_t number, std::string& error)
{
    if (line.keyword == "mode" && line.word != "normal" && line.word != "simple" && line.word != "player") {
        error = FxLineError(number, "mode is normal, simple or player");
        return false;
    }
    if (line.keyword == "share" && WheelSurfaceIndex(line.word) < 0) {
        error = FxLineError(number, "unknown surface " + line.word);
        return false;
    }
    if (line.keyword == "toggle") {
        FxDebugFlags probe;
        if (WheelToggleByte(probe, line.word) == nullptr || (line.numbers[0] != 0.0f && line.numbers[0] != 1.0f)) {
            error = FxLineError(number, "toggle takes dust, water, rocks or trails and 0 or 1");
            return false;
        }
    }
    if (line.keyword == "param") {
        const float n = line.numbers[0];
        // The range is tested before the cast to an integer, and the cast then exposes fractions:
        // 12.5 becomes 12, which differs, so the line is refused.
        if (n < 0.0f || n >= 8192.0f || n != static_cast<float>(static_cast<int32_t>(n))) {
            error = FxLineError(number, "param takes an entry from 0 to 8191");
            return false;
        }
    }
    return true;
}

bool ReadWheelLines(const std::string& text, std::vector<WheelLine>& lines, std::string& error)
{
    int32_t frames = 0;
    // The reader calls the lambda with the matched keyword entry and the rest of the line;
    // returning false goes with an error already written.
    return FxReadKeywordLines(
        text, kWheelKeywords,
        [&](int32_t number, const std::string& name, const WheelKeyword& k, std::istringstream& words) {
            WheelLine line{name, {}, {}};
            // The word is taken before the numbers, so "share 3" reads 3 as the surface and then
            // fails for lacking its amount.
            if (k.word && !(words >> line.word)) {
                error = FxLineError(number, name + " takes a word");
                return false;
            }
            std::string w;
            while (words >> w) {
                float v = 0.0f;
                if (!FxKeywordNumber(w, v)) {
                    error = FxLineError(number, "not a number: " + w);
                    return false;
                }
                line.numbers.push_back(v);
            }
            // Surplus numbers are refused as well as missing ones, which lets ApplyWheelLine index
            // n without bounds checks.
            if (static_cast<int32_t>(line.numbers.size()) != k.numbers) {
                error = FxLineError(number, name + " takes " + std::to_string(k.numbers) + " numbers");
                return false;
            }
            // lines holds what has been accepted so far, so this refuses both a late mode line and
            // a second one.
            if (name == "mode" && !lines.empty()) {
                error = FxLineError(number, "mode comes first");
                return false;
            }
            if (name == "frame" && ++frames > kWheelMaxFrames) {
                error = FxLineError(number, "more than 10000 frames");
                return false;
            }
            // Runs after the count check because it looks at numbers[0].
            if (!CheckWheelLine(line, number, error))
                return false;
            lines.push_back(std::move(line));
            return true;
        },
        error);
}

// Names the curve codes for the report, for opacity and size alike; a code outside the list prints
// as "?".
const char* WheelCurveName(uint16_t code)
{
    switch (code) {
    case 0x0000: return "1";
    case 0x0003: return "0.25+0.75t";
    case 0x0005: return "bell";
    case 0x0101: return "1-t";
    case 0x0301: return "(1-t)^2";
    case 0x0401: return "sqrt(t)";
    case 0x0403: return "sqrt(0.25+0.75t)";
    default: return "?";
    }
}

// A template because the sub-emitters need not share one type; E has to supply the spawn constants
// and the fields printed here. A null pointer prints nothing, so a sub-emitter that was not made
// simply leaves no lines.
template <class E>
void PrintWheelSubEmitter(std::string& out, const char* name, const E* e)
{
    if (e == nullptr)
        return;
    const auto d = [](float v) { return static_cast<double>(v); };
    // The low four bits select the way of spawning; higher bits are masked off before the
    // comparison. A value that is neither timed nor by distance is reported as "once".
    const uint32_t mode = e->spawnMode & 0xF;
    AppendFormatLine(out, "  %s %s emit %s layer %d motion %d handover %d kept %d", name,
                     e->paused == 0 ? "running" : "stopped",
                     mode == E::kSpawnTimed ? "time" : (mode == E::kSpawnByDistance ? "distance" : "once"),
                     e->drawLayer, e->motionMode, e->handOver, e->ParticleCount());
    AppendFormatLine(out, "    size %.3f..%.3f life %.3f..%.3f spacing %.3f..%.3f period %.3f..%.3f", d(e->size.minimum),
                     d(e->size.maximum), d(e->life.minimum), d(e->life.maximum), d(e->spawnStep.minimum),
                     d(e->spawnStep.maximum), d(e->spawnInterval.minimum), d(e->spawnInterval.maximum));
    // Velocity is printed as a range, acceleration by its minimum alone.
    AppendFormatLine(out, "    velocity (%.3f %.3f %.3f)..(%.3f %.3f %.3f) acceleration (%.3f %.3f %.3f)",
                     d(e->velocity.minimum.x), d(e->velocity.minimum.y), d(e->velocity.minimum.z),
                     d(e->velocity.maximum.x), d(e->velocity.maximum.y), d(e->velocity.maximum.z),
                     d(e->acceleration.minimum.x), d(e->acceleration.minimum.y), d(e->acceleration.minimum.z));
    AppendFormatLine(out, "    colour (%.3f %.3f %.3f %.3f)..(%.3f %.3f %.3f %.3f) curves %s %s", d(e->colour.minimum.x),
                     d(e->colour.minimum.y), d(e->colour.minimum.z), d(e->colour.minimum.w), d(e->colour.maximum.x),
                     d(e->colour.maximum.y), d(e->colour.maximum.z), d(e->colour.maximum.w),
                     WheelCurveName(e->opacityCurveParam), WheelCurveName(e->sizeCurveParam));
}

void PrintWheel(std::string& out, int32_t frame, const SpecialEffectsWheelEmitter_G& w)
{
    static const char* const kStates[] = {"moving", "skidding", "burnout", "idle"};
    // Masking with 3 keeps the index within the four state names.
    AppendFormatLine(out, "frame %d state %s speed %.3f skidding %d moving %d burnout (%.3f %.3f %.3f)", frame,
                     kStates[w.state & 3], static_cast<double>(w.speedFactor), w.skidding, w.moving,
                     static_cast<double>(w.burnoutDirection.x), static_cast<double>(w.burnoutDirection.y),
                     static_cast<double>(w.burnoutDirection.z));
    // The simple wheel reports its own pair of sub-emitters and leaves out the five of the full
    // wheel.
    if (w.simple != 0) {
        PrintWheelSubEmitter(out, "simpleDust", w.simpleDust);
        PrintWheelSubEmitter(out, "simpleWater", w.simpleWater);
        return;
    }
    PrintWheelSubEmitter(out, "dust", w.dust);
    PrintWheelSubEmitter(out, "water", w.water);
    PrintWheelSubEmitter(out, "trail", w.trail);
    PrintWheelSubEmitter(out, "rocks", w.rocks);
    PrintWheelSubEmitter(out, "grass", w.grass);
}

// Applies one input line. Values stay in their targets, which is why inputs hold until a later
// line changes them. The position is merely stored here and reaches the wheel at the next frame
// line. A mode line matches no branch and changes nothing, having been used when the wheel was
// made. The surface index and the toggle pointer are used unchecked, relying on CheckWheelLine.
void ApplyWheelLine(const WheelLine& l, SpecialEffectsWheelEmitter_G& w, WheelScriptParameters& table, WeatherManager_G& weather,
           Vec3f& position)
{
    const std::vector<float>& n = l.numbers;
    if (l.keyword == "param")
        table.values[static_cast<int32_t>(n[0])] = n[1];
    else if (l.keyword == "velocity")
        w.SetVelocity(Vec3f(n[0], n[1], n[2]));
    else if (l.keyword == "spin")
        w.wheelSpin = n[0];
    else if (l.keyword == "skid")
        w.skidAmount = n[0];
    else if (l.keyword == "axle")
        w.axle = Vec3f(n[0], n[1], n[2]);
    else if (l.keyword == "share")
        w.surfaceShares[WheelSurfaceIndex(l.word)] = n[0];
    else if (l.keyword == "colour")
        w.SetGroundColour(n[0], n[1], n[2], n[3]);
    else if (l.keyword == "water")
        w.waterDepth = n[0];
    else if (l.keyword == "rain")
        weather.rainAmount = n[0];
    else if (l.keyword == "contact")
        w.contact = n[0];
    else if (l.keyword == "position")
        position = Vec3f(n[0], n[1], n[2]);
    else if (l.keyword == "toggle")
        *WheelToggleByte(gFxDebugFlags, l.word) = static_cast<uint8_t>(n[0]);
}

} // namespace

bool RunWheelScript(const std::string& text, std::string& out, std::string& error)
{
    std::vector<WheelLine> lines;
    if (!ReadWheelLines(text, lines, error))
        return false;
    // Parsing allows a mode line in first place alone, so looking at lines[0] is enough. An empty
    // script runs as "normal" and prints just the closing count.
    const std::string mode = !lines.empty() && lines[0].keyword == "mode" ? lines[0].word : "normal";
    WheelScriptParameters table;
    // The table is a local object, so the global store must stop pointing at it before this
    // function returns.
    ParameterStore* previousTable = GetParameterStore();
    SetParameterStore(&table);
    const FxDebugFlags previousFlags = gFxDebugFlags;
    {
        // The inner scope destroys the manager and the weather while the script's table and flags
        // are still installed; the old ones return afterwards.
        WeatherManager_G weather;
        SpecialEffectsManager_G manager;
        manager.makesUniqueEmitters = 0;
        manager.Init();
        SpecialEffectsWheelEmitter_G* wheel =
            mode == "player" ? new SpecialEffectsPlayerWheelEmitter_G : new SpecialEffectsWheelEmitter_G;
        // From here the manager holds the wheel, and this function does not delete it.
        manager.AddEmitter(true, wheel);
        // Set before the sub-emitters are created and again consulted by PrintWheel to choose
        // which ones to show.
        wheel->simple = mode == "simple" ? 1 : 0;
        wheel->holdSimpleDust = 0;
        // No param line has been applied yet, so a table entry read during creation gives 0, even
        // if the script sets it in its first lines.
        wheel->CreateSubEmitters(&manager);
        wheel->Start();
        Vec3f position;
        int32_t frame = 0;
        for (const WheelLine& l : lines) {
            if (l.keyword != "frame") {
                ApplyWheelLine(l, *wheel, table, weather, position);
                continue;
            }
            // The wheel, its trail point and the trail emitter each receive the position
            // separately; the trail may be null.
            wheel->SetPosition(position);
            wheel->trailPoint = position;
            if (wheel->trail != nullptr)
                wheel->trail->SetPosition(position);
            // The wheel's effects are worked out first, so the manager's step runs with this
            // frame's settings, and the print shows the state after both. Frames are numbered from
            // 1.
            wheel->UpdateWheelEffects();
            manager.Update(kWheelFrameTime);
            PrintWheel(out, ++frame, *wheel);
        }
        AppendFormatLine(out, "handed over %d", manager.handedOverCount);
    }
    gFxDebugFlags = previousFlags;
    SetParameterStore(previousTable);
    return true;
}
