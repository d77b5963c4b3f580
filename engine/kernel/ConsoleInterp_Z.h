#pragma once

#include "engine/kernel/NameKey_Z.h"

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Console_Z;

/// The console's interpreter: runs posted command lines and script files (".tsc", console lines)
/// over time. Each update runs one posted command or the next lines of the innermost open script;
/// a script opened by a line runs to its end before the outer script goes on, and words after a
/// script's name replace "%1", "%2"... in its lines. One instance per console ("ConsoleInterp"),
/// created at first use (GetConsoleInterp). Main thread; dt in seconds.
class ConsoleInterp_Z {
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

    explicit ConsoleInterp_Z(Console_Z& console);
    ~ConsoleInterp_Z();
    ConsoleInterp_Z(const ConsoleInterp_Z&) = delete;
    ConsoleInterp_Z& operator=(const ConsoleInterp_Z&) = delete;

    /// Empties the queue; the interpreter stays idle until a script opens.
    void Init();
    void SetScriptReader(ScriptReader reader);

    /// Queues text behind the commands already waiting for the current script level (onTop
    /// false) or on top of the queue (onTop true). False when the queue is full or the text is
    /// longer than 127 characters.
    bool QueueLine(const char* text, bool onTop);
    [[gnu::format(printf, 2, 3)]] bool ExecNextF(const char* format, ...);
    [[gnu::format(printf, 2, 3)]] bool QueueCommandF(const char* format, ...);

    /// Opens the script named by word 1 of the console's current line with words 2 and up as its
    /// parameters, in batch mode when console flag 0x10 was set (the flag is cleared).
    bool Source();
    /// Opens a script by name with its parameters.
    bool OpenScript(const char* name, const std::vector<std::string>& parameters, bool batch);
    /// Runs a script held in memory as a batch level without parameters.
    bool SourceMemory(const char* text, size_t length);

    bool IsInterpBusy() const { return !levels.empty(); }
    /// Commands waiting in the queue.
    int GetInterpState() const { return queued; }
    /// Searches the queue from the top for a line with that name key; index may be null.
    bool IsQueued(NameKey_Z key, int* index) const;
    /// The whole text of the innermost open script, or null; its size in bytes, or 0.
    const char* GetScriptData() const;
    int GetScriptSize() const;

    void Activate() { active = true; }
    void Deactivate() { active = false; }
    bool IsActive() const { return active; }
    /// What the scheduler does each frame: totalTime grows by dt, then Update runs when active.
    void Tick(float dt);
    void Update(float dt);

    float totalTime = 0.0f;     ///< sum of the dt given to Tick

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

    Console_Z& console;
    ScriptReader reader;
    std::unique_ptr<QueueEntry[]> queue;
    int queued = 0;
    std::vector<std::unique_ptr<Level>> levels;
    bool waiting = false;
    bool active = false;
};

/// Replaces each "%n" after the line's last double quote by parameter n (1 first); answers false,
/// leaving out untouched, when there is no "%" there or one is not followed by a digit. A number
/// of 0 or above the count gives an empty text.
bool SubstituteParams(const std::string& line, const std::vector<std::string>& parameters, std::string& out);

/// Removes block comments ("/*" ... "*/", counted across lines in depth) and the "//" tail.
void StripComments(std::string& line, int& commentDepth);

/// The interpreter of gData.console, created at first use; the console must exist.
ConsoleInterp_Z& GetConsoleInterp();
/// The interpreter if it was created, else null.
ConsoleInterp_Z* FindConsoleInterp();
/// Deletes the interpreter (kernel shutdown, tests).
void ReleaseConsoleInterp();
