/*
 * Runs console scripts line by line, spread over the engine's updates. Each open script is a level
 * on a stack, and Update reads from the innermost one; a queue shared by all levels holds single
 * commands, which go before script lines. A level remembers how long the queue was when it was
 * opened, so older entries wait until it is gone. Script lines and queued lines both pass through
 * RunScriptLine, which strips comments, fills in parameters, writes the trace and executes. The
 * interpreter object itself is reached through one file-scope handle.
 */
#include "engine/scene/ConsoleInterp_Z.h"

#include "engine/kernel/ClassManager_Z.h"
#include "engine/kernel/Console_Z.h"
#include "engine/kernel/AsciiText.h"
#include "engine/kernel/DbPath.h"
#include "engine/kernel/EngineCheck.h"
#include "engine/kernel/FailedLine.h"
#include "engine/kernel/File_Z.h"
#include "engine/kernel/Globals.h"
#include "engine/kernel/Log_Z.h"

#include <cstdio>
#include <cstring>

// One open script, with what must survive between updates: its whole text, the read position and
// the depth of comments still open. queueMark is the queue's length at opening; entries below it
// belong to outer levels.
struct ConsoleInterp_Z::Level {
    std::string data;
    size_t readPos = 0;
    int lineCount = 0;
    int commentDepth = 0;
    int queueMark = 0;
    uint32_t flags = 0;
    std::string name;
    std::vector<std::string> parameters;

    bool AtEnd() const { return readPos >= data.size(); }

    // Lines end at CR, LF or CR LF.
    bool ReadLine(std::string& line)
    {
        if (AtEnd())
            return false;
        const size_t end = data.find_first_of("\r\n", readPos);
        const size_t stop = end == std::string::npos ? data.size() : end;
        line.assign(data, readPos, stop - readPos);
        readPos = stop;
        // CR LF counts as one line end, but two LFs give an empty line between them, which keeps
        // the line numbers in messages right.
        if (readPos < data.size() && data[readPos] == '\r')
            ++readPos;
        if (readPos < data.size() && data[readPos] == '\n')
            ++readPos;
        return true;
    }
};

namespace {

constexpr char kClassName[] = "ConsoleInterp_Z";
constexpr char kObjectName[] = "ConsoleInterp";

/// The interpreter object's handle; it resolves to nothing once the object is gone.
Handle_Z gInterpreter;

Console_Z& Con()
{
    ENGINE_CHECK(gData.console != nullptr, "the script interpreter runs without a console");
    return *gData.console;
}

// Scripts are read whole through the files layer, which finds "DB:" names and any case on disk.
bool ReadScriptFile(const char* name, std::string& text)
{
    File_Z file;
    if (!file.Open(0, kFileRead, name)) {
        LogF(kLogChannel, 0, ">? Script not found: %s", name);
        return false;
    }
    text.assign(file.GetSize(), '\0');
    // An empty script counts as read, without asking the file for zero bytes.
    const bool read = text.empty() || file.Read(static_cast<uint32_t>(text.size()), text.data());
    if (!read)
        LogF(kLogChannel, 0, ">? Script not read: %s", name);
    return read;
}

bool IsBlankLine(const std::string& line)
{
    return line.find_first_not_of(" \t") == std::string::npos;
}

ConsoleInterp_Z::ScriptReader gReader = &ReadScriptFile;

} // namespace

ConsoleInterp_Z::ConsoleInterp_Z() : queue(std::make_unique<QueueEntry[]>(kQueueEntries))
{
}

ConsoleInterp_Z::~ConsoleInterp_Z()
{
    StopTrace();
}

bool ConsoleInterp_Z::StartTrace(const char* hostPath)
{
    // The old trace is closed first, so a path that cannot be opened leaves tracing off.
    StopTrace();
    trace = std::fopen(hostPath, "wb");
    if (trace == nullptr) {
        LogF(kLogChannel, 0, ">? TraceConsole: cannot write %s", hostPath);
        return false;
    }
    return true;
}

