/*
 * Looks keywords up in the parameter texts attached to an agent's node. A lookup walks a text line
 * by line, cuts each line into words and compares the first word with the keyword. Values are
 * copied out only once a line is selected, so a failed lookup leaves the caller's buffers alone.
 * The node's own text goes first, and counting of occurrences starts afresh in the object's text.
 */
#include "game/agents/AgentParam.h"

#include "engine/scene/UserDefine_Z.h"
#include "engine/kernel/AsciiText.h"
#include "engine/scene/Node_Z.h"
#include "engine/scene/Object_Z.h"

#include <cstring>

namespace {

constexpr uint16_t kUserDefineObjectType = 5;

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

/// Finds the selected matching line of one text.
bool FindParamLine(UserDefine_Z& text, const char* keyword, int32_t occurrence, ParamLine& match)
{
    // The read position belongs to the text and is moved by each lookup, so every search starts by
    // rewinding.
    text.Rewind();
    int32_t matches = 0;
    const char* end = text.GetLineEnd();
    while (const char* line = text.NextLine()) {
        // The view reaches to the end of the whole text; SplitParamLine stops at the line feed by
        // itself.
        SplitParamLine(std::string_view(line, static_cast<size_t>(end - line)), match);
        if (!EqualsIgnoringCase(match.words[0], keyword))
            continue;
        // With occurrence 1 the first match finds matches at 0 and is passed over, and the second
        // is returned.
        if (occurrence < 0 || occurrence == matches)
            return true;
        ++matches;
    }
    return false;
}

void CopyWord(char* out, const char* word)
{
    // A word missing from the line is copied as an empty string.
    if (out)
        std::memcpy(out, word, std::strlen(word) + 1);
}

} // namespace

void SplitParamLine(std::string_view line, ParamLine& out)
{
    // Zeroing everything also supplies the terminators, as at most 63 characters are written to a
    // word.
    std::memset(&out, 0, sizeof(out));
    int word = 0;
    int length = 0;
    for (const char c : line) {
        if (c == '\n' || c == '\0')
            break;
        if (IsBlank(c)) {
            // Only the first blank after a word closes it, so runs of blanks and leading blanks
            // make no empty words.
            if (length > 0) {
                if (++word == kParamWordCount)
                    break;
                length = 0;
            }
            continue;
        }
        // A word too long for its buffer keeps its first 63 characters; the rest is dropped.
        if (length < kParamWordBytes - 1)
            out.words[word][length] = c;
        ++length;
    }
}

bool GetAgentParam(UserDefine_Z* ownText, UserDefine_Z* objectText, const char* keyword, char* value1,
                   int32_t occurrence, char* value2, char* value3)
{
    if (!keyword)
        return false;
    ParamLine match;
    if (ownText && FindParamLine(*ownText, keyword, occurrence, match)) {
        CopyWord(value1, match.words[1]);
        CopyWord(value2, match.words[2]);
        CopyWord(value3, match.words[3]);
        return true;
    }
    if (objectText && FindParamLine(*objectText, keyword, occurrence, match)) {
        // The result is true here too, yet value2 and value3 keep whatever the caller had in them.
        CopyWord(value1, match.words[1]);
        return true;
    }
    return false;
}

UserDefine_Z* OwnParamText(const Node_Z& node)
{
    return dynamic_cast<UserDefine_Z*>(node.linkedObject);
}

UserDefine_Z* ObjectParamText(const Node_Z& node)
{
    if (!node.object || node.object->type != kUserDefineObjectType)
        return nullptr;
    return dynamic_cast<UserDefine_Z*>(node.object->datas.Get());
}

bool GetAgentParam(const Node_Z* node, const char* keyword, char* value1, int32_t occurrence, char* value2,
                   char* value3)
{
    if (!node)
        return false;
    return GetAgentParam(OwnParamText(*node), ObjectParamText(*node), keyword, value1, occurrence, value2, value3);
}
