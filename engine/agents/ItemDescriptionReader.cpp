/*
 * Parses item descriptions in a single forward pass over the text, with position as the only state
 * that moves. ReadItem finds an item and hands each word to ReadKeyword, which takes the values
 * that belong to it through NextWord, ReadList or ReadBracedValue. Words are views into the
 * caller's text, which must outlive the reader. Braces are words only when separators surround
 * them, except in ReadBracedValue, which searches for the characters.
 */
#include "engine/agents/ItemDescriptionReader.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <utility>

namespace {

// Pad-button words of a NAME and the single bytes that stand for them in item texts.
constexpr std::string_view kPadSymbols[] = {
    "ITEM_CROSS", "ITEM_CIRCLE", "ITEM_SQUARE", "ITEM_TRIANGLE", "ITEM_UPDOWN", "ITEM_LEFTRIGHT",
    "ITEM_DIRPAD", "ITEM_L1",    "ITEM_R1",     "ITEM_L2",       "ITEM_R2",
};
// The byte is this plus the index in kPadSymbols, so the order of that table is part of the text
// format: ITEM_SQUARE at index 2 becomes 130.
constexpr uint8_t kFirstPadSymbol = 128;

struct AlignWord {
    std::string_view word;
    uint8_t flag;
};
// The centre flags are the two side flags together (0x04 | 0x08 = 0x0C), so code that reads them
// must compare both bits, not test one.
constexpr AlignWord kAlignWords[] = {
    {"LEFT", InGameItem::kAlignLeft}, {"RIGHT", InGameItem::kAlignRight},   {"HCENTER", InGameItem::kAlignHCenter},
    {"TOP", InGameItem::kAlignTop},   {"BOTTOM", InGameItem::kAlignBottom}, {"VCENTER", InGameItem::kAlignVCenter},
};

constexpr float kColourScale = 1.0f / 255.0f;

bool IsSeparator(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The text byte of a NAME word: the word itself, or its pad symbol byte.
std::string_view NameWordText(std::string_view word, char& symbol)
{
    for (size_t i = 0; i < std::size(kPadSymbols); ++i) {
        if (word == kPadSymbols[i]) {
            // The returned view points at the caller's symbol, which must live until the text has
            // been copied.
            symbol = static_cast<char>(kFirstPadSymbol + i);
            return {&symbol, 1};
        }
    }
    return word;
}

// Appends as much of piece as fits before the last byte of the text, which stays the terminator.
void AppendCut(char (&text)[InGameItem::kTextBytes], size_t& length, std::string_view piece)
{
    // Length never passes 127, so the subtraction cannot wrap. At length 125 the room is 2 and a
    // longer piece loses its end; at 127 nothing more is added.
    const size_t room = InGameItem::kTextBytes - 1 - length;
    const size_t count = piece.size() < room ? piece.size() : room;
    std::memcpy(text + length, piece.data(), count);
    length += count;
    text[length] = '\0';
}

void ReadColour(std::string_view red, std::string_view green, std::string_view blue, float (&out)[3])
{
    out[0] = static_cast<float>(ParseDescriptionInteger(red)) * kColourScale;
    out[1] = static_cast<float>(ParseDescriptionInteger(green)) * kColourScale;
    out[2] = static_cast<float>(ParseDescriptionInteger(blue)) * kColourScale;
}

} // namespace

int32_t ParseDescriptionInteger(std::string_view word)
{
    size_t i = 0;
    const bool negative = !word.empty() && word[0] == '-';
    if (!word.empty() && (word[0] == '-' || word[0] == '+'))
        ++i;
    int64_t value = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i) {
        value = value * 10 + (word[i] - '0');
        // Checked after every digit, so the 64-bit value stays far from overflow however long the
        // word is. "-2147483648" also leaves here, with the minimum that is its exact value.
        if (value > std::numeric_limits<int32_t>::max())
            return negative ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(negative ? -value : value);
}

float ParseDescriptionFloat(std::string_view word)
{
    // std::from_chars accepts a minus sign but no plus, so "+1.5" would otherwise read as 0.
    if (!word.empty() && word[0] == '+')
        word.remove_prefix(1);
    float value = 0.0f;
    const auto result = std::from_chars(word.data(), word.data() + word.size(), value);
    return result.ec == std::errc() ? value : 0.0f;
}

ItemDescriptionReader::ItemDescriptionReader(std::string_view description, Lookups lookupsToUse)
    : text(description), lookups(std::move(lookupsToUse))
{
}

std::string_view ItemDescriptionReader::NextWord()
{
    // Position never exceeds the text size, so substr stays valid, and an empty word can only mean
    // the end of the text.
    while (position < text.size() && IsSeparator(text[position]))
        ++position;
    const size_t start = position;
    while (position < text.size() && !IsSeparator(text[position]))
        ++position;
    return text.substr(start, position - start);
}

bool ItemDescriptionReader::SkipPast(char c)
{
    const size_t found = text.find(c, position);
    if (found == std::string_view::npos) {
        // A missing character uses up the rest of the text, so every later NextWord returns an
        // empty word and reading ends.
        position = text.size();
        return false;
    }
    position = found + 1;
    return true;
}

template <class Visit>
void ItemDescriptionReader::ReadList(Visit visit)
{
    std::string_view word = NextWord();
    while (word == "{")
        word = NextWord();
    // The closing brace is consumed here, so it does not end the item around the list. A "{" after
    // the first word is visited like any other word.
    while (!word.empty() && word != "}") {
        visit(word);
        word = NextWord();
    }
}

std::string_view ItemDescriptionReader::ReadBracedValue()
{
    // Searching by character lets "{SCORE }" give SCORE just as "{ SCORE }" does.
    if (!SkipPast('{'))
        return {};
    const std::string_view value = NextWord();
    // The value must stand apart from its closing brace, or this runs on to the next one.
    SkipPast('}');
    return value;
}

void ItemDescriptionReader::ReadName(InGameItem& item)
{
    size_t length = 0;
    // Clears the default text, so an empty NAME list gives an empty text. "NAME { PRESS ITEM_CROSS
    // }" gives "PRESS", a space and byte 128.
    item.text[0] = '\0';
    ReadList([&](std::string_view word) {
        if (length > 0)
            AppendCut(item.text, length, " ");
        char symbol = 0;
        AppendCut(item.text, length, NameWordText(word, symbol));
    });
}

void ItemDescriptionReader::ReadParams(InGameItem& item)
{
    ReadList([&](std::string_view word) {
        // Words past the limit are still read, so that they are not taken for keywords of the
        // item.
        if (item.paramCount < InGameItem::kMaxParams)
            item.params[item.paramCount++] = ComputeNameKey(0, word);
    });
}

void ItemDescriptionReader::ReadKeyword(std::string_view word, InGameItem& item)
{
    if (word == "NAME") {
        ReadName(item);
    } else if (word == "PARAM") {
        ReadParams(item);
    } else if (word == "KEYWORD") {
        item.key = ComputeNameKey(0, ReadBracedValue());
    } else if (word == "ICON") {
        const NameKey_Z key = ComputeNameKey(0, ReadBracedValue());
        // Calling an empty std::function throws, so a lookup that was not supplied counts as
        // nothing found.
        item.icon = lookups.material ? lookups.material(key) : Handle_Z();
    } else if (word == "FONT") {
        const NameKey_Z key = ComputeNameKey(0, ReadBracedValue());
        const int32_t index = lookups.font ? lookups.font(key) : -1;
        // 255 is reserved for no font, so indices 0 to 254 are stored, while -1 and anything from
        // 255 up become kNoFont.
        item.font = index < 0 || index >= InGameItem::kNoFont ? InGameItem::kNoFont : static_cast<uint8_t>(index);
    } else if (word == "ALIGN") {
        const std::string_view value = NextWord();
        for (const AlignWord& align : kAlignWords) {
            // Flags add up over several ALIGN lines: LEFT followed by TOP gives 0x14. An unknown
            // word changes nothing.
            if (value == align.word)
                item.flags |= align.flag;
        }
    } else if (word == "HIDE" || word == "GREY") {
        // The value word is consumed whatever it is; anything but "TRUE" leaves the flags as they
        // were.
        if (NextWord() == "TRUE")
            item.flags |= word == "HIDE" ? InGameItem::kHidden : InGameItem::kGreyed;
    } else if (word == "START_COLOR" || word == "END_COLOR") {
        // Read into locals because C++ does not fix the order in which call arguments are
        // evaluated; three NextWord calls inside the call could swap the colours.
        const std::string_view red = NextWord();
        const std::string_view green = NextWord();
        const std::string_view blue = NextWord();
        ReadColour(red, green, blue, word == "START_COLOR" ? item.startColour : item.endColour);
    } else if (word == "CENTER") {
        // Stored as bytes: only the low eight bits of each number are kept.
        item.centreX = static_cast<uint8_t>(ParseDescriptionInteger(NextWord()));
        item.centreY = static_cast<uint8_t>(ParseDescriptionInteger(NextWord()));
        // The flag marks the centre as given, since an x of 255 is stored as the same byte as
        // kNoCentre.
        item.flags |= InGameItem::kHasCentre;
    } else if (word == "SCALE") {
        item.scale = ParseDescriptionFloat(NextWord());
    }
}

bool ItemDescriptionReader::ReadItem(InGameItem& item)
{
    for (;;) {
        const std::string_view word = NextWord();
        if (word.empty())
            return false;
        if (word == "ITEM")
            break;
    }
    // Words between ITEM and its brace are skipped. If the text ends here the result is false and
    // the caller's record is untouched.
    for (;;) {
        const std::string_view word = NextWord();
        if (word.empty())
            return false;
        if (word == "{")
            break;
    }
    // Resets the whole record, so nothing of the previous item remains when the caller reuses it.
    item = InGameItem::Defaults();
    for (;;) {
        const std::string_view word = NextWord();
        // The end of the text closes the item like a brace does; the call after that returns
        // false.
        if (word.empty() || word == "}")
            return true;
        ReadKeyword(word, item);
    }
}