void ConsoleInterp_Z::StopTrace()
{
    if (trace != nullptr)
        std::fclose(trace);
    trace = nullptr;
}

const char* ConsoleInterp_Z::QueuedLine(int order) const
{
    // Lines are taken from the end of the queue.
    const int index = queued - 1 - order;
    // With three lines queued, order 0 is entry 2, the next to run, and order 2 is entry 0; order
    // 3 gives null.
    return order >= 0 && index >= 0 ? queue[index].text : nullptr;
}

void ConsoleInterp_Z::Init()
{
    Manipulator_Z::Init();
    SetGroup(kGroupConsoleInterp);
    queued = 0;
}

void ConsoleInterp_Z::SetScriptReader(ScriptReader newReader)
{
    gReader = newReader ? newReader : &ReadScriptFile;
}

bool ConsoleInterp_Z::QueueLine(const char* text, bool onTop)
{
    if (queued >= kQueueEntries)
        return false;
    const size_t length = std::strlen(text);
    if (length > static_cast<size_t>(kQueueChars)) {
        LogF(kLogChannel, 0, ">? Queued command longer than %d characters refused", kQueueChars);
        return false;
    }
    int index = queued;
    // Lines are taken from the end, so a line on top runs next. Otherwise it goes in at the
    // innermost mark and runs after the level's other lines: with mark 2 and entries A B C D,
    // adding E gives A B E C D, which runs D, C, E and leaves A and B to the outer level.
    if (!onTop) {
        index = InnermostMark();
        // Moved from the end downwards, so that no entry is overwritten before it has been copied.
        for (int i = queued; i > index; --i)
            queue[i] = queue[i - 1];
    }
    QueueEntry& entry = queue[index];
    std::memcpy(entry.text, text, length + 1);
    // The key is what IsQueued compares, so it must be renewed with the text.
    entry.key = NameKeyOf(entry.text);
    ++queued;
    return true;
}

bool ConsoleInterp_Z::QueueFormatted(bool onTop, const char* format, va_list args)
{
    char line[kFormatBytes];
    FormatInto(line, kFormatBytes, format, args);
    return QueueLine(line, onTop);
}

// The line goes behind those the innermost level already has waiting, so several calls run in the
// order they were made.
bool ConsoleInterp_Z::ExecNextF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const bool queuedOk = QueueFormatted(false, format, args);
    va_end(args);
    return queuedOk;
}

// The line goes on top and is the next one taken, so of two calls in a row the second runs first.
bool ConsoleInterp_Z::QueueCommandF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const bool queuedOk = QueueFormatted(true, format, args);
    va_end(args);
    return queuedOk;
}

bool ConsoleInterp_Z::Source()
{
    Console_Z& console = Con();
    // The flag is taken and cleared before the checks, so a refused call does not pass it on to
    // the next script.
    const bool batch = (console.Flags() & Console_Z::kFlagBatch) != 0;
    console.ClearFlags(Console_Z::kFlagBatch);
    if (console.WordCount() < 2) {
        LogF(kLogChannel, 0, ">? %s: no script name", console.Word(0));
        return false;
    }
    std::vector<std::string> parameters;
    // Word 0 is the command and word 1 the script, so word 2 becomes parameter %1.
    for (int i = 2; i < console.WordCount(); ++i)
        parameters.emplace_back(console.Word(i));
    return OpenScript(console.Word(1), parameters, batch);
}

