/*
 * Gathers CSV rows about a running race in one string and hands that whole string to the output
 * file writer at intervals. Start turns a trace on, Sample adds rows for each running frame,
 * AppendRanking adds the closing table, and Stop writes what is left. A non-empty fileName is the
 * mark that a trace is on, so Sample and AppendRanking do nothing until a Start has succeeded.
 * Here only Start clears the text, so it grows across races.
 */
#include "game/ai/RaceTrace.h"

#include "engine/io/OutputTextFile.h"
#include "game/ai/MissionStatus_G.h"

#include <cstdarg>
#include <cstdio>

namespace {

// Rows are written out after this many samples, and when the trace stops.
constexpr int32_t kTraceSamplesPerWrite = 10;

[[gnu::format(printf, 2, 3)]] void AppendTraceRow(std::string& text, const char* format, ...)
{
    char row[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(row, sizeof(row), format, args);
    va_end(args);
    text += row;
}

// Racer names come from texts: commas would break the columns.
std::string TraceCsvName(const char* name)
{
    std::string out = name != nullptr ? name : "";
    for (char& c : out)
        if (c == ',' || c == '\n' || c == '\r')
            c = ' ';
    return out;
}

} // namespace

bool RaceTrace::Start(const std::string& name, const std::string& outputFolder, int32_t frames)
{
    // Tested before Stop, so a refused name leaves a running trace as it was.
    if (!IsPlainOutputFileName(name, "RaceTrace"))
        return false;
    // Flushes the old trace under its own name, so it must come before fileName and folder change.
    Stop();
    fileName = name;
    folder = outputFolder;
    every = frames > 0 ? frames : kDefaultFrames;
    text.clear();
    frame = 0;
    samplesSinceWrite = 0;
    tracedStart = -1;
    passedSeen.clear();
    // Writing the still empty text shows at once whether the file can be made; on failure the
    // cleared name leaves the trace off.
    if (WriteOutputTextFile(fileName, folder, text, "RaceTrace"))
        return true;
    fileName.clear();
    return false;
}

void RaceTrace::Stop()
{
    if (IsOn())
        Flush();
    fileName.clear();
}

void RaceTrace::AppendRanking(const MissionStatus_G& status)
{
    if (!IsOn())
        return;
    AppendTraceRow(text, "ranking,%d\n", status.state);
    text += "place,racer,name,kind,finish\n";
    const RacerList& racers = status.Racers();
    for (uint32_t i = 0; i < racers.Count(); ++i) {
        RacerProgress& racer = *racers.racers[i];
        const std::string name = TraceCsvName(racer.GetName());
        // The count test keeps GetCount() - 1 from wrapping around on an empty list.
        if (racer.IsFinished() && racer.splits.GetCount() > 0)
            AppendTraceRow(text, "%u,%u,%s,%d,%.3f\n", i + 1, racer.id, name.c_str(), racer.kind,
                           static_cast<double>(racer.splits[racer.splits.GetCount() - 1]));
        else
            AppendTraceRow(text, "%u,%u,%s,%d,not finished\n", i + 1, racer.id, name.c_str(), racer.kind);
    }
    Flush();
}

void RaceTrace::Flush()
{
    WriteOutputTextFile(fileName, folder, text, "RaceTrace");
    samplesSinceWrite = 0;
}

void RaceTrace::Sample(const MissionStatus_G& status)
{
    if (!IsOn() || !status.IsRunning())
        return;
    ++frame;
    // A changed startCount means another race: new header and passage counts, while frame runs on.
    if (tracedStart != status.startCount) {
        tracedStart = status.startCount;
        passedSeen.assign(status.Racers().Count(), 0);
        AppendTraceRow(text, "race,%s,%d,%d\n", TraceCsvName(status.missionName.c_str()).c_str(), status.scenario,
                  status.lapCount);
        text += "frame,clock,state,racer,name,kind,rank,passed,lap,remaining,x,z\n";
    }
    const RacerList& racers = status.Racers();
    if (passedSeen.size() < racers.Count())
        passedSeen.resize(racers.Count(), 0);
    bool wrote = false;
    // Racers by their id, so that a row's racer number stays while the ranks change.
    for (uint32_t i = 0; i < racers.Count(); ++i) {
        RacerProgress& racer = *racers.racers[i];
        const auto id = static_cast<size_t>(racer.id);
        // An id may lie beyond the racer count, so the list grows before it is indexed.
        if (id >= passedSeen.size())
            passedSeen.resize(id + 1, 0);
        const std::string name = TraceCsvName(racer.GetName());
        // Catches up on passages since the last sample: with 1 seen and 3 passed it writes two
        // rows, numbered 2 and 3.
        while (passedSeen[id] < racer.passed && passedSeen[id] < static_cast<int32_t>(racer.splits.GetCount())) {
            const float split = racer.splits[static_cast<uint32_t>(passedSeen[id])];
            ++passedSeen[id];
            AppendTraceRow(text, "passage,%d,%u,%s,%d,%.3f\n", frame, racer.id, name.c_str(), passedSeen[id],
                      static_cast<double>(split));
            wrote = true;
        }
        if (frame % every != 0)
            continue;
        AppendTraceRow(text, "%d,%.3f,%d,%u,%s,%d,%u,%d,%d,%.2f,%.2f,%.2f\n", frame, static_cast<double>(status.raceTime),
                  status.state, racer.id, name.c_str(), racer.kind, i + 1, racer.passed, racer.lap,
                  static_cast<double>(racer.remaining), static_cast<double>(racer.position.x),
                  static_cast<double>(racer.position.z));
        wrote = true;
    }
    // A frame counts once however many rows it gave. At 30 frames per sample and without passages,
    // that is one write in 300 frames.
    if (wrote && ++samplesSinceWrite >= kTraceSamplesPerWrite)
        Flush();
}
