#pragma once

#include "engine/kernel/CommandEntry_Z.h"

#include <cstdarg>
#include <cstdint>
#include <memory>

class ConsoleInterp_Z;
class DrawContext;
class PopupMenu_Z;

/// The engine's single text channel: the command registry and the word table of the line being
/// run, the condition symbols and stack of script directives, the print history and the debug
/// popup menu. One object, created by the platform layer and reached through gData.console; the
/// platform's console derives from it and fills the window hooks. Main thread only.
class Console_Z {
public:
    static constexpr int kHistoryBytes = 24576;
    static constexpr int kLineBytes = 1024;     ///< formatted lines, terminator included
    static constexpr int kMaxWords = 32;
    static constexpr int kWordChars = 1023;
    static constexpr int kMaxSymbols = 32;
    static constexpr int kSymbolChars = 31;
    static constexpr int kMaxConditions = 8;
    static constexpr int kStatusLines = 3;

    /// Bits of Flags().
    static constexpr uint32_t kFlagGameHold = 0x1u;     ///< the game holds the script interpreter
    static constexpr uint32_t kFlagSkipUpdate = 0x2u;   ///< skip one script update
    static constexpr uint32_t kFlagWindow4 = 0x4u;      ///< used by the platform's console window
    static constexpr uint32_t kFlagBatch = 0x10u;       ///< batch mode for the next script
    static constexpr uint32_t kFlagEngineHold = 0x20u;  ///< the engine holds the script interpreter
    static constexpr uint32_t kFlagWindow40 = 0x40u;    ///< used by the platform's console window

    /// A word read by the number rule.
    struct Number {
        bool isNumber = false;  ///< the whole word was a number
        float value = 0.0f;     ///< what the characters up to the first fault gave
    };

    Console_Z();
    virtual ~Console_Z();
    /// Allocates the history and sets the symbols "_MASTER" and "_BIGFILE".
    virtual void Init();
    /// Creates the console's window; the base has none and answers false.
    virtual bool Open();
    /// Frees the history.
    virtual void Shutdown();
    virtual void SetLevels(uint32_t bits);
    virtual void ClearLevels(uint32_t bits);
    virtual void SetFlags(uint32_t bits);
    virtual void ClearFlags(uint32_t bits);
    /// Once per frame; dt in seconds.
    virtual void Update(float dt);
    virtual void Draw(DrawContext& context);
    virtual PopupMenu_Z* GetMenu();
    /// Shows newly printed output.
    virtual void Refresh(bool force);
    /// Sets status text line 0 to 2.
    virtual void SetStatus(int line, const char* text);
    /// Formats into 1,024 bytes and calls SetStatus; nothing while logging is off.
    [[gnu::format(printf, 3, 4)]] virtual void SetStatusF(int line, const char* format, ...);
    /// Writes a line to the log file.
    virtual void WriteLog(const char* text);
    virtual void WriteLog2(const char* text);
    /// Formats a line into 1,024 bytes, appends it to the history, and passes it with "\r\n" to
    /// WriteLog. Nothing without a history or while logging is off.
    [[gnu::format(printf, 5, 0)]] virtual void PrintV(bool consoleOnly, uint32_t levelMask, uint32_t reserved,
                                                      const char* format, va_list args);
    virtual void UpdateDebugMouse(DrawContext& context);
    virtual void DrawDebug(DrawContext& context);

    Console_Z(const Console_Z&) = delete;
    Console_Z& operator=(const Console_Z&) = delete;

    /// Appends text and a line feed, dropping the oldest lines to stay within the history;
    /// with replaceLast the last line goes first. Text too long for the history is cut.
    void AppendHistory(const char* text, bool replaceLast);
    /// The printed lines, each ended by a line feed; null before Init and after Shutdown.
    const char* History() const { return history.get(); }

    uint32_t Flags() const { return flags; }
    /// The visible-page mask of the console's window: bit n selects page n, whose update runs
    /// every frame while the bit is set.
    void ShowPages(uint32_t mask) { pageMask |= mask; }
    void HidePages(uint32_t mask) { pageMask &= ~mask; }
    uint32_t PageMask() const { return pageMask; }
    uint32_t Levels() const { return levelMask; }
    /// Gives the console its debug menu (deleting the previous one).
    void SetMenu(std::unique_ptr<PopupMenu_Z> newMenu);

