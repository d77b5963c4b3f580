#include "engine/kernel/Log_Z.h"
#include "game/agents/AgentParam.h"
#include "game/items/LiquidFlow_G.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

struct LiquidFloatParam {
    const char* keyword;
    float LiquidJetParams::* field;
};

constexpr LiquidFloatParam kLiquidFloatParams[] = {
    {"COLLIDABLE", &LiquidJetParams::collideProbability},
    {"SPEED", &LiquidJetParams::speed},
    {"GRAVITY", &LiquidJetParams::gravity},
    {"TIMEBETWEENSUB", &LiquidJetParams::trailInterval},
    {"FROTTEMENT", &LiquidJetParams::drag},
    {"SIZESTART", &LiquidJetParams::startSize},
    {"SIZEEND", &LiquidJetParams::endSize},
    {"RAYONDISPERSION", &LiquidJetParams::spreadRadius},
    {"ANGLEDISPERSION", &LiquidJetParams::spreadAngle},
    {"LIFETIME", &LiquidJetParams::lifetime},
    {"RANDOMSPEED", &LiquidJetParams::speedRandomness},
    {"RANDOMSIZE", &LiquidJetParams::sizeRandomness},
};

/// The value of a keyword, or false when the texts have no such line.
bool FindLiquidValue(UserDefine_Z* own, UserDefine_Z* object, const char* keyword, char (&value)[kParamWordBytes])
{
    value[0] = 0;
    return GetAgentParam(own, object, keyword, value, -1, nullptr, nullptr);
}

/// The leading integer of the word as an integer parse reads it: 0 without digits; a number
/// past the 64-bit range counts as that range's end.
int64_t LiquidLeadingInteger(const char* word)
{
    const char* end = word + std::strlen(word);
    int64_t value = 0;
    const auto [stop, error] = std::from_chars(word, end, value);
    if (error == std::errc::result_out_of_range)
        return word[0] == '-' ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return stop == word ? 0 : value;
}

/// The leading number of the word, 0 without one, as a float parse reads it.
float LiquidLeadingFloat(const char* word)
{
    const char* end = word + std::strlen(word);
    float value = 0.0f;
    const auto [stop, error] = std::from_chars(word, end, value);
    if (error == std::errc::result_out_of_range)
        return word[0] == '-' ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return stop == word ? 0.0f : value;
}

/// A count of the text, clamped to the cap with a log line; below 1 it stays as read.
bool ReadLiquidCount(UserDefine_Z* own, UserDefine_Z* object, const char* where, const char* keyword, int32_t cap,
               int32_t& out)
{
    char value[kParamWordBytes];
    if (!FindLiquidValue(own, object, keyword, value))
        return true;
    const int64_t read = LiquidLeadingInteger(value);
    if (read > cap) {
        LogF(kLogChannel, 0, ">? LiquidFlow_G: %s: %s %s is clamped to %d", where, keyword, value, cap);
        out = cap;
        return false;
    }
    out = read < 0 ? 0 : static_cast<int32_t>(read);
    return true;
}

} // namespace

bool ReadLiquidJetParams(UserDefine_Z* ownText, UserDefine_Z* objectText, const char* where, LiquidJetParams& out)
{
    bool taken = ReadLiquidCount(ownText, objectText, where, "NBPARTICULES", LiquidJetParams::kMaxParticles, out.particleCount);
    taken = ReadLiquidCount(ownText, objectText, where, "NBFXCOLLIDE", LiquidJetParams::kMaxSplashes, out.splashCount) && taken;
    char value[kParamWordBytes];
    for (const LiquidFloatParam& param : kLiquidFloatParams) {
        if (!FindLiquidValue(ownText, objectText, param.keyword, value))
            continue;
        const float read = LiquidLeadingFloat(value);
        const bool lifetime = param.field == &LiquidJetParams::lifetime;
        // A lifetime of 0 or less would divide the emission by zero or run it backwards.
        if (!std::isfinite(read) || (lifetime && !(read > 0.0f))) {
            LogF(kLogChannel, 0, ">? LiquidFlow_G: %s: %s %s is refused", where, param.keyword, value);
            taken = false;
            continue;
        }
        out.*param.field = read;
    }
    if (FindLiquidValue(ownText, objectText, "TEXTURE", value) && value[0] != 0)
        out.material = NameKeyOf(value);
    return taken;
}
