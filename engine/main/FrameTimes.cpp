/*
 * Records per-frame simulation and drawing times in two parallel ring buffers and reduces them to
 * medians and 99th percentiles. The frame loop feeds Add, while two console commands switch the
 * record and write its summary. Stopping keeps the data, so a summary can still be written
 * afterwards.
 */
#include "engine/main/FrameTimes.h"

#include "engine/io/OutputTextFile.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

bool CmdFrameTimes()
{
    const Console_Z& con = *gData.console;
    // The comparison is case-sensitive: "ON" gets the usage line and changes nothing.
    const bool on = con.WordCount() == 2 && std::strcmp(con.Word(1), "on") == 0;
    const bool off = con.WordCount() == 2 && std::strcmp(con.Word(1), "off") == 0;
    if (!on && !off) {
        LogF(kLogChannel, 0, ">? FrameTimes on|off");
        return false;
    }
    if (on)
        GetFrameTimes().Start();
    else
        GetFrameTimes().Stop();
    return true;
}

bool CmdWriteFrameTimes()
{
    const Console_Z& con = *gData.console;
    if (con.WordCount() != 2) {
        LogF(kLogChannel, 0, ">? WriteFrameTimes name: a plain file name");
        return false;
    }
    // A name that is refused stops here, before any file is written.
    return IsPlainOutputFileName(con.Word(1), "WriteFrameTimes")
           && WriteOutputTextFile(con.Word(1), gData.paths[kPathOutput], GetFrameTimes().Summary() + "\n",
                                  "WriteFrameTimes");
}

} // namespace

void FrameTimes::Start()
{
    simulation.clear();
    drawing.clear();
    next = 0;
    on = true;
}

void FrameTimes::Add(double simulationMs, double drawingMs)
{
    if (!on)
        return;
    // Both vectors grow together, so one size speaks for both. While they grow, next stays 0,
    // which is the oldest entry once they are full: frame 216001 overwrites index 0 and next
    // becomes 1.
    if (simulation.size() < kMostFrames) {
        simulation.push_back(static_cast<float>(simulationMs));
        drawing.push_back(static_cast<float>(drawingMs));
        return;
    }
    // Full: the oldest frame makes room.
    simulation[next] = static_cast<float>(simulationMs);
    drawing[next] = static_cast<float>(drawingMs);
    next = (next + 1) % kMostFrames;
}

std::string FrameTimes::Summary() const
{
    char line[200];
    std::snprintf(line, sizeof(line), "frames %zu simulation median %.2f p99 %.2f drawing median %.2f p99 %.2f",
                  simulation.size(), NearestRankPercentile(simulation, 0.5), NearestRankPercentile(simulation, 0.99),
                  NearestRankPercentile(drawing, 0.5), NearestRankPercentile(drawing, 0.99));
    return line;
}

// Takes a copy because nth_element reorders its input, and the record must keep its ring order.
double NearestRankPercentile(std::vector<float> values, double fraction)
{
    if (values.empty())
        return 0.0;
    // The small allowance keeps a product such as 0.99 x 200 from rounding up a rank.
    const double rank = std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(values.size()) - 1e-9);
    // Ranks count from 1, indices from 0. For four values the median has rank 2, index 1; fraction
    // 0 gives a rank below 1 and takes the smallest value.
    const size_t index = rank < 1.0 ? 0 : static_cast<size_t>(rank) - 1;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(index), values.end());
    return values[index];
}

FrameTimes& GetFrameTimes()
{
    static FrameTimes times;
    return times;
}

void RegisterFrameTimeCommands(Console_Z& console)
{
    // The handlers read their words from gData.console, so the console passed in has to be that
    // one.
    console.RegisterCommand("FrameTimes", &console, &CmdFrameTimes);
    console.RegisterCommand("WriteFrameTimes", &console, &CmdWriteFrameTimes);
}
