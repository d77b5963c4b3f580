#include "engine/kernel/Console_Z.h"

#include <cstring>
#include <string>

namespace {

constexpr int kAbbreviationChars = 15;

// The capitals A to Z and the digits of a name, in order: "BSouRCe" answers to "BSRC".
NameKey_Z AbbreviationKey(const char* name)
{
    char abbreviation[kAbbreviationChars + 1] = {};
    int length = 0;
    for (const char* p = name; *p && length < kAbbreviationChars; ++p) {
        if ((*p >= 'A' && *p <= 'Z') || (*p >= '0' && *p <= '9'))
            abbreviation[length++] = *p;
    }
    return NameKeyOf(abbreviation);
}

bool Answers(const CommandEntry_Z& entry, NameKey_Z key)
{
    return entry.fullKey == key || entry.abbreviationKey == key;
}

} // namespace

void Console_Z::RegisterCommand(const char* name, Console_Z*, CommandHandler handler)
{
    auto* entry = new CommandEntry_Z;
    entry->fullKey = name ? NameKeyOf(name) : 0;
    entry->abbreviationKey = name ? AbbreviationKey(name) : 0;
    entry->handler = handler;
    entry->next = commands;
    commands = entry;
    // A cached older entry under an equal key would otherwise hide the new registration.
    lookupCache = nullptr;
}

void Console_Z::MarkCommandSecret(const char* name)
{
    if (CommandEntry_Z* entry = FindCommand(name))
        entry->secret = true;
}

void Console_Z::MarkCommandAnswersFalse(const char* name)
{
    if (CommandEntry_Z* entry = FindCommand(name))
        entry->answersFalse = true;
}

const CommandEntry_Z* Console_Z::CommandOfLine(const char* line)
{
    if (!line)
        return nullptr;
    while (*line == ' ' || *line == '\t')
        ++line;
    const char* end = line;
    while (*end != '\0' && *end != ' ' && *end != '\t')
        ++end;
    const std::string word(line, end);
    return FindCommand(word.c_str());
}

bool Console_Z::IsSecretLine(const char* line)
{
    const CommandEntry_Z* entry = CommandOfLine(line);
    return entry != nullptr && entry->secret;
}

bool Console_Z::AnswersFalseByDesign(const char* line)
{
    const CommandEntry_Z* entry = CommandOfLine(line);
    return entry != nullptr && entry->answersFalse;
}

CommandEntry_Z* Console_Z::FindCommand(const char* word)
{
    // Key 0 is "no name": an empty word must not find a command whose abbreviation is empty.
    const NameKey_Z key = word ? NameKeyOf(word) : 0;
    if (key == 0)
        return nullptr;
    // The cache answers only the key it was filled for: an entry that merely also answers this
    // key could be shadowed by a more recent one.
    if (lookupCache && lookupCacheKey == key)
        return lookupCache;
    for (CommandEntry_Z* entry = commands; entry; entry = entry->next) {
        if (Answers(*entry, key)) {
            lookupCache = entry;
            lookupCacheKey = key;
            return entry;
        }
    }
    return nullptr;
}

bool Console_Z::RunCommand(CommandEntry_Z* entry, const char* word)
{
    if (!entry)
        entry = FindCommand(word);
    if (!entry || !entry->handler)
        return false;
    return entry->handler();
}

bool Console_Z::ExecLine(const char* line)
{
    if (!line || line[0] == '\0')
        return false;
    // A handler may pass one of its own words back in; splitting overwrites them, so copy first.
    const char* storageBegin = &wordText[0][0];
    const char* storageEnd = storageBegin + sizeof(wordText);
    std::string copy;
    if (line >= storageBegin && line < storageEnd) {
        copy = line;
        line = copy.c_str();
    }
    SplitWords(line);
    if (wordCount == 0)
        return true;
    bool result = false;
    if (!FindCommand(words[0]) && words[0][0] == '#' && TryDirective(result))
        return result;
    if (IsSkipping())
        return true;
    return RunCommand(nullptr, words[0]);
}

bool Console_Z::ExecText(const char* text)
{
    if (!text)
        return true;
    // Only the last piece answers; a text that ends with ';' (or is empty) answers true.
    std::string piece;
    bool inQuotes = false;
    for (const char* p = text; *p; ++p) {
        if (*p == '"' && p != text && p[-1] != '\\')
            inQuotes = !inQuotes;
        if (*p == ';' && !inQuotes) {
            ExecLine(piece.c_str());
            piece.clear();
        } else {
            piece += *p;
        }
    }
    return piece.empty() || ExecLine(piece.c_str());
}
