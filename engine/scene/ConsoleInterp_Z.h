#pragma once

#include "engine/kernel/NameKey_Z.h"
#include "engine/scene/Manipulator_Z.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class Console_Z;
class HandleManager_Z;

/// The console's interpreter: runs posted command lines and script files (".tsc", console lines)
/// over time. Each update runs one posted command or the next lines of the innermost open script;
/// a script opened by a line runs to its end before the outer script goes on, and words after a
/// script's name replace "%1", "%2"... in its lines. A manipulator of update group 2; one object
/// named "ConsoleInterp", made through the class manager at first use (GetConsoleInterp) and kept
/// by the console's stage of the handle check. Reads the flags of gData.console. Main thread; dt in
/// seconds.
class ConsoleInterp_Z : public Manipulator_Z {
public:
    static constexpr int kQueueEntries = 3096;
    static constexpr int kQueueChars = 127;
    static constexpr int kFormatBytes = 1092;
    static constexpr int kMaxParameters = 30;
    static constexpr int kParameterChars = 63;
    static constexpr int kNameChars = 67;
    static constexpr uint32_t kLevelBatch = 0x10u;

    /// Reads a whole script file into text; false when it cannot be read (the reader logs why).
    using ScriptReader = bool (*)(const char* name, std::string& text);

    ConsoleInterp_Z();
    ~ConsoleInterp_Z() override;
    ConsoleInterp_Z(const ConsoleInterp_Z&) = delete;
    ConsoleInterp_Z& operator=(const ConsoleInterp_Z&) = delete;

    /// Joins the scheduler's idle list in group 2 and empties the queue; the interpreter stays
    /// idle until a script opens.
    void Init() override;
    void Update(float dt) override;
    /// Replaces the files layer as the source of every interpreter's scripts (tests, tools); null
    /// restores it.
    static void SetScriptReader(ScriptReader reader);

    /// Queues text behind the commands already waiting for the current script level (onTop
    /// false) or on top of the queue (onTop true). False when the queue is full or the text is
    /// longer than 127 characters.
    bool QueueLine(const char* text, bool onTop);
    [[gnu::format(printf, 2, 3)]] bool ExecNextF(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] bool QueueCommandF(const char* format, ...);

    /// Opens the script named by word 1 of the console's current line with words 2 and up as its
    /// parameters, in batch mode when console flag 0x10 was set (the flag is cleared).
    bool Source();
    /// Opens a script by name with its parameters. A script that cannot be read is opened as an
    /// empty level, which ends at the next update, and answers false.
    bool OpenScript(const char* name, const std::vector<std::string>& parameters, bool batch);
    /// Runs a script held in memory as a batch level without parameters.
    bool SourceMemory(const char* text, size_t length);

    /// Every line the interpreter runs from now on is appended, one a line, to the named file of
    /// the output folder (host path), which is emptied first; the previous trace ends. False, with
    /// a ">?" log line, when the file cannot be opened.
    bool StartTrace(const char* hostPath);
    void StopTrace();
    bool IsTracing() const { return trace != nullptr; }

    /// A queued command by run order: 0 is the line that runs next; null past the queue.
    const char* QueuedLine(int order) const;

    bool IsInterpBusy() const { return !levels.empty(); }
    /// Commands waiting in the queue.
    int GetInterpState() const { return queued; }
    /// Searches the queue from the top for a line with that name key; index may be null.
    bool IsQueued(NameKey_Z key, int* index) const;
    /// The whole text of the innermost open script, or null; its size in bytes, or 0.
    const char* GetScriptData() const;
    int GetScriptSize() const;

private:
    struct QueueEntry {
        NameKey_Z key = 0;
        char text[kQueueChars + 1] = {};
    };
    struct Level;

    bool QueueFormatted(bool onTop, const char* format, va_list args);
    bool PopLine(std::string& out);
    int InnermostMark() const;
    bool IsHeld() const;
    /// Prepares and runs one line; answers whether a command ran. level is null for a posted line.
    bool RunScriptLine(std::string line, int& commentDepth, const Level* level);
    void PushLevel(std::unique_ptr<Level> level);
    void RemoveLevel(const Level* level);

    std::unique_ptr<QueueEntry[]> queue;
    int queued = 0;
    std::vector<std::unique_ptr<Level>> levels;
    std::FILE* trace = nullptr;
};

/// Replaces each "%n" after the line's last double quote by parameter n (1 first); answers false,
/// leaving out untouched, when there is no "%" there or one is not followed by a digit. A number
/// of 0 or above the count gives an empty text.
bool SubstituteParams(const std::string& line, const std::vector<std::string>& parameters, std::string& out);

/// Removes block comments ("/*" ... "*/", counted across lines in depth) and the "//" tail.
void StripComments(std::string& line, int& commentDepth);

/// The interpreter, created at first use through gData.classManager (its class must be
/// registered); gData.console must exist.
ConsoleInterp_Z& GetConsoleInterp();
/// The console's stage of the handle check: marks the interpreter.
void MarkConsoleInterp(HandleManager_Z& handles);
/// The interpreter if it was created, else null.
ConsoleInterp_Z* FindConsoleInterp();
/// Deletes the interpreter (kernel shutdown, tests).
void ReleaseConsoleInterp();

/// "TraceConsole name" starts the interpreter's trace into that file of the output folder;
/// "TraceConsole off" ends it.
bool RunTraceConsoleCommand(Console_Z& console);
