// Feeds arbitrary bytes as console lines (word splitter, numbers, directives, ';' texts) and as
// a program command line.

#include "engine/kernel/Console_Z.h"
#include "engine/kernel/Globals.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Starts at word 0, so the command's own name is read too. The sum feeds the result, which makes
// it depend on each word read.
bool CmdCount()
{
    const Console_Z& con = *gData.console;
    float sum = 0.0f;
    for (int i = 0; i < con.WordCount(); ++i) {
        if (con.IsNumber(i))
            sum += con.Value(i);
        sum += static_cast<float>(con.Word(i)[0]);
    }
    return sum > 0.0f;
}

bool CmdRelay()
{
    const Console_Z& con = *gData.console;
    // Shared by all nested calls: depths 0 to 4 are let through, so at most five relays are active
    // at once and a sixth returns false.
    static int depth = 0;
    if (con.WordCount() < 2 || depth > 4)
        return false;
    ++depth;
    const bool result = gData.console->ExecLine(con.Word(1));
    --depth;
    return result;
}

Console_Z& FuzzConsole()
{
    // Built on the first call and kept for later inputs, so the commands are registered once.
    static Console_Z* console = [] {
        auto* c = new Console_Z;
        c->Init();
        c->RegisterCommand("CouNT", c, &CmdCount);
        c->RegisterCommand("ReLay", c, &CmdRelay);
        c->RegisterCommand("Say", c, &CmdCount);
        gData.console = c;
        return c;
    }();
    return *console;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Console_Z& console = FuzzConsole();
    const std::string text(reinterpret_cast<const char*>(data), size);

    size_t start = 0;
    // With <= the empty text after a last newline runs too: "a\n" gives "a", then "" at start 2.
    // Empty input still runs one empty line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // Passed as a C string, so a zero byte inside the line ends it early.
        console.ExecLine(line.c_str());
        Console_Z::ParseNumber(line.c_str());
        start = end + 1;
    }
    console.ExecText(text.c_str());

    Globals globals;
    globals.ParseCommandLine(text.c_str());
    globals.FindArgument("-I");
    return 0;
}