bool ConsoleInterp_Z::OpenScript(const char* name, const std::vector<std::string>& parameters, bool batch)
{
    // The limits are checked before a level exists, so a refusal leaves the stack and the queue
    // unchanged.
    if (std::strlen(name) > static_cast<size_t>(kNameChars)) {
        LogF(kLogChannel, 0, ">? Script name longer than %d characters: %.67s...", kNameChars, name);
        return false;
    }
    if (parameters.size() > static_cast<size_t>(kMaxParameters)) {
        LogF(kLogChannel, 0, ">? More than %d parameters for script %s", kMaxParameters, name);
        return false;
    }
    for (const std::string& parameter : parameters) {
        if (parameter.size() > static_cast<size_t>(kParameterChars)) {
            LogF(kLogChannel, 0, ">? Parameter longer than %d characters for script %s", kParameterChars, name);
            return false;
        }
    }
    auto level = std::make_unique<Level>();
    level->queueMark = queued;
    level->flags = batch ? kLevelBatch : 0u;
    level->name = name;
    level->parameters = parameters;
    // A script that cannot be read is an empty level: it reaches its end at once and is removed.
    // The line that opened it failed all the same, so that a script says where it named it.
    std::string text;
    const bool read = gReader(name, text);
    if (read)
        level->data = std::move(text);
    PushLevel(std::move(level));
    return read;
}

// The text is copied, so the caller's buffer may go once this returns. The level runs as a batch,
// and a null text makes an empty level that the next reading update removes.
bool ConsoleInterp_Z::SourceMemory(const char* text, size_t length)
{
    auto level = std::make_unique<Level>();
    level->queueMark = queued;
    level->flags = kLevelBatch;
    level->name = "ConsoleInter";
    if (text)
        level->data.assign(text, length);
    PushLevel(std::move(level));
    return true;
}

void ConsoleInterp_Z::PushLevel(std::unique_ptr<Level> level)
{
    levels.push_back(std::move(level));
    // GetConsoleInterp hands out a new interpreter inactive, so opening a level has to wake it.
    if (!IsActive())
        Activate();
}

