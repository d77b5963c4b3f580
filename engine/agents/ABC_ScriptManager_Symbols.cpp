#include "engine/agents/ABC_ScriptManager.h"

#include "engine/kernel/File_Z.h"
#include "engine/kernel/Log_Z.h"

#include <string>

namespace {

bool IsWordSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/// Words of a header as the file reader gives them: every separator ends a word, so two
/// separators in a row give an empty word.
class HeaderWords {
public:
    explicit HeaderWords(std::string_view text) : text(text) {}

    bool Next(std::string_view& word)
    {
        if (position >= text.size())
            return false;
        const size_t start = position;
        while (position < text.size() && !IsWordSeparator(text[position]))
            ++position;
        word = text.substr(start, position - start);
        endedLine = position < text.size() && text[position] == '\n';
        if (position < text.size())
            ++position;
        return true;
    }

    /// True when the last word ended its line.
    bool EndedLine() const { return endedLine; }

    /// Skips what is left of the line of the last word.
    void SkipLine()
    {
        if (endedLine)
            return;
        while (position < text.size() && text[position] != '\n')
            ++position;
        if (position < text.size())
            ++position;
        endedLine = true;
    }

private:
    std::string_view text;
    size_t position = 0;
    bool endedLine = false;
};

bool Contains(std::string_view word, std::string_view part)
{
    return word.find(part) != std::string_view::npos;
}

void AddSymbol(std::string_view word, HashTable_Z& table)
{
    while (!word.empty() && (word.back() == ' ' || word.back() == '\t' || word.back() == ','))
        word.remove_suffix(1);
    // A lone "," (as in "NAME ,") would otherwise become a nameless symbol and shift every id.
    if (word.empty())
        return;
    bool inserted = false;
    table.Insert(ComputeNameKey(0, word), table.GetCount(), inserted);
}

enum class WordResult { Next, End };

WordResult TakeWord(std::string_view word, HeaderWords& words, HashTable_Z& table);

/// Skips the value after "=": up to a comma, the end of the line or a comment; "}" ends the file.
WordResult SkipValue(std::string_view rest, HeaderWords& words)
{
    for (;;) {
        if (Contains(rest, "}"))
            return WordResult::End;
        if (Contains(rest, "//")) {
            words.SkipLine();
            return WordResult::Next;
        }
        if (Contains(rest, ",") || words.EndedLine())
            return WordResult::Next;
        if (!words.Next(rest))
            return WordResult::End;
    }
}

/// The part of a word before a marker is read as a word of its own, so a name written against a
/// comment, a "=" or the closing brace keeps its id and later ids are not shifted.
WordResult TakeWordBefore(std::string_view word, size_t marker, HeaderWords& words, HashTable_Z& table)
{
    return marker > 0 ? TakeWord(word.substr(0, marker), words, table) : WordResult::Next;
}

WordResult TakeWord(std::string_view word, HeaderWords& words, HashTable_Z& table)
{
    for (;;) {
        const size_t open = word.find("/*");
        if (open != std::string_view::npos) {
            if (TakeWordBefore(word, open, words, table) == WordResult::End)
                return WordResult::End;
            std::string_view rest = word.substr(open + 2);
            while (!Contains(rest, "*/")) {
                if (!words.Next(rest))
                    return WordResult::End;
            }
            word = rest.substr(rest.find("*/") + 2);
            continue;
        }
        const size_t line = word.find("//");
        if (line != std::string_view::npos) {
            const WordResult before = TakeWordBefore(word, line, words, table);
            words.SkipLine();
            return before;
        }
        if (word.empty())
            return WordResult::Next;
        const size_t close = word.find('}');
        if (close != std::string_view::npos) {
            TakeWordBefore(word, close, words, table);
            return WordResult::End;
        }
        const size_t equals = word.find('=');
        if (equals != std::string_view::npos) {
            if (TakeWordBefore(word, equals, words, table) == WordResult::End)
                return WordResult::End;
            return SkipValue(word.substr(equals + 1), words);
        }
        AddSymbol(word, table);
        return WordResult::Next;
    }
}

} // namespace

int32_t ABC_ScriptManager::GetMsgId(NameKey_Z nameKey) const
{
    const HashTable_Z::Entry* entry = messageSymbols.Find(nameKey);
    return entry ? static_cast<int32_t>(entry->value) : 0;
}

bool ABC_ScriptManager::FindMsgName(int32_t id, NameKey_Z& nameKey) const
{
    for (int32_t slot = messageSymbols.NextLiveSlot(0); slot >= 0; slot = messageSymbols.NextLiveSlot(slot + 1)) {
        const HashTable_Z::Entry& entry = messageSymbols.GetSlot(static_cast<uint32_t>(slot));
        if (static_cast<int32_t>(entry.value) == id) {
            nameKey = entry.key;
            return true;
        }
    }
    return false;
}

void ABC_ScriptManager::ReadSymbolHeader(std::string_view text, HashTable_Z& table)
{
    HeaderWords words(text);
    std::string_view word;
    do {
        if (!words.Next(word))
            return;
    } while (!Contains(word, "{"));
    while (words.Next(word)) {
        if (TakeWord(word, words, table) == WordResult::End)
            return;
    }
}

bool ABC_ScriptManager::LoadSymbolHeader(const std::string& name, HashTable_Z& table)
{
    File_Z file;
    std::string text;
    if (file.Open(0, kFileRead, name.c_str())) {
        text.resize(file.GetSize());
        if (!file.Read(static_cast<uint32_t>(text.size()), text.data()))
            text.clear();
    }
    if (text.empty()) {
        LogF(kLogChannel, 0, ">? symbol header %s cannot be read", name.c_str());
        return false;
    }
    ReadSymbolHeader(text, table);
    return true;
}

void ABC_ScriptManager::LoadSymbols()
{
    LoadSymbolHeader(symbolFolder + kMessageSymbolHeader + ".h", messageSymbols);
}
