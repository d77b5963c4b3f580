/*
 * Expands "{name}" groups by walking the source once from left to right: the plain run before each
 * brace is copied, then the text selected by the group's name key. Both kinds of piece go through
 * one bounded append that terminates the destination after each step, so an early exit still
 * leaves a valid string. Replacement text is not scanned again, so braces inside it come out as
 * they are.
 */
#include "game/level/KeyedText.h"

#include "engine/kernel/NameKey_Z.h"
#include "engine/text/TextTable.h"

#include <cstring>
#include <string_view>


namespace {

const char* KeyedTextOf(const DynArray_Z<KeyedText>& entries, std::string_view name)
{
    const auto key = static_cast<int32_t>(ComputeNameKey(0, name));
    for (const KeyedText& entry : entries) {
        if (entry.key != key)
            continue;
        return entry.textId == -1 ? entry.literal : gTextTable.GetText(entry.textId);
    }
    return "";
}

// Appends text; false (destination filled and terminated) when it does not fit.
bool AppendKeyedPiece(char* destination, size_t size, size_t& used, const char* text, size_t length)
{
    // One byte stays reserved for the terminator: with size 8 and used 5, room is 2, so a
    // 4-character piece is cut to 2 and the answer is false.
    const size_t room = size - 1 - used;
    const size_t taken = length < room ? length : room;
    std::memcpy(destination + used, text, taken);
    used += taken;
    destination[used] = '\0';
    return taken == length;
}

} // namespace

bool ExpandKeyedText(const DynArray_Z<KeyedText>& entries, const char* source, char* destination, size_t size)
{
    if (destination == nullptr || size == 0)
        return false;
    destination[0] = '\0';
    if (source == nullptr)
        return false;
    size_t used = 0;
    bool replaced = false;
    const char* at = source;
    while (*at != '\0') {
        const char* open = std::strchr(at, '{');
        const size_t plain = open != nullptr ? static_cast<size_t>(open - at) : std::strlen(at);
        if (!AppendKeyedPiece(destination, size, used, at, plain))
            return false;
        if (open == nullptr)
            break;
        const char* close = std::strchr(open + 1, '}');
        if (close == nullptr)
            return false;
        // For "{AB}" the braces are 3 apart, giving length 2; "{}" gives 0 and looks up the key of
        // the empty name.
        const size_t groupLength = static_cast<size_t>(close - open - 1);
        if (groupLength > kKeyedGroupChars)
            return false;
        const char* text = KeyedTextOf(entries, std::string_view(open + 1, groupLength));
        if (!AppendKeyedPiece(destination, size, used, text, std::strlen(text)))
            return false;
        replaced = true;
        at = close + 1;
    }
    return replaced;
}