bool ConsoleInterp_Z::IsQueued(NameKey_Z key, int* index) const
{
    // Searched from the end, so of several equal lines the one that runs first is found. The index
    // is a position in the queue, not the order that QueuedLine takes.
    for (int i = queued - 1; i >= 0; --i) {
        if (queue[i].key == key) {
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

const char* ConsoleInterp_Z::GetScriptData() const
{
    // The pointer belongs to the innermost level and is gone once that level is removed.
    return levels.empty() ? nullptr : levels.back()->data.data();
}

int ConsoleInterp_Z::GetScriptSize() const
{
    return levels.empty() ? 0 : static_cast<int>(levels.back()->data.size());
}

int ConsoleInterp_Z::InnermostMark() const
{
    return levels.empty() ? 0 : levels.back()->queueMark;
}

bool ConsoleInterp_Z::PopLine(std::string& out)
{
    // Entries below the mark were queued before this level opened; they stay until it has been
    // removed.
    if (queued <= InnermostMark())
        return false;
    --queued;
    out = queue[queued].text;
    return true;
}

bool ConsoleInterp_Z::IsHeld() const
{
    return (Con().Flags() & (Console_Z::kFlagGameHold | Console_Z::kFlagEngineHold)) != 0;
}

void ConsoleInterp_Z::Update(float dt)
{
    // While no time has passed in total, dt counts as zero, which lets the loop below run on
    // without stopping after each line.
    if (GetTotalTime() == 0.0f)
        dt = 0.0f;
    if (IsHeld())
        return;
    std::string line;
    // One queued line uses up the whole update. With three lines queued that add no others, the
    // script goes on in the fourth update.
    if (PopLine(line)) {
        // A queued line has no level to keep a comment depth in, so a comment it opens ends with
        // it.
        int ownDepth = 0;
        if (!line.empty())
            RunScriptLine(line, ownDepth, nullptr);
        return;
    }
    if (levels.empty() || IsHeld())
        return;
    // The flag works once: it is cleared here and costs the script a single update.
    if ((Con().Flags() & Console_Z::kFlagSkipUpdate) != 0) {
        Con().ClearFlags(Console_Z::kFlagSkipUpdate);
        return;
    }
    // Levels are held by pointer, so this one stays valid while its lines open further scripts.
    Level* level = levels.back().get();
    while (level->ReadLine(line)) {
        const size_t levelsBefore = levels.size();
        const bool ran = !line.empty() && RunScriptLine(line, level->commentDepth, level);
        ++level->lineCount;
        if (IsHeld()) {
            // A hold ends the batch for good: once it is lifted, this level goes on at one command
            // per update while time runs.
            level->flags &= ~kLevelBatch;
            break;
        }
        // Blank lines and comments use up no update.
        if (!ran)
            continue;
        // A changed level count means that the line opened another script, which has to run before
        // this one's next line.
        if (level->AtEnd() || levels.size() != levelsBefore)
            break;
        // A batch, or a zero dt, reads on within the same update; otherwise one executed line ends
        // it.
        if (dt == 0.0f || (level->flags & kLevelBatch) != 0)
            continue;
        break;
    }
    if (level->AtEnd())
        RemoveLevel(level);
}

// Looked up by pointer instead of taken from the back, because a last line that opens a script
// puts the new level above the one that has ended.
void ConsoleInterp_Z::RemoveLevel(const Level* level)
{
    for (auto it = levels.begin(); it != levels.end(); ++it) {
        if (it->get() == level) {
            levels.erase(it);
            return;
        }
    }
}

// The result tells whether a command was executed, not whether it succeeded; Update uses it to
// decide if the line counts as this update's work.
bool ConsoleInterp_Z::RunScriptLine(std::string line, int& commentDepth, const Level* level)
{
    // Comments go before the parameters are filled in, so a parameter such as a//b is not cut
    // short.
    StripComments(line, commentDepth);
    if (IsBlankLine(line) || commentDepth > 0)
        return false;
    std::string substituted;
    const bool replaced = level && SubstituteParams(line, level->parameters, substituted);
    const std::string& run = replaced ? substituted : line;
    // The secret flag is read before the line runs: the command may change it.
    const bool secret = Con().IsSecretLine(run.c_str());
    if (trace != nullptr) {
        // Flushed at once, so that a run that ends abruptly keeps every line it reached.
        // A line that carries a secret leaves only its command word in the trace.
        const size_t wordStart = run.find_first_not_of(" \t");
        // With no blank after the command word, npos minus wordStart is still large enough for
        // substr to take the rest of the line.
        const std::string traced =
            secret ? run.substr(wordStart, run.find_first_of(" \t", wordStart) - wordStart) : run;
        std::fprintf(trace, "%s\n", traced.c_str());
        std::fflush(trace);
    }
    // A script goes on past a failed line, but says where it stands: a mistyped word would
    // otherwise leave the game in a state nobody asked for without a word.
    const bool answersFalse = Con().AnswersFalseByDesign(run.c_str());
    // Queued lines come without a level, so their failures are not reported here. lineCount rises
    // only after this call, hence the + 1 that numbers lines from 1.
    if (!Con().ExecLine(run.c_str()) && level && !answersFalse) {
        const std::string why = DescribeFailedLine(Con(), run);
        if (secret)
            LogF(kLogChannel, 0, ">? %s line %d: %s", level->name.c_str(), level->lineCount + 1, why.c_str());
        else
            LogF(kLogChannel, 0, ">? %s line %d: %s: \"%s\"", level->name.c_str(), level->lineCount + 1, why.c_str(),
                 run.c_str());
        Con().CountFault();
    }
    return true;
}

void StripComments(std::string& line, int& commentDepth)
{
    for (;;) {
        const size_t open = line.find("/*");
        const size_t close = line.find("*/");
        if (open == std::string::npos && close == std::string::npos)
            break;
        if (open != std::string::npos && close != std::string::npos && open < close) {
            line.erase(open, close + 2 - open);
        } else if (open != std::string::npos && close == std::string::npos) {
            if (commentDepth > 0)
                line.clear();
            else
                line.erase(open);
            ++commentDepth;
        } else {
            // A "*/" with no "/*" before it closes a comment opened on an earlier line; a stray
            // one never takes the depth below zero, so it cannot unskip a later comment.
            line.erase(0, close + 2);
            if (commentDepth > 0)
                --commentDepth;
        }
    }
    const size_t slashes = line.find("//");
    if (slashes != std::string::npos)
        line.erase(slashes);
}

// Replaces %1, %2 and so on, but only behind the line's last quote; the text up to it is copied as
// it stands. With parameters a and b, say "%1" %2 becomes say "%1" b. When the result is false,
// out is untouched and the caller runs the line as written.
bool SubstituteParams(const std::string& line, const std::vector<std::string>& parameters, std::string& out)
{
    const size_t quote = line.rfind('"');
    const size_t start = quote == std::string::npos ? 0 : quote + 1;
    if (line.find('%', start) == std::string::npos)
        return false;
    std::string result(line, 0, start);
    for (size_t i = start; i < line.size(); ++i) {
        if (line[i] != '%') {
            result += line[i];
            continue;
        }
        size_t digitEnd = i + 1;
        while (digitEnd < line.size() && line[digitEnd] >= '0' && line[digitEnd] <= '9')
            ++digitEnd;
        // A "%" without a number gives up the whole substitution, so "%1 50%" keeps its %1 as
        // well.
        if (digitEnd == i + 1)
            return false;
        // Numbers past the parameter table saturate rather than overflow; they give empty text.
        size_t number = 0;
        // With two parameters, %123 stops at 12, which is past the table and adds nothing; %0 adds
        // nothing either.
        for (size_t d = i + 1; d < digitEnd && number <= parameters.size(); ++d)
            number = number * 10 + static_cast<size_t>(line[d] - '0');
        if (number >= 1 && number <= parameters.size())
            result += parameters[number - 1];
        // The loop's own step then lands on the first character behind the number.
        i = digitEnd - 1;
    }
    out = std::move(result);
    return true;
}

// Returns the existing interpreter, or makes a new one when the handle no longer resolves. It
// needs a class manager and does not return null.
ConsoleInterp_Z& GetConsoleInterp()
{
    ClassManager_Z* classes = gData.classManager;
    ENGINE_CHECK(classes != nullptr, "the script interpreter is made without a class manager");
    if (auto* interp = dynamic_cast<ConsoleInterp_Z*>(classes->Resolve(gInterpreter)))
        return *interp;
    gInterpreter = classes->NewNamedObject(NameKeyOf(kClassName), NameKeyOf(kObjectName));
    auto* interp = dynamic_cast<ConsoleInterp_Z*>(classes->Resolve(gInterpreter));
    ENGINE_CHECK(interp != nullptr, "the ConsoleInterp_Z class is not registered");
    // The console deactivates an interpreter that it finds active; opening a script activates it.
    if (interp->IsActive())
        interp->Deactivate();
    return *interp;
}

// Only looks and creates nothing, so marking, releasing and switching the trace off do not bring
// an interpreter into being.
ConsoleInterp_Z* FindConsoleInterp()
{
    ClassManager_Z* classes = gData.classManager;
    return classes ? dynamic_cast<ConsoleInterp_Z*>(classes->Resolve(gInterpreter)) : nullptr;
}

void MarkConsoleInterp(HandleManager_Z&)
{
    if (ConsoleInterp_Z* interp = FindConsoleInterp())
        interp->Mark();
}

void ReleaseConsoleInterp()
{
    if (gData.classManager && FindConsoleInterp())
        gData.classManager->Delete(gInterpreter, false);
    // Cleared even when there was nothing to delete, so the next GetConsoleInterp starts afresh.
    gInterpreter = Handle_Z();
}

bool RunTraceConsoleCommand(Console_Z& console)
{
    if (console.WordCount() != 2)
        return false;
    const char* word = console.Word(1);
    // Switching off succeeds even when no interpreter exists.
    if (EqualsIgnoringCase(word, "off")) {
        if (ConsoleInterp_Z* interp = FindConsoleInterp())
            interp->StopTrace();
        return true;
    }
    std::string hostPath;
    // The word is turned into a path under the output setting first; if that fails, a running
    // trace goes on undisturbed.
    if (!DbPath::MakeOutputPath(word, gData.paths[kPathOutput], hostPath))
        return false;
    return GetConsoleInterp().StartTrace(hostPath.c_str());
}
