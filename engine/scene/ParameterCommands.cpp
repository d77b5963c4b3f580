#include "engine/scene/ParameterCommands.h"

#include "engine/kernel/AsciiText.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/NameKey_Z.h"
#include "engine/kernel/ParameterStore.h"
#include "engine/kernel/ServiceSwitches.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace {

constexpr float kInverse255 = 0.003921569f;

// The decimal number after a channel letter, as an unsigned 32-bit value: a "-" sign wraps it,
// so a negative channel reads as very large (and clamps to 255).
uint32_t ReadChannel(const char* text)
{
    bool negative = false;
    if (*text == '-' || *text == '+') {
        negative = *text == '-';
        ++text;
    }
    uint32_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10u + static_cast<uint32_t>(*text - '0');
    return negative ? 0u - value : value;
}

uint32_t ChannelByte(uint32_t channel)
{
    const float scaled = std::clamp(static_cast<float>(channel) * kInverse255, 0.0f, 1.0f);
    return static_cast<uint32_t>(std::floor(scaled * 255.0f + 0.5f));
}

bool ReadColour(const char* word, uint32_t& out)
{
    if (word[0] != 'R')
        return false;
    const char* g = std::strchr(word, 'G');
    const char* b = std::strchr(word, 'B');
    const char* a = std::strchr(word, 'A');
    if (g == nullptr || b == nullptr || a == nullptr || g > b || g > a)
        return false;
    out = ChannelByte(ReadChannel(a + 1)) << 24 | ChannelByte(ReadChannel(word + 1)) << 16 |
          ChannelByte(ReadChannel(g + 1)) << 8 | ChannelByte(ReadChannel(b + 1));
    return true;
}

int32_t WordAsInt(const Console_Z& con, int index)
{
    return static_cast<int32_t>(std::trunc(con.Value(index)));
}

// "PutParameter index value [platform]": a last word "PS3" or "X360" makes the line another
// platform's (refused); "PC" is this platform's. A line of another length, an index that is no
// number or a value the table does not take is refused: nothing is stored.
bool CmdPutParameter()
{
    const Console_Z& con = *gData.console;
    const char* last = con.Word(con.WordCount() - 1);
    if (EqualsIgnoringCase(last, "PS3") || EqualsIgnoringCase(last, "X360"))
        return false;
    const int expected = EqualsIgnoringCase(last, "PC") ? 4 : 3;
    ParameterStore* store = GetParameterStore();
    if (con.WordCount() != expected || !con.IsNumber(1) || store == nullptr)
        return false;
    return store->Put(WordAsInt(con, 1), ParameterValueBits(con.Word(2), con.Value(2)));
}

// "ReadParameters n": makes n the current parameter set and runs its script; n < 0 frees the
// table.
bool CmdReadParameters()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() < 2)
        return false;
    if (ParameterStore* store = GetParameterStore())
        store->Read(WordAsInt(con, 1));
    return true;
}

// "MarkMEMory", "ShowUnmarkedMEMory", "ShowMostNbMalloc": the memory reports have nothing to
// show on this platform.
bool CmdMemoryReport()
{
    return true;
}

bool CmdVerboseNetwork()
{
    NetworkVerbose = NetworkVerbose != 0 ? 0 : 1;
    return true;
}

bool CmdTrafficOn()
{
    TrafficSwitch = 1;
    return true;
}

bool CmdTrafficOff()
{
    TrafficSwitch = 0;
    return true;
}

} // namespace

uint32_t ParameterValueBits(const char* word, float number)
{
    if (static_cast<signed char>(word[0]) < 'A')
        return std::bit_cast<uint32_t>(number);
    uint32_t colour = 0;
    if (ReadColour(word, colour))
        return colour;
    return NameKeyOf(word);
}

void RegisterParameterCommands(Console_Z& console)
{
    console.RegisterCommand("PutParameter", &console, &CmdPutParameter);
    console.RegisterCommand("ReadParameters", &console, &CmdReadParameters);
    console.RegisterCommand("MarkMEMory", &console, &CmdMemoryReport);
    console.RegisterCommand("ShowUnmarkedMEMory", &console, &CmdMemoryReport);
    console.RegisterCommand("ShowMostNbMalloc", &console, &CmdMemoryReport);
    console.RegisterCommand("VerboseNetwork", &console, &CmdVerboseNetwork);
    console.RegisterCommand("TrafficON", &console, &CmdTrafficOn);
    console.RegisterCommand("TrafficOFF", &console, &CmdTrafficOff);
}
