#include "engine/kernel/Console_Z.h"

#include "engine/kernel/AsciiText.h"

#include <cstring>

int Console_Z::FindSymbol(const char* name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < symbolCount; ++i) {
        if (EqualsIgnoringCase(symbols[i], name))
            return i;
    }
    return -1;
}

bool Console_Z::SetSymbol(const char* name)
{
    if (FindSymbol(name) >= 0)
        return true;
    if (!name || name[0] == '\0' || std::strlen(name) > static_cast<size_t>(kSymbolChars) ||
        symbolCount >= kMaxSymbols)
        return false;
    std::strcpy(symbols[symbolCount++], name);
    return true;
}

void Console_Z::UnsetSymbol(const char* name)
{
    const int index = FindSymbol(name);
    if (index < 0)
        return;
    for (int i = index + 1; i < symbolCount; ++i)
        std::memcpy(symbols[i - 1], symbols[i], sizeof(symbols[i]));
    --symbolCount;
    symbols[symbolCount][0] = '\0';
}

bool Console_Z::IsSymbolSet(const char* name) const
{
    return FindSymbol(name) >= 0;
}

// Inside a false block every pushed level is false, so nested blocks stay closed.
bool Console_Z::PushCondition(bool value)
{
    if (conditionDepth >= kMaxConditions)
        return false;
    const bool skipping = IsSkipping();
    conditions[conditionDepth++] = (value && !skipping) ? 1 : 0;
    return true;
}

// Inverts the innermost level unless the block around it is false.
bool Console_Z::ElseCondition()
{
    if (conditionDepth == 0)
        return false;
    if (conditionDepth == 1 || conditions[conditionDepth - 2] != 0)
        conditions[conditionDepth - 1] = conditions[conditionDepth - 1] ? 0 : 1;
    return true;
}

bool Console_Z::EndCondition()
{
    if (conditionDepth == 0)
        return false;
    --conditionDepth;
    return true;
}

// "#IF A op B op C ...": operators apply strictly from left to right. The line is checked whole
// before anything is pushed, so a malformed one leaves the stack as it was.
bool Console_Z::ExecIf(bool& result)
{
    if (wordCount % 2 != 0) {
        result = false;
        return true;
    }
    bool value = IsSymbolSet(words[1]);
    for (int i = 2; i + 1 < wordCount; i += 2) {
        const bool set = IsSymbolSet(words[i + 1]);
        if (std::strcmp(words[i], "||") == 0) {
            value = value || set;
        } else if (std::strcmp(words[i], "&&") == 0) {
            value = value && set;
        } else {
            result = false;
            return true;
        }
    }
    result = PushCondition(value);
    return true;
}

namespace {

bool IsIfFamily(const char* directive)
{
    return EqualsIgnoringCase(directive, "#IF") || EqualsIgnoringCase(directive, "#IFDEF") ||
           EqualsIgnoringCase(directive, "#IFNOT") || EqualsIgnoringCase(directive, "#IFNDEF");
}

} // namespace

bool Console_Z::TryDirective(bool& result)
{
    const char* directive = words[0];
    if (wordCount >= 4 && EqualsIgnoringCase(directive, "#IF"))
        return ExecIf(result);
    if (wordCount == 3 && EqualsIgnoringCase(directive, "#define")) {
        ShiftWordsDown();
        return false;
    }
    if (wordCount == 2) {
        const char* symbol = words[1];
        if (EqualsIgnoringCase(directive, "#SET")) {
            result = IsSkipping() || SetSymbol(symbol);
            return true;
        }
        if (EqualsIgnoringCase(directive, "#UNSET")) {
            if (!IsSkipping())
                UnsetSymbol(symbol);
            result = true;
            return true;
        }
        if (EqualsIgnoringCase(directive, "#IF") || EqualsIgnoringCase(directive, "#IFDEF")) {
            result = PushCondition(IsSymbolSet(symbol));
            return true;
        }
        if (EqualsIgnoringCase(directive, "#IFNOT") || EqualsIgnoringCase(directive, "#IFNDEF")) {
            result = PushCondition(!IsSymbolSet(symbol));
            return true;
        }
    }
    // An opening directive of the wrong shape fails even inside a false block: skipping it
    // would pair its "#ENDIF" with the enclosing block.
    if (IsIfFamily(directive)) {
        result = false;
        return true;
    }
    if (wordCount == 1 || wordCount == 2) {
        if (EqualsIgnoringCase(directive, "#ELSE")) {
            result = ElseCondition();
            return true;
        }
        if (EqualsIgnoringCase(directive, "#ENDIF")) {
            result = EndCondition();
            return true;
        }
    }
    return false;
}