    /// Adds a command; a later registration under an equal name or abbreviation shadows earlier
    /// ones. The console argument names the console whose word table the handler reads.
    void RegisterCommand(const char* name, Console_Z* console, CommandHandler handler);
    /// Marks the command registered under name as carrying a secret in its arguments.
    void MarkCommandSecret(const char* name);
    /// Whether the line's first word names a command marked secret.
    bool IsSecretLine(const char* line);
    /// Marks the command registered under name as one that answers false whatever it did, so that
    /// a script does not report its lines as failed.
    void MarkCommandAnswersFalse(const char* name);
    /// Whether the line's first word names a command marked so.
    bool AnswersFalseByDesign(const char* line);
    /// The command answering to word (full name or abbreviation, any case), or null.
    CommandEntry_Z* FindCommand(const char* word);
    /// Runs entry (looked up from word when null); false when no command answers.
    bool RunCommand(CommandEntry_Z* entry, const char* word);
    /// Interprets one line: words, directives, then the command. Answers the command's result.
    bool ExecLine(const char* line);
    /// Runs each ';'-separated piece (outside double quotes) of text as a line.
    bool ExecText(const char* text);

    /// The number rule of command words: optional leading "-", digits, one ".", digits; an "f"
    /// after the point ends the word. "+5", "1e3" and "5f" are not numbers.
    static Number ParseNumber(const char* word);

    /// The word table of the line being run; word 0 is the command. Valid while its handler runs.
    int WordCount() const { return wordCount; }
    const char* Word(int index) const { return InRange(index) ? words[index] : ""; }
    bool IsNumber(int index) const { return InRange(index) && numberFlags[index] != 0; }
    float Value(int index) const { return InRange(index) ? values[index] : 0.0f; }
    /// Value(index) truncated toward zero and held to the int32 range: a word of many digits reads
    /// as a number far past it, or as infinity.
    int32_t IntValue(int index) const;

    /// Condition symbols (case-insensitive). SetSymbol answers false when the name is empty,
    /// longer than 31 characters or the 32 slots are full.
    bool SetSymbol(const char* name);
    void UnsetSymbol(const char* name);
    bool IsSymbolSet(const char* name) const;
    int SymbolCount() const { return symbolCount; }

    /// Number of open conditional blocks (0 to 8).
    int ConditionDepth() const { return conditionDepth; }
    /// True when lines are being skipped by a false conditional block.
    bool IsSkipping() const { return conditionDepth > 0 && conditions[conditionDepth - 1] == 0; }

    /// The faults that scripts met, each already reported in a ">?" line: a script line that
    /// failed, a script or big file that could not be read or was refused. Scripts go on past
    /// them; the headless run ends with an exit code of its own when there were any.
    void CountFault() { ++faults; }
    int32_t FaultCount() const { return faults; }

protected:
    uint32_t levelMask = 2;
    uint32_t flags = 0;
    uint32_t pageMask = 0;

private:
    bool InRange(int index) const { return index >= 0 && index < wordCount; }
    /// The command that the line's first word names, or null.
    const CommandEntry_Z* CommandOfLine(const char* line);
    void SplitWords(const char* line);
    size_t ReadWord(const char* line, size_t pos, char* out);
    void ShiftWordsDown();
    int FindSymbol(const char* name) const;
    bool PushCondition(bool value);
    bool ElseCondition();
    bool EndCondition();
    /// A "#" directive: answers true when it handled the line (result set), false to go on.
    bool TryDirective(bool& result);
    bool ExecIf(bool& result);

    std::unique_ptr<char[]> history;
    size_t historyLength = 0;
    std::unique_ptr<PopupMenu_Z> menu;

    CommandEntry_Z* commands = nullptr;
    CommandEntry_Z* lookupCache = nullptr;     ///< entry found by the last successful lookup
    NameKey_Z lookupCacheKey = 0;              ///< the key it was found for

    int wordCount = 0;
    const char* words[kMaxWords] = {};
    uint8_t numberFlags[kMaxWords] = {};
    float values[kMaxWords] = {};
    char wordText[kMaxWords][kWordChars + 1] = {};

    int symbolCount = 0;
    char symbols[kMaxSymbols][kSymbolChars + 1] = {};

    int conditionDepth = 0;
    uint8_t conditions[kMaxConditions] = {};

    int32_t faults = 0;

    /// Created at the first call that needs the script interpreter; null until then.
    ConsoleInterp_Z* interpreter = nullptr;
};
